#include "cli/CliOptions.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "wizard/shell/JobSettings.h"

namespace {

int32_t Number(const std::string& option, const std::string& text) {
    int32_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw UsageError(option + " needs a whole number, not \"" + text + "\".");
    return number;
}

int32_t Positive(const std::string& option, const std::string& text) {
    int32_t number = Number(option, text);
    if (number <= 0) throw UsageError(option + " needs a size of at least 1, not " + text + ".");
    return number;
}

std::pair<int32_t, int32_t> Size(const std::string& option, const std::string& text) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) throw UsageError(option + " needs WIDTHxHEIGHT, such as 100x74.");
    return {Positive(option, text.substr(0, x)), Positive(option, text.substr(x + 1))};
}

// The worker does not run in pictavo-cli's folder, so a folder typed relative to it is made
// absolute; an empty one stays empty, to be refused as missing.
std::string Absolute(const std::string& folder) {
    return folder.empty() ? folder : std::filesystem::absolute(folder).string();
}

using WithValue = std::function<void(CliOptions&, const std::string& option, const std::string& value)>;
using Switch = std::function<void(CliOptions&)>;

const std::map<std::string, WithValue>& OptionsWithValue() {
    static const std::map<std::string, WithValue> options = {
        {"--source", [](CliOptions& o, auto&, auto& v) { o.source = v; }},
        {"--target", [](CliOptions& o, auto&, auto& v) { o.target = v; }},
        {"--title", [](CliOptions& o, auto&, auto& v) { o.title = v; }},
        {"--info",
         [](CliOptions& o, auto&, auto& v) {
             o.info = v;
             o.infoFile.reset();
         }},
        {"--info-file",
         [](CliOptions& o, auto&, auto& v) {
             o.infoFile = v;
             o.info.reset();
         }},
        {"--template", [](CliOptions& o, auto&, auto& v) { o.templateName = v; }},
        {"--style", [](CliOptions& o, auto&, auto& v) { o.style = v; }},
        {"--thumb", [](CliOptions& o, auto& n, auto& v) { o.thumb = Size(n, v); }},
        {"--large", [](CliOptions& o, auto& n, auto& v) { o.large = Size(n, v); }},
        {"--max-width", [](CliOptions& o, auto& n, auto& v) { o.maxWidth = Positive(n, v); }},
        {"--max-height", [](CliOptions& o, auto& n, auto& v) { o.maxHeight = Positive(n, v); }},
        {"--quality",
         [](CliOptions& o, auto& n, auto& v) {
             int32_t quality = Number(n, v);
             if (quality < 1 || quality > 100)
                 throw UsageError(n + " needs a number from 1 to 100, not " + v + ".");
             o.quality = quality;
         }},
        {"--jobs",
         [](CliOptions& o, auto& n, auto& v) {
             int32_t jobs = Number(n, v);
             if (jobs < 1) throw UsageError(n + " needs at least 1 worker, not " + v + ".");
             o.jobs = static_cast<std::size_t>(jobs);
         }},
    };
    return options;
}

const std::map<std::string, Switch>& Switches() {
    static const std::map<std::string, Switch> options = {
        {"--advanced", [](CliOptions& o) { o.advanced = true; }},
        {"--simple", [](CliOptions& o) { o.advanced = false; }},
        {"--stretch", [](CliOptions& o) { o.stretch = true; }},
        {"--no-stretch", [](CliOptions& o) { o.stretch = false; }},
        {"--no-max-width", [](CliOptions& o) { o.limitWidth = false; }},
        {"--no-max-height", [](CliOptions& o) { o.limitHeight = false; }},
        {"--clear", [](CliOptions& o) { o.existing = CliOptions::Existing::Clear; }},
        {"--keep", [](CliOptions& o) { o.existing = CliOptions::Existing::Keep; }},
        {"--quiet", [](CliOptions& o) { o.quiet = true; }},
        {"--exact", [](CliOptions& o) { o.exact = true; }},
        {"--update", [](CliOptions& o) { o.update = true; }},
        {"--save", [](CliOptions& o) { o.save = true; }},
        {"--list-templates", [](CliOptions& o) { o.listTemplates = true; }},
        {"--list-styles", [](CliOptions& o) { o.listStyles = true; }},
        {"--help", [](CliOptions& o) { o.help = true; }},
        {"--version", [](CliOptions& o) { o.version = true; }},
    };
    return options;
}

const std::map<std::string, std::string> shortNames = {{"-j", "--jobs"}, {"-q", "--quiet"}, {"-h", "--help"}};

bool AdvancedOnly(const std::string& name) {
    return name == "--thumb" || name == "--max-width" || name == "--max-height" || name == "--quality" ||
        name == "--stretch" || name == "--no-stretch" || name == "--no-max-width" ||
        name == "--no-max-height";
}

}  // namespace

CliOptions ParseCommandLine(const std::vector<std::string>& args) {
    CliOptions options;
    bool clear = false, keep = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (std::size_t equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.erase(equals);
        } else if (name.starts_with("-j") && name.size() > 2 && !name.starts_with("--")) {
            value = name.substr(2);
            name = "-j";
        }
        if (auto shortName = shortNames.find(name); shortName != shortNames.end()) name = shortName->second;

        if (auto option = OptionsWithValue().find(name); option != OptionsWithValue().end()) {
            if (!value) {
                if (i + 1 == args.size()) throw UsageError(name + " needs a value.");
                value = args[++i];
            }
            option->second(options, name, *value);
        } else if (auto flag = Switches().find(name); flag != Switches().end()) {
            if (value) throw UsageError(name + " takes no value.");
            flag->second(options);
        } else {
            throw UsageError(name.starts_with("-") ? "Unknown option " + name + "."
                                                   : "Unexpected argument \"" + name + "\".");
        }
        clear |= name == "--clear";
        keep |= name == "--keep";
        if (AdvancedOnly(name)) options.advancedOnly.push_back(name);
    }
    if (clear && keep) throw UsageError("--clear and --keep answer the same question; give one of them.");
    return options;
}

void ApplyOptions(const CliOptions& options, JobSettings& job) {
    if (options.source) job.SourcePath = Absolute(*options.source);
    if (options.target) job.StorePath = Absolute(*options.target);
    if (options.title) job.PageTitle = *options.title;
    if (options.info) job.PageInfo = *options.info;
    if (options.infoFile) {
        std::ifstream file(*options.infoFile, std::ios::binary);
        if (!file) throw UsageError("--info-file " + *options.infoFile + ": the file cannot be read.");
        job.PageInfo.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    if (options.templateName) job.Template = *options.templateName;
    if (options.style) job.TemplateType = *options.style;
    // The welcome page's two options.
    if (options.advanced) {
        job.Advanced = *options.advanced ? -1 : 0;
        job.FastAndEasy = *options.advanced ? 0 : -1;
    }
    if (options.thumb) std::tie(job.Width, job.Height) = *options.thumb;
    if (options.maxWidth) {
        job.PWidth = *options.maxWidth;
        job.intMaxWidth = 1;
    }
    if (options.maxHeight) {
        job.PHeight = *options.maxHeight;
        job.intMaxHeight = 1;
    }
    if (options.limitWidth) job.intMaxWidth = *options.limitWidth ? 1 : 0;
    if (options.limitHeight) job.intMaxHeight = *options.limitHeight ? 1 : 0;
    if (options.stretch) job.intStretch = *options.stretch ? 1 : 0;
    if (options.quality) job.Quality = *options.quality;
}

std::string UsageText() {
    return R"(Usage: pictavo-cli [OPTION]...
Makes a web photo album from a folder of pictures, as the Pictavo wizard does. It starts from
the wizard's saved settings; each option below overrides one of them for this run.

Album:
  --source DIR         folder that holds the pictures
  --target DIR         folder that receives the album
  --title TEXT         title of the album pages
  --info TEXT          information text shown on the pages
  --info-file FILE     the information text, read from FILE
  --template NAME      template set (see --list-templates)
  --style NAME         "Web-album", "Single page 4 cols", "Single page 5 cols" or
                       "Single page 6 cols"
  --large WxH          also a large copy of each picture fitted into WxH (such as
                       1920x1200) at the shown pictures' quality, which the pages offer
                       to sharp screens
  --simple             the simple mode: the wizard's fixed sizes and quality
  --advanced           the advanced mode, which the next options need:
    --thumb WxH          thumbnail size in pixels (default )" +
        std::to_string(kSimpleMode.Width) + "x" + std::to_string(kSimpleMode.Height) + R"()
    --max-width N        largest width of the shown pictures (and limit it)
    --max-height N       largest height of the shown pictures (and limit it)
    --no-max-width       do not limit the width
    --no-max-height      do not limit the height
    --stretch            stretch the shown pictures to exactly the largest size
    --no-stretch         do not stretch them
    --quality N          JPEG quality of the shown pictures, 1 to 100

Image files already in the target:
  --clear              remove them (*.htm, *.jpg, *.gif, *.js)
  --keep               keep them; without either option the question is asked on a
                       terminal, and the files are kept when there is none
  --update             convert only the pictures whose source, settings or worker
                       changed since the album in the target was made, remove the files
                       of pictures gone from the source, and rewrite only the pages that
                       change; the default, without the question, when the target holds
                       an album made by pictavo-cli (unless --clear is given)

Running:
  -j, --jobs N         up to N workers at once (default: one per core)
  -q, --quiet          no progress display
  --exact              convert each picture with the wizard's two worker runs, for files
                       byte for byte the wizard's; without it one run writes both from
                       one decode, and a JPEG's thumbnail, drawn from the display copy's
                       larger decode, differs from the wizard's by a little (PSNR about
                       50 dB)
  --save               save the settings of this run for the wizard and the next run
  --list-templates     list the template sets and end
  --list-styles        list the page styles and end
  -h, --help           show this text and end
  --version            show the version and end

Exit status: 0 when every picture was written, 1 when some were not (each is named),
2 for bad usage, a folder that cannot be used, or this text, a list or the version that
could not be written to standard output, 130 after Ctrl-C (the pages are written for the
pictures done; a second Ctrl-C stops the running workers).

Environment:
  PICTAVO_WORKER_DIR   run the worker "process" from this folder instead of
                       pictavo-cli's own (for tests)
)";
}

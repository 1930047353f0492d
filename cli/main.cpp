// pictavo-cli: the wizard's album from the command line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CliBuild.h"
#include "cli/CliOptions.h"
#include "cli/JobCheck.h"
#include "cli/PrintableText.h"
#include "platform/CpuCount.h"
#include "platform/ProgramPlaces.h"
#include "platform/Signals.h"
#include "version.h"
#include "wizard/generator/FileListing.h"
#include "wizard/generator/PageOutput.h"
#include "wizard/shell/JobSettings.h"
#include "wizard/shell/SettingsStore.h"
#include "wizard/shell/modGeneral.h"

namespace {

// What was asked for is the printed text itself, so a full disk or a closed pipe behind
// standard output is a failure.
int Printed() {
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "pictavo-cli: write error: %s\n", std::strerror(errno));
        return 2;
    }
    if (std::ferror(stdout)) {
        std::fprintf(stderr, "pictavo-cli: write error\n");
        return 2;
    }
    return 0;
}

int Run(const std::vector<std::string>& args) {
    CliOptions options = ParseCommandLine(args);
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return Printed();
    }
    if (options.listStyles) {
        for (const char* style : kAlbumStyles) std::printf("%s\n", style);
        return Printed();
    }
    if (options.version) {
        std::printf("pictavo-cli %s\n", PICTAVO_VERSION_TEXT);
        return Printed();
    }
    const platform::ProgramPlaces places = platform::RunningProgramPlaces();
    std::vector<std::string> templates = ListDirectories(places.templates.string());
    if (options.listTemplates) {
        for (const std::string& name : templates) std::printf("%s\n", PrintableText(name).c_str());
        return Printed();
    }
    if (options.jobs == 0) options.jobs = platform::CpuCount();

    LoadSettings();
    ApplyOptions(options, Settings);
    CompleteAndCheck(Settings, options, places.templates.string(), templates);
    int status = BuildAlbum(Settings, places, options);
    // As the wizard saves only a finished run, a cancelled one is not saved.
    if (options.save && status != 130 && !SaveSettings()) {
        std::fprintf(stderr, "pictavo-cli: the settings could not be saved in %s\n",
                     PrintableText(StoreFile(RegRoot::CurrentUser).string()).c_str());
        if (status == 0) status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Progress piped into a reader that stops early (head) must not end the build.
    platform::IgnoreBrokenPipe();
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "pictavo-cli: %s\n", PrintableText(error.what()).c_str());
        std::fprintf(stderr, "Try pictavo-cli --help.\n");
        return 2;
    }
}

#include "wizard/generator/PageOutput.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "version.h"
#include "wizard/generator/OutputName.h"
#include "wizard/generator/PictureNameEscape.h"
#include "wizard/generator/Placeholders.h"
#include "wizard/generator/TextFile.h"
#include "wizard/generator/ThumbnailTable.h"

namespace {

const std::string kVersion =
    "v" + std::to_string(PICTAVO_VERSION_MAJOR) + "." + std::to_string(PICTAVO_VERSION_MINOR);

// The template's text, each line followed by CR LF; nothing when it cannot be read, and
// then its page is not written.
std::optional<std::string> TemplateText(const PageJob& job, const std::string& name) {
    const auto lines = ReadTextLines(job.templateDirectory + "/" + name);
    if (!lines) return std::nullopt;
    return JoinTextLines(*lines);
}

// A page ends with one more CR LF, an empty last line.
void WritePage(const PageJob& job, const std::string& name, const std::string& text,
               std::vector<std::string>& unwritten) {
    if (!WriteTextFile(job.storePath + name, text + "\r\n")) unwritten.push_back(name);
}

std::vector<std::string> LayoutLines(const PageJob& job) {
    std::vector<std::string> lines =
        ReadTextLines(job.templateDirectory + "/layout.cfg").value_or(std::vector<std::string>{});
    lines.resize(3);
    return lines;
}

std::string ReplaceTitleAndInfo(const std::string& text, const PageJob& job) {
    return ReplaceAll(ReplaceAll(text, "<<pageTitle>>", job.pageTitle), "<<info>>", job.pageInfo);
}

void WritePicturePage(const PageJob& job, const AlbumStyle& style, const std::vector<std::string>& layout,
                      const std::vector<std::string>& outputNames, std::vector<std::string>& unwritten) {
    const auto text = TemplateText(job, style.pictureTemplate);
    if (!text) return;
    // The page's script shows every picture; "<<picture>>" gets the first, so that the page
    // shows one even without script, and nothing when there is none.
    const std::string picture = outputNames.empty() ? "" : AttributeUrl(DisplayCopyName(outputNames.front()));
    std::string page = ReplaceTitleAndInfo(*text, job);
    page = ReplaceAll(page, "<<thepicture>>", layout[2]);
    page = ReplaceAll(page, "<<picture>>", picture);
    WritePage(job, "photo.htm", ReplaceAll(page, "<<version>>", kVersion), unwritten);
}

// Copied as the pages are written, whole or not at all.
void CopySupportFiles(const PageJob& job, std::vector<std::string>& unwritten) {
    for (const std::string& name : job.supportFiles) {
        std::ifstream in(job.templateDirectory + "/" + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        if (!in || !WriteTextFile(job.storePath + name, bytes.str())) unwritten.push_back(name);
    }
}

void WriteThumbnailPage(const PageJob& job, const AlbumStyle& style, const std::vector<std::string>& layout,
                        const std::vector<std::string>& outputNames, std::vector<std::string>& unwritten) {
    const auto text = TemplateText(job, style.thumbnailTemplate);
    if (!text) return;
    const std::string page = ReplaceAll(ReplaceTitleAndInfo(*text, job), "<<version>>", kVersion);
    WritePage(
        job, style.thumbnailPage,
        ReplaceAll(page, "<<thumbs>>", ThumbnailTable(layout[style.cellLine], style.columns, outputNames)),
        unwritten);
}

// The web album's entry page gets its title only.
void WriteEntryPage(const PageJob& job, std::vector<std::string>& unwritten) {
    const auto text = TemplateText(job, "album.htm");
    if (!text) return;
    WritePage(job, "index.htm", ReplaceAll(*text, "<<pageTitle>>", job.pageTitle), unwritten);
}

}  // namespace

AlbumStyle StyleFor(const std::string& templateType) {
    if (templateType == "Web-album") return {"albumphoto.htm", "nav.htm", "album.htm", 2, 1};
    if (templateType == "Single page 4 cols") return {"photo.htm", "index.htm", "index.htm", 4, 0};
    if (templateType == "Single page 5 cols") return {"photo.htm", "index.htm", "index.htm", 5, 0};
    return {"photo.htm", "index.htm", "index.htm", 6, 0};
}

std::vector<std::string> PicturesScript(const std::vector<std::string>& outputNames) {
    std::vector<std::string> lines = {"var varPictures = new Array();"};
    for (std::size_t i = 0; i < outputNames.size(); ++i)
        lines.push_back("varPictures[" + std::to_string(i) + "] = '" +
                        ScriptString(DisplayCopyName(outputNames[i])) + "'");
    return lines;
}

std::vector<std::string> WritePages(const PageJob& job, const std::vector<std::string>& outputNames) {
    std::vector<std::string> unwritten;
    const AlbumStyle style = StyleFor(job.templateType);
    const std::vector<std::string> layout = LayoutLines(job);
    WritePicturePage(job, style, layout, outputNames, unwritten);
    if (!WriteTextFile(job.storePath + "photos.js", JoinTextLines(PicturesScript(outputNames))))
        unwritten.push_back("photos.js");
    CopySupportFiles(job, unwritten);
    WriteThumbnailPage(job, style, layout, outputNames, unwritten);
    if (style.WritesEntryPage()) WriteEntryPage(job, unwritten);
    return unwritten;
}

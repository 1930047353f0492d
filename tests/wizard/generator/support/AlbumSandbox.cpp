#include "tests/wizard/generator/support/AlbumSandbox.h"

#include <algorithm>

namespace fs = std::filesystem;

AlbumSandbox::AlbumSandbox(bool withWorker) {
    for (const fs::path& folder : {program / "templates", source, target}) fs::create_directories(folder);
    fs::copy(Fixtures() / "mini", program / "templates" / "mini");
    if (withWorker) fs::create_symlink(BuiltWorker(), program / "process");
}

fs::path AlbumSandbox::BuiltWorker() { return fs::path(PICTAVO_BIN_DIR) / "process"; }

fs::path AlbumSandbox::Fixtures() { return fs::path(PICTAVO_SOURCE_DIR) / "tests/wizard/generator/fixtures"; }

void AlbumSandbox::AddPicture(const fs::path& folder, const std::string& name, const std::string& fixture) {
    fs::copy_file(Fixtures() / "pictures" / fixture, folder / name, fs::copy_options::overwrite_existing);
}

std::vector<std::string> AlbumSandbox::Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

JobSettings AlbumSandbox::Job() const {
    JobSettings job;
    job.SourcePath = source.string();
    job.StorePath = target.string();
    job.PageTitle = "Holiday";
    job.PageInfo = "Info";
    job.Template = "mini";
    job.TemplateType = "Web-album";
    return job;
}

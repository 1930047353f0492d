#include "platform/ProgramPlaces.h"

#include <system_error>

#include "platform/Environment.h"

namespace fs = std::filesystem;

namespace platform {

fs::path ExecutableDirectory() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : executable.parent_path();
}

ProgramPlaces PlacesOf(const fs::path& program) {
    // The relative paths come from the install directories the build was configured with.
    std::error_code error;
    const fs::path installedTemplates = (program / PICTAVO_TEMPLATES_FROM_BIN).lexically_normal();
    if (fs::is_directory(installedTemplates, error))
        return {installedTemplates, (program / PICTAVO_WORKER_FROM_BIN).lexically_normal()};
    return {program / "templates", program};
}

ProgramPlaces RunningProgramPlaces() {
    ProgramPlaces places = PlacesOf(ExecutableDirectory());
    const std::string worker = EnvironmentVariable("PICTAVO_WORKER_DIR");
    if (!worker.empty()) places.worker = worker;
    return places;
}

}  // namespace platform

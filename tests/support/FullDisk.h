#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs `body` in a forked child with a 64 KiB tmpfs over `folder`, mounted in a mount
// namespace of the child's own (nothing outside sees it, and it goes with the child), after
// `prepare` has put its files there and the rest of the space has been filled. The result is
// the child's exit status: `body`'s result, or 77 when the tmpfs cannot be mounted (that needs
// root).
inline int OnAFullDisk(const std::filesystem::path& folder, const std::function<void()>& prepare,
                       const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
            _exit(77);
        prepare();
        {
            std::ofstream filler(folder / "filler");
            const std::string block(4096, 'f');
            while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {}
        }
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

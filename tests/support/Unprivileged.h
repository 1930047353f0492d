#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a test body whose outcome hangs on file permissions in a forked child that is not
// root: as root (as CI runs) the child becomes "nobody", and the folder it works in is handed
// over to that user first. The child's failures are reported as its own; the result is true
// when the body passed.
inline bool RunUnprivileged(const std::filesystem::path& folder, const std::function<void()>& body) {
    const passwd* nobody = getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    const bool root = geteuid() == 0;
    if (root) {
        std::error_code error;
        if (lchown(folder.c_str(), uid, gid) != 0) return false;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
            if (lchown(entry.path().c_str(), uid, gid) != 0) return false;
    }
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (root && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) _exit(3);
        body();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

#pragma once
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

// A temporary home for both settings stores: XDG_CONFIG_HOME and PICTAVO_SYSTEM_CONFIG_DIR
// point into it while the sandbox lives, so no test touches the real user's store.
class StoreSandbox {
public:
    StoreSandbox() {
        Keep("XDG_CONFIG_HOME", savedConfig);
        Keep("PICTAVO_SYSTEM_CONFIG_DIR", savedSystem);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("PICTAVO_SYSTEM_CONFIG_DIR", (root / "system").c_str(), 1);
    }
    ~StoreSandbox() {
        Restore("XDG_CONFIG_HOME", savedConfig);
        Restore("PICTAVO_SYSTEM_CONFIG_DIR", savedSystem);
    }
    StoreSandbox(const StoreSandbox&) = delete;
    StoreSandbox& operator=(const StoreSandbox&) = delete;

    // Makes the machine store impossible to write, even for root: its folder would have to
    // be made below a regular file.
    void BlockSystemStore() const {
        WriteBytes(root / "blocker", "");
        setenv("PICTAVO_SYSTEM_CONFIG_DIR", (root / "blocker" / "etc").c_str(), 1);
    }

    std::filesystem::path UserFile() const { return root / "config" / "pictavo" / "user.reg"; }
    std::filesystem::path SystemFile() const { return root / "system" / "system.reg"; }
    // Nothing was written to either store, not even a folder.
    bool Untouched() const { return Empty(root / "config") && Empty(root / "system"); }

    TempFolder folder;
    std::filesystem::path root = folder.path();

private:
    static bool Empty(const std::filesystem::path& folder) {
        std::error_code error;
        return !std::filesystem::exists(folder, error) || std::filesystem::is_empty(folder, error);
    }
    static void Keep(const char* name, std::optional<std::string>& saved) {
        if (const char* value = std::getenv(name)) saved = value;
    }
    static void Restore(const char* name, const std::optional<std::string>& saved) {
        if (saved)
            setenv(name, saved->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> savedConfig, savedSystem;
};

// A file of the per-user store holding the given value lines under the program's key.
inline std::string UserStoreText(const std::string& lines) {
    return "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Kelvaro\\Pictavo]\r\n" + lines;
}

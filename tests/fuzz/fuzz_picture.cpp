// One picture format through the worker's whole pipeline, as the wizard runs it on every
// picture: one load, then the thumbnail job (exact size) and the display job (fit into a box)
// drawn from it and each encoded to a file. PICTAVO_FUZZ_SIGNATURE ("OFFSET:HEX ...") names
// the bytes put in place before each run, so that mutations stay inside this format's decoder.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "worker/resize/modResize.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::pair<size_t, std::vector<uint8_t>>> Signature() {
    std::vector<std::pair<size_t, std::vector<uint8_t>>> parts;
    std::istringstream words(PICTAVO_FUZZ_SIGNATURE);
    for (std::string word; words >> word;) {
        const size_t colon = word.find(':');
        std::vector<uint8_t> bytes;
        for (size_t i = colon + 1; i + 1 < word.size(); i += 2)
            bytes.push_back(uint8_t(std::stoul(word.substr(i, 2), nullptr, 16)));
        parts.emplace_back(std::stoul(word.substr(0, colon)), std::move(bytes));
    }
    return parts;
}

// A folder of this process's own, removed at exit.
struct Scratch {
    Scratch() {
        std::random_device random;
        folder = fs::temp_directory_path() / ("pictavo-fuzz-" + std::to_string(random()));
        fs::create_directories(folder);
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto signature = Signature();
    static const Scratch scratch;
    std::vector<uint8_t> bytes(data, data + size);
    for (const auto& [offset, part] : signature) {
        if (bytes.size() < offset + part.size()) bytes.resize(offset + part.size());
        std::copy(part.begin(), part.end(), bytes.begin() + long(offset));
    }
    const std::string input = scratch.folder / "input";
    const std::string thumbnail = scratch.folder / "thumbnail.jpg", display = scratch.folder / "display.jpg";
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));

    // Both jobs from one load, as the wizard asks for them.
    modResize::LoadSourcePicture(input);
    try {
        modResize::FitIntoBox(500, 330);
    } catch (const std::exception&) {
        return 0;  // the worker shows a message and ends here
    }
    modResize::SaveResizedJpegs(
        {{thumbnail, 100, 100, 74}, {display, 70, modResize::TargetWidth, modResize::TargetHeight}});
    return 0;
}

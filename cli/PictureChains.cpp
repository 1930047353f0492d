#include "cli/PictureChains.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <numeric>
#include <string>

namespace {

// Two spellings of one folder (a trailing slash, "..", a symbolic link) name the same files.
std::string FileKey(const std::string& path) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return (error ? std::filesystem::path(path) : canonical).lexically_normal().string();
}

std::size_t Root(std::vector<std::size_t>& parent, std::size_t i) {
    while (parent[i] != i) {
        parent[i] = parent[parent[i]];
        i = parent[i];
    }
    return i;
}

}  // namespace

std::vector<std::vector<std::size_t>> PictureChains(const std::vector<PictureWork>& pictures) {
    std::vector<std::size_t> parent(pictures.size());
    std::iota(parent.begin(), parent.end(), 0);
    std::map<std::string, std::size_t> firstUser;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const PictureWork& picture = pictures[i];
        std::vector<const std::string*> paths = {&picture.thumbnail.input, &picture.thumbnail.output,
                                                 &picture.displayCopy.input, &picture.displayCopy.output};
        if (picture.largeCopy) paths.push_back(&picture.largeCopy->output);
        for (const std::string* path : paths) {
            auto [entry, added] = firstUser.emplace(FileKey(*path), i);
            if (!added) {
                // The smaller position becomes the root, so a root is its chain's first picture.
                std::size_t a = Root(parent, entry->second), b = Root(parent, i);
                if (a != b) parent[std::max(a, b)] = std::min(a, b);
            }
        }
    }
    std::vector<std::vector<std::size_t>> chains;
    std::vector<std::size_t> chainOfRoot(pictures.size(), 0);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        std::size_t root = Root(parent, i);
        if (root == i) {
            chainOfRoot[i] = chains.size();
            chains.emplace_back();
        }
        chains[chainOfRoot[root]].push_back(i);
    }
    return chains;
}

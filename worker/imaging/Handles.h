#pragma once
// The objects behind the library's handles. Handles are never reused, so a stale one finds
// nothing instead of another object.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "worker/imaging/Image.h"
#include "worker/imaging/Library.h"

namespace imaging {

// One counter for images and surfaces alike, so that neither handle names the other kind.
uint32_t NextHandle();

template <class T>
class HandleTable {
public:
    uint32_t Add(std::unique_ptr<T> item) {
        const uint32_t handle = NextHandle();
        items.emplace(handle, std::move(item));
        return handle;
    }
    T* Find(uint32_t handle) const {
        auto found = items.find(handle);
        return found == items.end() ? nullptr : found->second.get();
    }
    bool Remove(uint32_t handle) { return items.erase(handle) != 0; }

private:
    std::unordered_map<uint32_t, std::unique_ptr<T>> items;
};

// Every interpolation mode draws with the same filter, so a surface needs only its image.
struct Surface {
    uint32_t image = 0;
};

// True while a Startup token is outstanding.
bool LibraryStarted();
HandleTable<Image>& Images();
// An empty picture of that size and channel count under a new handle.
Status NewImage(int32_t width, int32_t height, int channels, ImageHandle& image);

}  // namespace imaging

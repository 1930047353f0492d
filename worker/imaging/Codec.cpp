#include "worker/imaging/Codec.h"

#include "platform/PageMemory.h"
#include "worker/imaging/ErrorStatus.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace imaging {
namespace {

// One job a process, but libheif decodes a grid's tiles on threads of its own.
std::atomic<size_t> memoryHeld{0};

// Tried in this order; no two signatures overlap.
constexpr Format kFormats[] = {
    {IsJpeg, OpenJpeg},     {IsPng, OpenPng}, {IsGif, OpenGif}, {IsWebp, OpenWebp},
    {IsBmp, OpenBmp, true}, {IsEmf, OpenEmf}, {IsWmf, OpenWmf}, {IsHeif, OpenHeif},
    {IsTiff, OpenTiff},     {IsJxl, OpenJxl}, {IsRaw, OpenRaw},
};

}  // namespace

size_t RemainingMemory() { return kJobMemoryBudget - memoryHeld.load(); }

bool TakeMemory(size_t bytes) {
    size_t held = memoryHeld.load();
    do {
        if (bytes > kJobMemoryBudget - held) return false;
    } while (!memoryHeld.compare_exchange_weak(held, held + bytes));
    return true;
}

void GiveMemory(size_t bytes) { memoryHeld -= bytes; }

// From this size on a block is mapped, where filling it may take a page fault every two
// megabytes instead of every four kilobytes.
constexpr size_t kMappedBlock = size_t{1} << 20;

namespace {

// Blocks from kSharedBlock up to kMappedBlock are carved in turn from one mapping, which the
// system may back with a large page: a job's few such buffers (the file, the target, a
// drawing's rows) then cost one page fault instead of one every four kilobytes, and a large
// page is zeroed in the time of 25 small faults. What is carved is given back only when the
// program ends; once the mapping is used up, blocks come from calloc.
constexpr size_t kSharedBlock = size_t{64} << 10;
constexpr size_t kSharedBytes = size_t{2} << 20;

class SharedPages {
public:
    void* Carve(size_t bytes) {
        const size_t rounded = (bytes + 63) / 64 * 64;
        if (!pages || bytes < kSharedBlock) return nullptr;
        size_t at = used.load();
        do {
            if (rounded > kSharedBytes - at) return nullptr;
        } while (!used.compare_exchange_weak(at, at + rounded));
        return pages + at;
    }
    bool Holds(const void* block) const {
        const auto* p = static_cast<const uint8_t*>(block);
        return pages && p >= pages && p < pages + kSharedBytes;
    }

private:
#ifndef PICTAVO_SANITIZED
    uint8_t* const pages = static_cast<uint8_t*>(platform::MapMemory(kSharedBytes));
#else
    // A sanitizer checks the bounds of calloc's blocks only.
    uint8_t* const pages = nullptr;
#endif
    std::atomic<size_t> used{0};
};

SharedPages& Shared() {
    static SharedPages shared;
    return shared;
}

}  // namespace

void* ZeroedBlock(size_t bytes) {
    if (bytes >= kMappedBlock) return platform::MapMemory(bytes);
    if (void* block = Shared().Carve(bytes)) return block;
    return std::calloc(bytes, 1);
}

void FreeBlock(void* block, size_t bytes) {
    if (bytes >= kMappedBlock)
        platform::UnmapMemory(block, bytes);
    else if (!Shared().Holds(block))
        std::free(block);
}

// Each block starts with its size, which free is not told.
constexpr size_t kBlockHeader = alignof(std::max_align_t);

void* BudgetMalloc(size_t bytes) {
    if (bytes > kJobMemoryBudget || !TakeMemory(bytes + kBlockHeader)) return nullptr;
    // A large block is mapped as ZeroedBlock maps it: a decoder's frames fill it at once.
    const size_t total = bytes + kBlockHeader;
    auto* block = static_cast<uint8_t*>(total >= kMappedBlock ? ZeroedBlock(total) : std::malloc(total));
    if (!block) {
        GiveMemory(bytes + kBlockHeader);
        return nullptr;
    }
    std::memcpy(block, &bytes, sizeof bytes);
    return block + kBlockHeader;
}

void BudgetFree(void* p) {
    if (!p) return;
    uint8_t* block = static_cast<uint8_t*>(p) - kBlockHeader;
    size_t bytes = 0;
    std::memcpy(&bytes, block, sizeof bytes);
    GiveMemory(bytes + kBlockHeader);
    FreeBlock(block, bytes + kBlockHeader);
}

const Format* FormatOf(const uint8_t* bytes, size_t size) {
    for (const Format& format : kFormats)
        if (format.recognises(bytes, size)) return &format;
    return nullptr;
}

Status FileBytes::ReadAt(uint64_t offset, void* into, size_t length) const {
    if (offset > fileSize || length > fileSize - offset) return InvalidParameter;
    if (offset + length <= size) {
        std::copy_n(data + offset, length, static_cast<uint8_t*>(into));
        return Ok;
    }
    size_t got = 0;
    if (std::error_code error = rest.ReadAt(offset, into, length, got)) return StatusFromError(error);
    return got == length ? Ok : Win32Error;
}

Status OpenPicture(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    const Format* format = FormatOf(file->data, file->size);
    return format ? format->open(std::move(file), out) : UnknownImageFormat;
}

Status CheckDecodedSize(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) return InvalidParameter;
    // Either side alone may exceed the limit; the product of two such cannot overflow here.
    if (width > int64_t(kMaxDecodedPixels) || height > int64_t(kMaxDecodedPixels)) return OutOfMemory;
    return uint64_t(width) * uint64_t(height) > kMaxDecodedPixels ? OutOfMemory : Ok;
}

Status NewRaster(int width, int height, int channels, Raster& out) {
    try {
        out = Raster{width, height, channels, HeldBytes(size_t(width) * size_t(height) * size_t(channels))};
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    return Ok;
}

Status RasterSink::Begin(int width, int height, int channels) {
    next = 0;
    return NewRaster(width, height, channels, raster);
}

uint8_t* RasterSink::Rows(int) {
    return raster.pixels.data() + size_t(next) * raster.width * raster.channels;
}

Status RasterSink::Take(int count) {
    next += count;
    return Ok;
}

void PaintMissing(uint8_t* pixel, size_t count, int channels) {
    if (channels == 3) {
        std::fill_n(pixel, count * 3, uint8_t{128});
        return;
    }
    for (size_t i = 0; i < count; ++i, pixel += channels) {
        std::fill_n(pixel, channels - 1, uint8_t{128});
        pixel[channels - 1] = 255;
    }
}

bool BacksItsSize(uint64_t decoded, uint64_t rows, uint64_t rowBytes) {
    return decoded >= rows / 8 || (rows - decoded) * rowBytes <= uint64_t{64} << 20;
}

bool PaintMissingRows(Raster& raster, int row) {
    if (row >= raster.height) return true;
    if (!BacksItsSize(uint64_t(row), uint64_t(raster.height), uint64_t(raster.width) * raster.channels))
        return false;
    PaintMissing(raster.pixels.data() + size_t(row) * raster.width * raster.channels,
                 size_t(raster.height - row) * raster.width, raster.channels);
    return true;
}

void Unpremultiply(Raster& raster) {
    if (raster.channels != 4) return;
    for (size_t i = 0; i + 3 < raster.pixels.size(); i += 4) {
        const unsigned a = raster.pixels[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c)
            raster.pixels[i + c] = uint8_t(std::min(255u, (raster.pixels[i + c] * 255u + a / 2) / a));
    }
}

}  // namespace imaging

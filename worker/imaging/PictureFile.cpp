#include "worker/imaging/PictureFile.h"

#include <algorithm>
#include <new>
#include <vector>

#include "platform/InputFile.h"
#include "worker/imaging/ErrorStatus.h"

namespace imaging {
namespace {

// What is held of a file whose decoder reads the rest as it decodes: more than any header.
constexpr size_t kHeadBytes = size_t{64} << 10;

}  // namespace

Status ReadPictureFile(const std::string& path, std::shared_ptr<const FileBytes>& out) {
    platform::InputFile file;
    if (std::error_code error = file.Open(path)) {
        // A FIFO or a device is no picture, whatever it would give.
        return error == std::errc::not_supported ? UnknownImageFormat : StatusFromError(error);
    }
    uint8_t first[kSignatureBytes];
    size_t got = 0;
    if (std::error_code error = file.Read(first, sizeof first, got)) return StatusFromError(error);
    const Format* format = FormatOf(first, got);
    if (!format) return UnknownImageFormat;
    if (file.Size() > kMaxFileBytes) return OutOfMemory;
    try {
        const size_t total = size_t(file.Size());
        const size_t held = format->readsAsDecoded ? std::min(total, kHeadBytes) : total;
        HeldBytes bytes(held);
        const size_t head = std::min(got, held);  // more when the file grew since it was opened
        std::copy(first, first + head, bytes.begin());
        size_t rest = 0;
        if (head < held) {
            if (std::error_code error = file.Read(bytes.data() + head, held - head, rest))
                return StatusFromError(error);
        }
        // Another program cut the file short while we read it.
        if (head + rest != held) return Win32Error;
        out = held == total ? std::make_shared<const FileBytes>(std::move(bytes))
                            : std::make_shared<const FileBytes>(std::move(bytes), std::move(file), total);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    return Ok;
}

}  // namespace imaging

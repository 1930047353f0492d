// The codecs whose libraries are loaded only for a picture of their format: libheif, libtiff,
// libjxl and libraw with what they pull in (HEVC and AV1 codecs, threads, brotli ...) would
// more than double the start of every run of the worker, most of which read JPEG; libpng,
// zlib, libwebp and giflib would still cost each JPEG run their loading. Their code lives in
// two modules beside the program, so that a PNG loads none of the first ones; here are their
// signature tests, which need none of those libraries, and openers that hand the bytes on.
#include <cstring>

#include "platform/ProgramPlaces.h"
#include "platform/SharedLibrary.h"
#include "worker/imaging/Codec.h"

namespace imaging {
namespace {

constexpr char kCodecs[] = "pictavo-codecs.so";
constexpr char kWebCodecs[] = "pictavo-web-codecs.so";

// The module is loaded on the first picture that needs it; one that is not there reads no
// picture of its formats.
Status OpenThrough(const char* module, const char* name, std::shared_ptr<const FileBytes> file,
                   std::unique_ptr<Decoder>& out) {
    auto open = reinterpret_cast<DecoderOpener>(
        platform::LoadedSymbol(platform::ExecutableDirectory() / module, name));
    return open ? open(std::move(file), out) : NotImplemented;
}

bool HasBrand(const uint8_t* bytes, size_t size, const char* const* brands) {
    if (size < 12 || std::memcmp(bytes + 4, "ftyp", 4) != 0) return false;
    for (; *brands; ++brands)
        if (std::memcmp(bytes + 8, *brands, 4) == 0) return true;
    return false;
}

}  // namespace

bool IsPng(const uint8_t* bytes, size_t size) {
    static const uint8_t signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return size >= sizeof signature && std::memcmp(bytes, signature, sizeof signature) == 0;
}

bool IsGif(const uint8_t* bytes, size_t size) {
    return size >= 6 && (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0);
}

bool IsWebp(const uint8_t* bytes, size_t size) {
    return size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WEBP", 4) == 0;
}

bool IsHeif(const uint8_t* bytes, size_t size) {
    static const char* const brands[] = {"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm",
                                         "hevs", "mif1", "msf1", "avif", "avis", nullptr};
    return HasBrand(bytes, size, brands);
}

bool IsTiff(const uint8_t* d, size_t size) {
    if (size < 8) return false;
    const bool little = d[0] == 'I' && d[1] == 'I' && (d[2] == 42 || d[2] == 43) && d[3] == 0;
    const bool big = d[0] == 'M' && d[1] == 'M' && d[2] == 0 && (d[3] == 42 || d[3] == 43);
    return little || big;
}

bool IsJxl(const uint8_t* d, size_t size) {
    static const uint8_t container[] = {0, 0, 0, 12, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    return (size >= 2 && d[0] == 0xFF && d[1] == 0x0A) ||
        (size >= sizeof container && std::memcmp(d, container, sizeof container) == 0);
}

bool IsRaw(const uint8_t* d, size_t size) {
    static const char* const cr3[] = {"crx ", nullptr};
    const bool raf = size >= 15 && std::memcmp(d, "FUJIFILMCCD-RAW", 15) == 0;
    const bool orf = size >= 4 &&
        (std::memcmp(d, "IIRO", 4) == 0 || std::memcmp(d, "IIRS", 4) == 0 || std::memcmp(d, "MMOR", 4) == 0);
    const bool rw2 = size >= 4 && std::memcmp(d, "IIU\0", 4) == 0;
    return HasBrand(d, size, cr3) || raf || orf || rw2;
}

Status OpenPng(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    return OpenThrough(kWebCodecs, "pictavo_open_png", std::move(file), out);
}
Status OpenGif(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    return OpenThrough(kWebCodecs, "pictavo_open_gif", std::move(file), out);
}
Status OpenWebp(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    return OpenThrough(kWebCodecs, "pictavo_open_webp", std::move(file), out);
}
Status OpenHeif(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    return OpenThrough(kCodecs, "pictavo_open_heif", std::move(file), out);
}
Status OpenTiff(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    return OpenThrough(kCodecs, "pictavo_open_tiff", std::move(file), out);
}
Status OpenJxl(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    return OpenThrough(kCodecs, "pictavo_open_jxl", std::move(file), out);
}
Status OpenRaw(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    return OpenThrough(kCodecs, "pictavo_open_raw", std::move(file), out);
}

}  // namespace imaging

#pragma once
// The one seam between the imaging library and its codecs: each format has a file of its
// own that opens a picture from its bytes (header only) and decodes it on request.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/InputFile.h"
#include "worker/imaging/Status.h"

namespace imaging {

// Pictures whose decoded pixels would exceed this fail with OutOfMemory, checked before
// anything that size is allocated (after DCT scaling for JPEG).
constexpr uint64_t kMaxDecodedPixels = 178956970;
// Each job's memory, whatever its input claims: the file's bytes, every raster and a JPEG
// decoder's working memory are taken from it together, and what does not fit fails with
// OutOfMemory. It holds a 108 MP progressive photograph's coefficients with its file.
constexpr size_t kJobMemoryBudget = size_t{512} << 20;
// The worker's whole private memory: the budget, plus what the libraries keep beside it
// (code data, thread stacks, their own buffers). A library allocating past it fails there.
constexpr size_t kWorkerMemoryCap = kJobMemoryBudget + (size_t{128} << 20);
// A picture file larger than this is refused before it is read.
constexpr size_t kMaxFileBytes = kJobMemoryBudget / 2;

// The part of the budget not held now; taking fails when the bytes do not fit.
size_t RemainingMemory();
bool TakeMemory(size_t bytes);
void GiveMemory(size_t bytes);

// Budget held for memory a codec library takes from the system itself, while it does: `held`
// is false when the bytes do not fit.
class HeldMemory {
public:
    explicit HeldMemory(uint64_t bytes)
        : wanted(bytes), bytes(bytes <= kJobMemoryBudget && TakeMemory(size_t(bytes)) ? bytes : 0) {}
    ~HeldMemory() { GiveMemory(size_t(bytes)); }
    HeldMemory(const HeldMemory&) = delete;
    HeldMemory& operator=(const HeldMemory&) = delete;
    bool held() const { return bytes == wanted; }

private:
    const uint64_t wanted;
    const uint64_t bytes;
};

// malloc and free for a library that takes an allocator of its own, over the same budget:
// null when the bytes do not fit.
void* BudgetMalloc(size_t bytes);
void BudgetFree(void* block);

// A block for BudgetAllocator, reading as zero: a large one comes straight from the system, in
// pages it may back with large ones (platform::MapMemory), the others from calloc, which takes
// fresh pages from the system too for blocks above a few hundred kilobytes. Null when none is had.
void* ZeroedBlock(size_t bytes);
void FreeBlock(void* block, size_t bytes);

// Memory taken from the job's budget that reads as zero without having been written
// (ZeroedBlock's): a picture costs memory only where it is drawn, so a file that claims a
// size its data cannot fill costs next to nothing. Elements made without a value are left as
// they come; vectors of it are sized once, not regrown.
template <class T>
struct BudgetAllocator {
    using value_type = T;
    BudgetAllocator() = default;
    template <class U>
    BudgetAllocator(const BudgetAllocator<U>&) {}
    T* allocate(size_t n) {
        if (n > kJobMemoryBudget / sizeof(T) || !TakeMemory(n * sizeof(T))) throw std::bad_alloc();
        if (void* p = ZeroedBlock(n * sizeof(T))) return static_cast<T*>(p);
        GiveMemory(n * sizeof(T));
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t n) {
        GiveMemory(n * sizeof(T));
        FreeBlock(p, n * sizeof(T));
    }
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const BudgetAllocator&, const BudgetAllocator&) { return true; }
};
// Bytes of pictures and files, held against the budget.
using HeldBytes = std::vector<uint8_t, BudgetAllocator<uint8_t>>;

// Decoded pixels: 8 bits a channel, RGB (3 channels) or RGBA with straight alpha (4),
// rows top-down and tightly packed, in sRGB.
struct Raster {
    int width = 0;
    int height = 0;
    int channels = 0;
    HeldBytes pixels;
};

// What a picture's planes hold: one of grey, or three of RGB or of JFIF's YCbCr.
enum class PlaneColour { Grey, Rgb, YCbCr };

// Takes a picture's rows as they decode, top row first, so that whoever uses them (a drawing,
// an encoder) need not hold the picture whole.
class RowSink {
public:
    virtual ~RowSink() = default;
    // The size and channels of the rows to come, before the first; a failure ends the decode.
    virtual Status Begin(int width, int height, int channels) = 0;
    // Room for the next `count` rows, tightly packed, to be decoded into.
    virtual uint8_t* Rows(int count) = 0;
    // The first `count` rows of the last Rows() hold their pixels; a failure ends the decode.
    virtual Status Take(int count) = 0;

    // Whether the rows may come as planes instead (BeginPlanes).
    virtual bool TakesPlanes() const { return false; }
    // In place of Begin, for a sink that TakesPlanes: the rows to come hold one plane a channel
    // of `colour`, each row `stride` bytes long, as a decoder's components come out before it
    // converts them. Rows(count) then gives room for `count` rows of each plane, plane p's
    // from p * count * stride on.
    virtual Status BeginPlanes(int /*width*/, int /*height*/, PlaneColour /*colour*/, size_t /*stride*/) {
        return NotImplemented;
    }
};

// Rows kept whole in a raster, for those who want the picture itself.
class RasterSink : public RowSink {
public:
    Status Begin(int width, int height, int channels) override;
    uint8_t* Rows(int count) override;
    Status Take(int count) override;

    Raster raster;

private:
    int next = 0;  // the first row not yet taken
};

// The bytes of a picture file, in memory, or for a format that reads its data as it decodes,
// only the first of them with the rest left in the file; they stay valid while any decoder
// holds them.
class FileBytes {
public:
    explicit FileBytes(HeldBytes bytes) : storage(std::move(bytes)), fileSize(storage.size()) {}
    FileBytes(HeldBytes head, platform::InputFile rest, uint64_t fileSize)
        : storage(std::move(head)), rest(std::move(rest)), fileSize(fileSize) {}
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // Copies the `length` bytes from `offset` on, which must lie within fileSize, into `into`;
    // fails like an unreadable file when the file has been cut short since it was opened.
    Status ReadAt(uint64_t offset, void* into, size_t length) const;

private:
    const HeldBytes storage;
    const platform::InputFile rest;

public:
    const uint8_t* const data = storage.data();
    const size_t size = storage.size();  // the bytes in memory, all of them unless read as decoded
    const uint64_t fileSize;
};

// A picture whose header has been read; its pixels are decoded from the file's bytes,
// which it holds, only when asked for.
class Decoder {
public:
    virtual ~Decoder() = default;
    // The stored size, before any EXIF orientation.
    int Width() const { return width; }
    int Height() const { return height; }
    // EXIF orientation, 1 (as stored) to 8; the library applies it after decoding.
    virtual int Orientation() const { return 1; }
    // False when every pixel is known to be opaque.
    virtual bool HasAlpha() const = 0;
    // False when no pixel can be partly transparent (alpha only ever 0 or 255).
    virtual bool HasTranslucency() const { return HasAlpha(); }
    // True for pictures drawn from records, which decode sharp at any size, larger than the
    // stored one included.
    virtual bool Scalable() const { return false; }
    // Decodes the whole picture in its stored orientation, at the smallest scale the codec
    // offers whose size still covers minWidth by minHeight with the margin its scaling needs
    // to stay free of aliasing (codecs without scaling decode at full size). The result is in sRGB; `out` is set only when the decode succeeds.
    virtual Status Decode(int minWidth, int minHeight, Raster& out) = 0;
    // Whether DecodeRows hands the rows on as they decode, without holding the picture.
    virtual bool DecodesRows() const { return false; }
    // Decode's pixels handed to `sink` row by row; on a failure the sink may have had some.
    virtual Status DecodeRows(int /*minWidth*/, int /*minHeight*/, RowSink& /*sink*/) {
        return NotImplemented;
    }

protected:
    Decoder(std::shared_ptr<const FileBytes> bytes, int storedWidth, int storedHeight)
        : file(std::move(bytes)), width(storedWidth), height(storedHeight) {}

    const std::shared_ptr<const FileBytes> file;
    const int width;
    const int height;
};

// Each codec's entry point: UnknownImageFormat when the bytes are not of its format (told
// by their magic bytes, never by the file name), another failure status when the header is
// damaged or too large, Ok with `out` set otherwise.
using DecoderOpener = Status (*)(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out);
Status OpenJpeg(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out);
Status OpenPng(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out);
Status OpenGif(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out);
Status OpenWebp(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out);
Status OpenBmp(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out);
Status OpenEmf(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out);
Status OpenWmf(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out);
Status OpenHeif(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out);
Status OpenTiff(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out);
Status OpenJxl(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out);
// Also takes TIFF-structured files, which the TIFF codec hands on when they come from a camera.
Status OpenRaw(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out);

// Each codec's signature test on the first bytes of a file (at most kSignatureBytes of
// them, fewer when the file is shorter); its opener applies the same test.
constexpr size_t kSignatureBytes = 64;
using SignatureTest = bool (*)(const uint8_t* bytes, size_t size);
bool IsJpeg(const uint8_t* bytes, size_t size);
bool IsPng(const uint8_t* bytes, size_t size);
bool IsGif(const uint8_t* bytes, size_t size);
bool IsWebp(const uint8_t* bytes, size_t size);
bool IsBmp(const uint8_t* bytes, size_t size);
bool IsEmf(const uint8_t* bytes, size_t size);
bool IsWmf(const uint8_t* bytes, size_t size);
bool IsHeif(const uint8_t* bytes, size_t size);
bool IsTiff(const uint8_t* bytes, size_t size);
bool IsJxl(const uint8_t* bytes, size_t size);
// The raw formats that are not TIFF-structured (CR3, RAF, ORF, RW2).
bool IsRaw(const uint8_t* bytes, size_t size);

struct Format {
    SignatureTest recognises;
    DecoderOpener open;
    // Its decoder reads the file's data as it decodes (FileBytes::ReadAt), so that only the
    // first bytes of a large file are held.
    bool readsAsDecoded = false;
};

// The format whose signature the first bytes hold, or null for none.
const Format* FormatOf(const uint8_t* bytes, size_t size);

// Opens the bytes with the codec that their signature names; UnknownImageFormat when none does.
Status OpenPicture(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out);

// Converts an RGB or RGBA raster from the colour space of an embedded ICC profile to sRGB;
// a profile that cannot be used leaves the raster as it is.
void ConvertToSrgb(const uint8_t* profile, size_t size, Raster& raster);
// The same from a profile already opened with lcms2 (a cmsHPROFILE), which stays the caller's.
void ConvertToSrgb(void* profile, Raster& raster);

// OutOfMemory when width by height pixels exceed kMaxDecodedPixels (or either is not
// positive: InvalidParameter), Ok otherwise.
Status CheckDecodedSize(int64_t width, int64_t height);

// A raster of that size with every byte zero, or OutOfMemory when its pixels cannot be had.
Status NewRaster(int width, int height, int channels, Raster& out);

// Paints `count` pixels of `channels` channels from `pixel` on in what a picture shows where
// its data ended early: a neutral grey, opaque (what other tools show there too).
void PaintMissing(uint8_t* pixel, size_t count, int channels);
// Whether a picture of which `decoded` rows out of `rows` came from its data, each of
// `rowBytes` bytes, is one: not when its data fills less than an eighth of it and the grey
// would take more than 64 MiB, since its size is then a claim the data cannot back.
bool BacksItsSize(uint64_t decoded, uint64_t rows, uint64_t rowBytes);
// The rows of the raster from `row` to its end, painted as missing; false, and nothing
// painted, when the raster fails BacksItsSize.
[[nodiscard]] bool PaintMissingRows(Raster& raster, int row);
// Divides alpha that a codec multiplied into the colours of an RGBA raster back out.
void Unpremultiply(Raster& raster);

}  // namespace imaging

// Camera raw files through libraw: the camera's own preview when it covers the wanted size,
// otherwise the sensor's data developed at half size (each 2 x 2 block of the colour filter
// one pixel, without demosaicing), and at full size only when half is too small.
#include <libraw/libraw.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "worker/imaging/Codec.h"

namespace imaging {
namespace {

// libraw's bytes for the raw data (2 a photosite) and the developed picture (8 a pixel).
constexpr uint64_t kRawBytes = 2, kDevelopedBytes = 8;

struct ProcessedFree {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};
using Processed = std::unique_ptr<libraw_processed_image_t, ProcessedFree>;

// libraw reports data it could not read (past the file's end, a damaged stretch) here instead
// of on standard error: `flag`, when given, is set.
void OnDataError(void* flag, const char*, int) {
    if (flag) *static_cast<bool*>(flag) = true;
}

// libraw over the file's bytes, told to develop colours as they were exposed (the camera's
// white balance, no brightening) into sRGB, in the sensor's orientation.
std::unique_ptr<LibRaw> OpenRawData(const FileBytes& file, Status& status) {
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    libraw_output_params_t& params = raw->imgdata.params;
    params.max_raw_memory_mb = unsigned(kJobMemoryBudget >> 20);
    params.use_camera_wb = 1;
    params.output_color = 1;
    params.output_bps = 8;
    params.no_auto_bright = 1;
    params.gamm[0] = 1 / 2.4;
    params.gamm[1] = 12.92;
    params.user_flip = 0;
    raw->set_dataerror_handler(OnDataError, nullptr);
    const int error = raw->open_buffer(const_cast<uint8_t*>(file.data), file.size);
    status = error == LIBRAW_SUCCESS          ? Ok
        : error == LIBRAW_FILE_UNSUPPORTED    ? UnknownImageFormat
        : error == LIBRAW_UNSUFFICIENT_MEMORY ? OutOfMemory
                                              : GenericError;
    return status == Ok ? std::move(raw) : nullptr;
}

// The raw file's turn (libraw's flip) as an EXIF orientation.
int OrientationOfFlip(int flip) {
    switch (flip) {
    case 3:
        return 3;
    case 5:
        return 8;
    case 6:
        return 6;
    default:
        return 1;
    }
}

bool SameShape(int64_t w, int64_t h, int64_t pictureWidth, int64_t pictureHeight) {
    return std::abs(w * pictureHeight - h * pictureWidth) <= std::max(pictureWidth, pictureHeight) * 2;
}

Status CopyProcessed(const libraw_processed_image_t& image, Raster& out) {
    if (image.type != LIBRAW_IMAGE_BITMAP || image.bits != 8 || (image.colors != 3 && image.colors != 1))
        return GenericError;
    Raster raster;
    if (Status s = NewRaster(image.width, image.height, 3, raster); s != Ok) return s;
    const size_t pixels = size_t(image.width) * image.height;
    if (image.data_size < pixels * image.colors) return GenericError;
    if (image.colors == 3) {
        std::memcpy(raster.pixels.data(), image.data, pixels * 3);
    } else {
        for (size_t i = 0; i < pixels; ++i) std::fill_n(raster.pixels.data() + i * 3, 3, image.data[i]);
    }
    out = std::move(raster);
    return Ok;
}

class RawDecoder final : public Decoder {
public:
    RawDecoder(std::shared_ptr<const FileBytes> file, int w, int h, int orientation, uint64_t photosites)
        : Decoder(std::move(file), w, h), orientation(orientation), photosites(photosites) {}

    bool HasAlpha() const override { return false; }
    int Orientation() const override { return orientation; }

    Status Decode(int minWidth, int minHeight, Raster& out) override {
        try {
            Status status = Ok;
            std::unique_ptr<LibRaw> raw = OpenRawData(*file, status);
            if (!raw) return status;
            if (DecodePreview(*raw, minWidth, minHeight, out) == Ok) return Ok;
            status = Develop(*raw, minWidth, minHeight, out);
            if (status == Ok) return Ok;
            // libraw reads the sensor's data whole or not at all: when it fails (cut short or
            // damaged), the camera's preview at whatever size it has is what the file still shows.
            Status reopened = Ok;
            raw = OpenRawData(*file, reopened);
            if (raw && DecodePreview(*raw, 0, 0, out) == Ok) return Ok;
            return status;
        } catch (const std::bad_alloc&) {
            return OutOfMemory;
        }
    }

private:
    Status DecodePreview(LibRaw& raw, int minWidth, int minHeight, Raster& out) const {
        if (raw.unpack_thumb() != LIBRAW_SUCCESS) return GenericError;
        // libraw reads a preview a little past the end of a file cut short: those bytes are
        // not the picture's.
        const libraw_internal_data_t& internal = *raw.get_internal_data_pointer();
        const uint64_t at = uint64_t(std::max<INT64>(internal.internal_data.toffset, 0));
        const uint64_t length = raw.imgdata.thumbnail.tlength;
        // Without a preview of its own, libraw may offer the sensor's data as one.
        const uint64_t data = uint64_t(std::max<INT64>(internal.unpacker_data.data_offset, 0));
        if (at <= data && data < at + length) return GenericError;
        const uint64_t missing = length - std::min(length, file->size > at ? file->size - at : 0);
        int error = 0;
        Processed preview(raw.dcraw_make_mem_thumb(&error));
        if (!preview || length == 0 || missing >= preview->data_size) return GenericError;
        if (preview->type == LIBRAW_IMAGE_BITMAP) {
            if (preview->width < minWidth || preview->height < minHeight ||
                !SameShape(preview->width, preview->height, width, height))
                return GenericError;
            Raster raster;
            if (Status s = CopyProcessed(*preview, raster); s != Ok) return s;
            if (!PaintMissingRows(raster, int(uint64_t(raster.height) * (length - missing) / length)))
                return GenericError;
            out = std::move(raster);
            return Ok;
        }
        if (preview->type != LIBRAW_IMAGE_JPEG) return GenericError;
        std::unique_ptr<Decoder> jpeg;
        auto bytes = std::make_shared<FileBytes>(
            HeldBytes(preview->data, preview->data + (preview->data_size - missing)));
        preview.reset();
        if (OpenJpeg(std::move(bytes), jpeg) != Ok) return GenericError;
        if (jpeg->Width() < minWidth || jpeg->Height() < minHeight ||
            !SameShape(jpeg->Width(), jpeg->Height(), width, height))
            return GenericError;
        return jpeg->Decode(minWidth, minHeight, out);
    }

    // Half size unless that is too small and the full development fits in the budget.
    Status Develop(LibRaw& raw, int minWidth, int minHeight, Raster& out) const {
        const bool halfCovers = width / 2 >= minWidth && height / 2 >= minHeight;
        const bool fullFits = photosites * (kRawBytes + kDevelopedBytes) <= RemainingMemory();
        raw.imgdata.params.half_size = halfCovers || !fullFits ? 1 : 0;
        // Data libraw could not read it fills in with zeros: that is no picture.
        bool damaged = false;
        raw.set_dataerror_handler(OnDataError, &damaged);
        if (raw.unpack() != LIBRAW_SUCCESS || raw.dcraw_process() != LIBRAW_SUCCESS || damaged)
            return GenericError;
        int error = 0;
        Processed image(raw.dcraw_make_mem_image(&error));
        if (!image) return error == LIBRAW_UNSUFFICIENT_MEMORY ? OutOfMemory : GenericError;
        return CopyProcessed(*image, out);
    }

    int orientation;
    uint64_t photosites;
};

}  // namespace

// Loaded by name (LoadedCodecs.cpp).
extern "C" Status pictavo_open_raw(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    if (!file) return InvalidParameter;
    // TIFF-based raw files (DNG, NEF, CR2, ARW, PEF, SRW ...) come here from the TIFF codec.
    if (!IsRaw(file->data, file->size) && !IsTiff(file->data, file->size)) return UnknownImageFormat;
    try {
        Status status = Ok;
        const std::unique_ptr<LibRaw> raw = OpenRawData(*file, status);
        if (!raw) return status;
        const libraw_image_sizes_t& sizes = raw->imgdata.sizes;
        if (Status s = CheckDecodedSize(sizes.raw_width, sizes.raw_height); s != Ok) return s;
        if (Status s = CheckDecodedSize(sizes.width, sizes.height); s != Ok) return s;
        out = std::make_unique<RawDecoder>(std::move(file), sizes.width, sizes.height,
                                           OrientationOfFlip(sizes.flip),
                                           uint64_t(sizes.raw_width) * sizes.raw_height);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    return Ok;
}

}  // namespace imaging

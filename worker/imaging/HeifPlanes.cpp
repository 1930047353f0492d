#include "worker/imaging/HeifPlanes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <new>

#include "worker/imaging/Shrink.h"

namespace imaging {
namespace {

std::atomic<PlaneRequest*> currentRequest{nullptr};

struct ImageRelease {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
using OwnedImage = std::unique_ptr<heif_image, ImageRelease>;

constexpr int kFractionBits = 16;

// YCbCr to 8-bit RGB in integers: each channel is a row of coefficients (16 fraction bits)
// applied to the 8-bit samples less their offsets.
struct Conversion {
    int32_t rows[3][3];
    int32_t offsets[3];

    // Interleaved Y, Cb, Cr samples into three planes' rows.
    void ApplyToRow(const uint8_t* ycc, int count, uint8_t* r, uint8_t* g, uint8_t* b) const {
        constexpr int32_t half = 1 << (kFractionBits - 1);
        for (int x = 0; x < count; ++x, ycc += 3) {
            const int32_t y = ycc[0] - offsets[0], cb = ycc[1] - offsets[1], cr = ycc[2] - offsets[2];
            r[x] = uint8_t(std::clamp(
                (rows[0][0] * y + rows[0][1] * cb + rows[0][2] * cr + half) >> kFractionBits, 0, 255));
            g[x] = uint8_t(std::clamp(
                (rows[1][0] * y + rows[1][1] * cb + rows[1][2] * cr + half) >> kFractionBits, 0, 255));
            b[x] = uint8_t(std::clamp(
                (rows[2][0] * y + rows[2][1] * cb + rows[2][2] * cr + half) >> kFractionBits, 0, 255));
        }
    }
};

// The luma weights of a matrix's code; the unknown ones get BT.601's, as libheif gives them.
void LumaWeights(int matrix, double& kr, double& kb) {
    switch (matrix) {
    case 1:
        kr = 0.2126, kb = 0.0722;
        break;
    case 4:
        kr = 0.30, kb = 0.11;
        break;
    case 7:
        kr = 0.212, kb = 0.087;
        break;
    case 9:
    case 10:
        kr = 0.2627, kb = 0.0593;
        break;
    default:
        kr = 0.299, kb = 0.114;
    }
}

// The conversion for the matrix and range, or false for the matrices libheif treats in ways
// of its own (YCgCo, and those worked out from the primaries), which are left to it.
bool ConversionFor(int matrix, bool fullRange, bool monochrome, Conversion& conversion) {
    if (!monochrome && (matrix == 8 || matrix == 12 || matrix == 13)) return false;
    double rows[3][3] = {};
    double lumaScale = fullRange ? 1.0 : 255.0 / 219.0, chromaScale = fullRange ? 1.0 : 255.0 / 224.0;
    int32_t lumaOffset = fullRange ? 0 : 16, chromaOffset = 128;
    if (monochrome) {
        // Grey is its luma as it stands, whatever the range says.
        lumaScale = 1.0, lumaOffset = 0;
        for (auto& row : rows) row[0] = 1.0;
    } else if (matrix == 0) {
        // Identity: the planes hold G, B and R.
        chromaScale = lumaScale, chromaOffset = lumaOffset;
        rows[0][2] = rows[1][0] = rows[2][1] = 1.0;
    } else {
        double kr = 0, kb = 0;
        LumaWeights(matrix, kr, kb);
        const double kg = 1 - kr - kb;
        for (auto& row : rows) row[0] = 1.0;
        rows[0][2] = 2 * (1 - kr);
        rows[1][1] = -2 * kb * (1 - kb) / kg;
        rows[1][2] = -2 * kr * (1 - kr) / kg;
        rows[2][1] = 2 * (1 - kb);
    }
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 3; ++i)
            conversion.rows[c][i] =
                int32_t(std::lround(rows[c][i] * (i == 0 ? lumaScale : chromaScale) * (1 << kFractionBits)));
    conversion.offsets[0] = lumaOffset;
    conversion.offsets[1] = conversion.offsets[2] = chromaOffset;
    return true;
}

int ChromaShiftX(heif_chroma chroma) { return chroma == heif_chroma_420 || chroma == heif_chroma_422; }
int ChromaShiftY(heif_chroma chroma) { return chroma == heif_chroma_420; }

// Row y of the planes as interleaved 8-bit Y, Cb, Cr, the chroma repeated where it is subsampled.
void FillRow(const DecodedPlanes& p, int y, uint8_t* row) {
    const bool mono = p.chroma == heif_chroma_monochrome;
    const int sx = ChromaShiftX(p.chroma), cy = y >> ChromaShiftY(p.chroma);
    if (p.bitDepth == 8) {
        const uint8_t* luma = p.plane[0] + p.stride[0] * y;
        const uint8_t* cb = mono ? nullptr : p.plane[1] + p.stride[1] * cy;
        const uint8_t* cr = mono ? nullptr : p.plane[2] + p.stride[2] * cy;
        for (int x = 0; x < p.width; ++x, row += 3) {
            row[0] = luma[x];
            row[1] = mono ? 128 : cb[x >> sx];
            row[2] = mono ? 128 : cr[x >> sx];
        }
        return;
    }
    auto sample = [&](int plane, int py, int x) {
        return To8Bits(reinterpret_cast<const uint16_t*>(p.plane[plane] + p.stride[plane] * py)[x],
                       p.bitDepth);
    };
    for (int x = 0; x < p.width; ++x, row += 3) {
        row[0] = sample(0, y, x);
        row[1] = mono ? 128 : sample(1, cy, x >> sx);
        row[2] = mono ? 128 : sample(2, cy, x >> sx);
    }
}

// libheif takes a picture in the bit depth its file names.
heif_error NewRgbImage(int width, int height, int bitDepth, heif_image** out) {
    heif_image* image = nullptr;
    heif_error error = heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_444, &image);
    if (error.code != heif_error_Ok) return error;
    OwnedImage owned(image);
    for (heif_channel channel : {heif_channel_R, heif_channel_G, heif_channel_B})
        if (error = heif_image_add_plane(image, channel, width, height, bitDepth);
            error.code != heif_error_Ok)
            return error;
    *out = owned.release();
    return kDecoderOk;
}

// The R, G and B planes of an image NewRgbImage made, written a row at a time from 8-bit values,
// which samples of more bits hold in their top bits (To8Bits gives them back).
class RgbPlanes {
public:
    // Throws std::bad_alloc when its row cannot be had.
    RgbPlanes(heif_image* image, int bitDepth) : bitDepth(bitDepth) {
        const heif_channel channels[3] = {heif_channel_R, heif_channel_G, heif_channel_B};
        for (int c = 0; c < 3; ++c) plane[c] = heif_image_get_plane(image, channels[c], &stride[c]);
        if (bitDepth > 8) narrow.resize(size_t(heif_image_get_width(image, heif_channel_R)) * 3);
    }
    void PutRow(int y, const Conversion& conversion, const uint8_t* ycc, int count) {
        uint8_t* rows[3];
        for (int c = 0; c < 3; ++c)
            rows[c] = bitDepth > 8 ? narrow.data() + size_t(count) * c : plane[c] + size_t(stride[c]) * y;
        conversion.ApplyToRow(ycc, count, rows[0], rows[1], rows[2]);
        if (bitDepth == 8) return;
        for (int c = 0; c < 3; ++c) {
            auto* wide = reinterpret_cast<uint16_t*>(plane[c] + size_t(stride[c]) * y);
            for (int x = 0; x < count; ++x) wide[x] = uint16_t(rows[c][x] << (bitDepth - 8));
        }
    }

private:
    int bitDepth;
    uint8_t* plane[3];
    int stride[3];
    HeldBytes narrow;
};

heif_error FullSize(const DecodedPlanes& p, const Conversion& conversion, heif_image** out) {
    heif_image* image = nullptr;
    if (heif_error error = NewRgbImage(p.width, p.height, 8, &image); error.code != heif_error_Ok)
        return error;
    OwnedImage owned(image);
    try {
        RgbPlanes rgb(image, 8);
        HeldBytes row(size_t(p.width) * 3);
        for (int y = 0; y < p.height; ++y) {
            FillRow(p, y, row.data());
            rgb.PutRow(y, conversion, row.data(), p.width);
        }
    } catch (const std::bad_alloc&) {
        return kDecoderNoMemory;
    }
    *out = owned.release();
    return kDecoderOk;
}

heif_error Shrunk(const DecodedPlanes& p, ShrinkFactors factors, const Conversion& conversion,
                  heif_image** out) {
    Raster small;
    heif_image* image = nullptr;
    try {
        if (NewShrunkRaster(p.width, p.height, 3, factors, small) != Ok) return kDecoderNoMemory;
        Shrinker shrinker(factors, p.width, small);
        for (int y = 0; y < p.height; ++y) {
            FillRow(p, y, shrinker.Row());
            shrinker.AddRow();
        }
        shrinker.Finish();
        if (heif_error error = NewRgbImage(small.width, small.height, p.bitDepth, &image);
            error.code != heif_error_Ok)
            return error;
        OwnedImage owned(image);
        RgbPlanes rgb(image, p.bitDepth);
        for (int y = 0; y < small.height; ++y)
            rgb.PutRow(y, conversion, small.pixels.data() + size_t(y) * small.width * 3, small.width);
        *out = owned.release();
    } catch (const std::bad_alloc&) {
        return kDecoderNoMemory;
    }
    return kDecoderOk;
}

// The planes for libheif to convert, with the stream's colour description, as its own decoders give them.
heif_error AsTheyAre(const DecodedPlanes& p, heif_image** out) {
    const bool mono = p.chroma == heif_chroma_monochrome;
    heif_image* image = nullptr;
    heif_error error = heif_image_create(
        p.width, p.height, mono ? heif_colorspace_monochrome : heif_colorspace_YCbCr, p.chroma, &image);
    if (error.code != heif_error_Ok) return error;
    OwnedImage owned(image);
    const heif_channel channels[3] = {heif_channel_Y, heif_channel_Cb, heif_channel_Cr};
    const int sampleBytes = p.bitDepth > 8 ? 2 : 1;
    for (int c = 0; c < (mono ? 1 : 3); ++c) {
        const int w = c == 0 ? p.width : (p.width + ChromaShiftX(p.chroma)) >> ChromaShiftX(p.chroma);
        const int h = c == 0 ? p.height : (p.height + ChromaShiftY(p.chroma)) >> ChromaShiftY(p.chroma);
        if (error = heif_image_add_plane(image, channels[c], w, h, p.bitDepth); error.code != heif_error_Ok)
            return error;
        int stride = 0;
        uint8_t* target = heif_image_get_plane(image, channels[c], &stride);
        for (int y = 0; y < h; ++y)
            std::copy_n(p.plane[c] + p.stride[c] * y, size_t(w) * sampleBytes, target + size_t(stride) * y);
    }
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    if (nclx) {
        // Codes libheif does not know are left at its defaults, as its own decoders leave them.
        heif_nclx_color_profile_set_color_primaries(nclx, uint16_t(p.primaries));
        heif_nclx_color_profile_set_transfer_characteristics(nclx, uint16_t(p.transfer));
        heif_nclx_color_profile_set_matrix_coefficients(nclx, uint16_t(p.matrix));
        nclx->full_range_flag = p.fullRange;
        heif_image_set_nclx_color_profile(image, nclx);
        heif_nclx_color_profile_free(nclx);
    }
    *out = owned.release();
    return kDecoderOk;
}

}  // namespace

const heif_error kDecoderOk{heif_error_Ok, heif_suberror_Unspecified, "Success"};
const heif_error kDecoderNoMemory{heif_error_Memory_allocation_error, heif_suberror_Unspecified, "no memory"};

heif_error DecoderError(heif_suberror_code subcode) {
    return {heif_error_Decoder_plugin_error, subcode, "the picture's data does not decode"};
}

PlaneRequestScope::PlaneRequestScope(PlaneRequest& request) { currentRequest.store(&request); }
PlaneRequestScope::~PlaneRequestScope() { currentRequest.store(nullptr); }

unsigned FramePixelLimit() {
    const PlaneRequest* request = currentRequest.load();
    if (!request) return unsigned(kMaxDecodedPixels);
    return unsigned(std::clamp<uint64_t>(uint64_t(request->codedWidth) * uint64_t(request->codedHeight), 1,
                                         kMaxDecodedPixels));
}

bool CutShort(const uint8_t* data, size_t size, size_t zeros) {
    const PlaneRequest* request = currentRequest.load();
    return request && request->cut && size >= zeros &&
        std::all_of(data + size - zeros, data + size, [](uint8_t b) { return b == 0; });
}

heif_error MissingHeifImage(heif_image** out) {
    PlaneRequest* request = currentRequest.load();
    if (!request || !request->convert || request->decodedPictures == 0)
        return DecoderError(heif_suberror_End_of_data);
    heif_image* image = nullptr;
    const int depth = request->lastBitDepth;
    if (heif_error error = NewRgbImage(request->lastWidth, request->lastHeight, depth, &image);
        error.code != heif_error_Ok)
        return error;
    for (heif_channel channel : {heif_channel_R, heif_channel_G, heif_channel_B}) {
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, channel, &stride);
        for (int y = 0; y < request->lastHeight; ++y) {
            uint8_t* row = plane + size_t(stride) * y;
            if (depth == 8)
                std::fill_n(row, request->lastWidth, uint8_t{128});
            else
                std::fill_n(reinterpret_cast<uint16_t*>(row), request->lastWidth,
                            uint16_t(128 << (depth - 8)));
        }
    }
    ++request->missingPictures;
    *out = image;
    return kDecoderOk;
}

bool FitsCodedSize(int width, int height) {
    const PlaneRequest* request = currentRequest.load();
    if (!request) return uint64_t(width) * uint64_t(height) <= kMaxDecodedPixels;
    return width <= request->codedWidth + kCodedBlock && height <= request->codedHeight + kCodedBlock;
}

heif_error MakeHeifImage(const DecodedPlanes& planes, heif_image** out) {
    PlaneRequest* request = currentRequest.load();
    if (request && request->cut) {
        ++request->decodedPictures;
        request->lastWidth = planes.width;
        request->lastHeight = planes.height;
        request->lastBitDepth = planes.bitDepth;
    }
    // Only a picture decoded whole is the item the colour box describes; a grid's tiles keep their stream's.
    const bool whole =
        request && planes.width == request->codedWidth && planes.height == request->codedHeight;
    const int matrix = whole && request->nclx ? request->nclx->matrix_coefficients : planes.matrix;
    const bool fullRange = whole && request->nclx ? request->nclx->full_range_flag != 0 : planes.fullRange;
    Conversion conversion;
    if (request && request->convert &&
        ConversionFor(matrix, fullRange, planes.chroma == heif_chroma_monochrome, conversion)) {
        if (whole && request->mayShrink && request->minWidth > 0 && request->minHeight > 0) {
            const ShrinkFactors factors =
                ShrinkFactorsTo(planes.width, planes.height, request->minWidth, request->minHeight);
            if (factors.Any()) {
                request->madeWidth = ShrunkSide(planes.width, factors.across);
                request->madeHeight = ShrunkSide(planes.height, factors.down);
                return Shrunk(planes, factors, conversion, out);
            }
        }
        if (planes.bitDepth == 8) return FullSize(planes, conversion, out);
    }
    return AsTheyAre(planes, out);
}

}  // namespace imaging

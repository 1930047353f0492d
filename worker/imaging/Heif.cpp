// HEIC/HEIF and AVIF through libheif (HEVC and AV1 alike): the primary picture, or its
// thumbnail when that covers the wanted size. The container's rotation and mirroring are
// applied by libheif; an EXIF orientation beside them is ignored, since phones write both
// and the two together would turn the picture twice.
#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "worker/imaging/ByteOrder.h"
#include "worker/imaging/Codec.h"
#include "worker/imaging/HeifItems.h"
#include "worker/imaging/HeifPlanes.h"
#include "worker/imaging/Lcms.h"
#include "worker/imaging/Shrink.h"

namespace imaging {
namespace {

// Larger sides are refused by libheif before it allocates; the pixel count is ours to check.
constexpr int kMaxSide = 65535;

struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleRelease {
    void operator()(const heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageRelease {
    void operator()(const heif_image* i) const { heif_image_release(i); }
};
struct NclxFree {
    void operator()(heif_color_profile_nclx* n) const { heif_nclx_color_profile_free(n); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<const heif_image_handle, HandleRelease>;
using HeifImage = std::unique_ptr<const heif_image, ImageRelease>;

bool Failed(const heif_error& error) { return error.code != heif_error_Ok; }

Status StatusOf(const heif_error& error) {
    if (error.code == heif_error_Memory_allocation_error ||
        error.subcode == heif_suberror_Security_limit_exceeded)
        return OutOfMemory;
    if (error.code == heif_error_Unsupported_feature || error.code == heif_error_Unsupported_filetype ||
        error.code == heif_error_Decoder_plugin_error)
        return NotImplemented;
    return GenericError;
}

// The length a file's boxes claim when it was cut short amid its last box, the pictures' data
// ('mdat'), or 0 when it was not cut there.
uint64_t ClaimedLength(const uint8_t* data, size_t size) {
    for (uint64_t at = 0; size - at >= 8;) {
        uint64_t length = ReadBe32(data + at), header = 8;
        if (length == 1) {
            if (size - at < 16) return 0;
            length = uint64_t{ReadBe32(data + at + 8)} << 32 | ReadBe32(data + at + 12), header = 16;
        }
        if (length < header) return 0;  // 0 runs to the end of the file, which then claims nothing
        if (length > size - at) return std::memcmp(data + at + 4, "mdat", 4) == 0 ? at + length : 0;
        at += length;
    }
    return 0;
}

// The file's primary picture; the context lives as long as any handle of it. libheif refuses a
// file whose pictures' data is cut short, so such a file is read again padded with zeros to the
// length it claims (`padded`, which must outlive the context): the pictures whose data runs into
// the zeros are painted grey (HeifPlanes.h), one at a time, and those before the cut decode.
Status OpenPrimary(const FileBytes& file, std::shared_ptr<const HeldBytes>& padded, Context& context,
                   Handle& primary) {
    auto read = [&](const uint8_t* data, size_t size) {
        context.reset(heif_context_alloc());
        if (!context) return heif_error{heif_error_Memory_allocation_error, heif_suberror_Unspecified, ""};
        heif_context_set_maximum_image_size_limit(context.get(), kMaxSide);
        return heif_context_read_from_memory_without_copy(context.get(), data, size, nullptr);
    };
    heif_error error = padded ? read(padded->data(), padded->size()) : read(file.data, file.size);
    if (Failed(error) && error.subcode == heif_suberror_End_of_data && !padded) {
        const uint64_t claimed = ClaimedLength(file.data, file.size);
        // Zeros that the data present cannot back would only cost memory and time.
        if (claimed <= file.size || claimed > kMaxFileBytes || !BacksItsSize(file.size, claimed, 1))
            return StatusOf(error);
        try {
            auto bytes = std::make_shared<HeldBytes>(size_t(claimed));
            std::copy_n(file.data, file.size, bytes->begin());
            padded = std::move(bytes);
        } catch (const std::bad_alloc&) {
            return OutOfMemory;
        }
        error = read(padded->data(), padded->size());
    }
    if (Failed(error)) return StatusOf(error);
    if (padded) heif_context_set_max_decoding_threads(context.get(), 0);
    heif_image_handle* handle = nullptr;
    error = heif_context_get_primary_image_handle(context.get(), &handle);
    if (Failed(error)) return StatusOf(error);
    primary.reset(handle);
    return Ok;
}

// libheif allocates a grid's or overlay's picture at the size its descriptor names, so a size
// beyond its item's or what the job can hold (3 bytes a pixel, 6 above 8 bits) is refused first.
Status CheckDerivedPictures(const uint8_t* data, size_t size, int bits) {
    std::vector<DerivedPicture> pictures;
    if (!ReadDerivedPictures(data, size, pictures)) return GenericError;
    const uint64_t pixelBytes = bits > 8 ? 6 : 3;
    for (const DerivedPicture& p : pictures) {
        if (p.itemWidth && (p.width > p.itemWidth || p.height > p.itemHeight)) return GenericError;
        if (Status s = CheckDecodedSize(p.width, p.height); s != Ok) return s;
        if (uint64_t(p.width) * p.height * pixelBytes > kJobMemoryBudget) return OutOfMemory;
    }
    return Ok;
}

// The smallest thumbnail that covers the size, or none.
Handle CoveringThumbnail(const heif_image_handle* primary, int minWidth, int minHeight) {
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0) return nullptr;
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
    Handle best;
    for (heif_item_id id : ids) {
        heif_image_handle* thumb = nullptr;
        if (Failed(heif_image_handle_get_thumbnail(primary, id, &thumb))) continue;
        Handle candidate(thumb);
        const int w = heif_image_handle_get_width(thumb), h = heif_image_handle_get_height(thumb);
        // A thumbnail of another shape (cropped to a square, say) is no smaller copy of the picture.
        const int64_t pw = heif_image_handle_get_width(primary), ph = heif_image_handle_get_height(primary);
        if (std::abs(int64_t(w) * ph - int64_t(h) * pw) > std::max(pw, ph)) continue;
        if (w < minWidth || h < minHeight) continue;
        if (!best || w < heif_image_handle_get_width(best.get())) best = std::move(candidate);
    }
    return best;
}

// A profile for colours described by their primaries and tone curve (an "nclx" box), when
// they are not sRGB's own and the curve is one of the standard-range ones.
Profile ProfileOfNclx(const heif_color_profile_nclx& nclx) {
    if (nclx.color_primaries == heif_color_primaries_ITU_R_BT_709_5 ||
        nclx.color_primaries == heif_color_primaries_unspecified)
        return nullptr;
    cmsFloat64Number srgbCurve[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsFloat64Number bt709Curve[] = {1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081};
    cmsFloat64Number linear[] = {1.0};
    cmsFloat64Number* curve = nullptr;
    int type = 4;
    switch (nclx.transfer_characteristics) {
    case heif_transfer_characteristic_IEC_61966_2_1:
    case heif_transfer_characteristic_unspecified:
        curve = srgbCurve;
        break;
    case heif_transfer_characteristic_ITU_R_BT_709_5:
    case heif_transfer_characteristic_ITU_R_BT_601_6:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_10bit:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_12bit:
        curve = bt709Curve;
        break;
    case heif_transfer_characteristic_linear:
        curve = linear;
        type = 1;
        break;
    default:
        return nullptr;  // HDR curves need tone mapping, not a profile
    }
    std::unique_ptr<cmsToneCurve, decltype(&cmsFreeToneCurve)> tone(
        cmsBuildParametricToneCurve(nullptr, type, curve), cmsFreeToneCurve);
    if (!tone) return nullptr;
    const cmsCIExyY white{nclx.color_primary_white_x, nclx.color_primary_white_y, 1.0};
    const cmsCIExyYTRIPLE primaries{{nclx.color_primary_red_x, nclx.color_primary_red_y, 1.0},
                                    {nclx.color_primary_green_x, nclx.color_primary_green_y, 1.0},
                                    {nclx.color_primary_blue_x, nclx.color_primary_blue_y, 1.0}};
    cmsToneCurve* curves[3] = {tone.get(), tone.get(), tone.get()};
    return Profile(cmsCreateRGBProfile(&white, &primaries, curves));
}

void ConvertColours(const heif_image_handle* handle, Raster& raster) {
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_rICC || type == heif_color_profile_type_prof) {
        std::vector<uint8_t> icc(heif_image_handle_get_raw_color_profile_size(handle));
        if (!icc.empty() && !Failed(heif_image_handle_get_raw_color_profile(handle, icc.data())))
            ConvertToSrgb(icc.data(), icc.size(), raster);
        return;
    }
    heif_color_profile_nclx* nclx = nullptr;
    const bool read = !Failed(heif_image_handle_get_nclx_color_profile(handle, &nclx));
    const std::unique_ptr<heif_color_profile_nclx, NclxFree> owned(nclx);  // filled in part when it fails
    if (!read || !nclx) return;
    if (Profile profile = ProfileOfNclx(*nclx)) ConvertToSrgb(profile.get(), raster);
}

// The R, G, B (and alpha) planes of a decoded image, of 8 bits or more, as one 8-bit raster,
// averaged in blocks as it is made when it is still more than twice the size wanted: a grid's
// tiles come whole from libheif, which pastes them into one picture.
Status Interleave(const heif_image* image, int minWidth, int minHeight, Raster& raster) {
    const int width = heif_image_get_width(image, heif_channel_R);
    const int height = heif_image_get_height(image, heif_channel_R);
    if (CheckDecodedSize(width, height) != Ok) return GenericError;
    const bool alpha = heif_image_has_channel(image, heif_channel_Alpha);
    const heif_channel channels[4] = {heif_channel_R, heif_channel_G, heif_channel_B, heif_channel_Alpha};
    const int count = alpha ? 4 : 3;
    const uint8_t* planes[4] = {};
    int strides[4] = {}, depths[4] = {};
    for (int c = 0; c < count; ++c) {
        planes[c] = heif_image_get_plane_readonly(image, channels[c], &strides[c]);
        depths[c] = heif_image_get_bits_per_pixel_range(image, channels[c]);
        if (!planes[c] || heif_image_get_width(image, channels[c]) != width ||
            heif_image_get_height(image, channels[c]) != height || depths[c] < 1 || depths[c] > 16)
            return GenericError;
    }
    auto putRow = [&](int y, uint8_t* target) {
        for (int c = 0; c < count; ++c) {
            const uint8_t* row = planes[c] + size_t(strides[c]) * y;
            uint8_t* pixel = target + c;
            if (depths[c] <= 8) {
                for (int x = 0; x < width; ++x, pixel += count) *pixel = row[x];
            } else {
                const auto* wide = reinterpret_cast<const uint16_t*>(row);
                for (int x = 0; x < width; ++x, pixel += count) *pixel = To8Bits(wide[x], depths[c]);
            }
        }
    };
    // Alpha may still have to be divided out of the colours, which averaging would not keep.
    const ShrinkFactors factors = alpha || minWidth <= 0 || minHeight <= 0
        ? ShrinkFactors{}
        : ShrinkFactorsTo(width, height, minWidth, minHeight);
    if (!factors.Any()) {
        if (Status s = NewRaster(width, height, count, raster); s != Ok) return s;
        for (int y = 0; y < height; ++y) putRow(y, raster.pixels.data() + size_t(y) * width * count);
        return Ok;
    }
    if (Status s = NewShrunkRaster(width, height, count, factors, raster); s != Ok) return s;
    try {
        Shrinker shrinker(factors, width, raster);
        for (int y = 0; y < height; ++y) {
            putRow(y, shrinker.Row());
            shrinker.AddRow();
        }
        shrinker.Finish();
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    return Ok;
}

class HeifDecoder final : public Decoder {
public:
    HeifDecoder(std::shared_ptr<const FileBytes> file, std::shared_ptr<const HeldBytes> padded, int w, int h,
                bool alpha)
        : Decoder(std::move(file), w, h), padded(std::move(padded)), alpha(alpha) {}

    bool HasAlpha() const override { return alpha; }

    Status Decode(int minWidth, int minHeight, Raster& out) override {
        Context context;
        Handle primary;
        if (Status s = OpenPrimary(*file, padded, context, primary); s != Ok) return s;
        Handle thumbnail = CoveringThumbnail(primary.get(), minWidth, minHeight);
        const heif_image_handle* handle = thumbnail ? thumbnail.get() : primary.get();
        const int shownWidth = heif_image_handle_get_width(handle),
                  shownHeight = heif_image_handle_get_height(handle);
        if (Status s = CheckDecodedSize(shownWidth, shownHeight); s != Ok) return s;

        // The coded picture is turned after it is decoded, and cropped only when its sizes differ.
        PlaneRequest request;
        request.codedWidth = heif_image_handle_get_ispe_width(handle);
        request.codedHeight = heif_image_handle_get_ispe_height(handle);
        const bool turned = request.codedWidth == shownHeight && request.codedHeight == shownWidth;
        request.minWidth = turned ? minHeight : minWidth;
        request.minHeight = turned ? minWidth : minHeight;
        request.mayShrink =
            turned || (request.codedWidth == shownWidth && request.codedHeight == shownHeight);
        // libheif makes a grid's picture at the size its grid names before any tile decodes, and a
        // coded picture at the size of its blocks: neither may be larger than the item says.
        heif_context_set_maximum_image_size_limit(
            context.get(),
            std::max({request.codedWidth, request.codedHeight, shownWidth, shownHeight}) + kCodedBlock + 1);
        // libheif fills what it can of a box with codes it does not know and fails: the conversion
        // of such a picture is left to it, which knows the codes it read.
        heif_color_profile_nclx* nclx = nullptr;
        const bool nclxRead = !Failed(heif_image_handle_get_nclx_color_profile(handle, &nclx));
        const std::unique_ptr<heif_color_profile_nclx, NclxFree> ownedNclx(nclx);
        request.nclx = nclxRead ? nclx : nullptr;
        request.convert = !alpha &&
            (nclxRead || heif_image_handle_get_color_profile_type(handle) != heif_color_profile_type_nclx);
        request.cut = padded != nullptr;
        if (Status s = CheckDerivedPictures(padded ? padded->data() : file->data,
                                            padded ? padded->size() : file->size,
                                            heif_image_handle_get_luma_bits_per_pixel(handle));
            s != Ok)
            return s;

        heif_image* decoded = nullptr;
        heif_error error;
        {
            PlaneRequestScope scope(request);
            error = heif_decode_image(handle, &decoded, heif_colorspace_RGB, heif_chroma_444, nullptr);
        }
        if (Failed(error)) return StatusOf(error);
        const HeifImage image(decoded);
        // As for the other codecs, grey that a few pictures cannot back is no picture.
        const uint64_t pictures = uint64_t(request.decodedPictures) + uint64_t(request.missingPictures);
        if (request.missingPictures > 0 &&
            !BacksItsSize(uint64_t(request.decodedPictures), pictures,
                          uint64_t(request.lastWidth) * uint64_t(request.lastHeight) * 3))
            return GenericError;
        // libheif takes a stream of another size than its container names as it comes; such a
        // file is damaged, and its picture would not be the size the worker was told.
        const int gotWidth = heif_image_get_width(image.get(), heif_channel_R);
        const int gotHeight = heif_image_get_height(image.get(), heif_channel_R);
        const bool sized = request.madeWidth
            ? (gotWidth == request.madeWidth && gotHeight == request.madeHeight) ||
                (gotWidth == request.madeHeight && gotHeight == request.madeWidth)
            : gotWidth == shownWidth && gotHeight == shownHeight;
        if (!sized) return GenericError;
        Raster raster;
        if (Status s = Interleave(image.get(), minWidth, minHeight, raster); s != Ok) return s;
        if (alpha && heif_image_handle_is_premultiplied_alpha(handle)) Unpremultiply(raster);
        ConvertColours(primary.get(), raster);
        out = std::move(raster);
        return Ok;
    }

private:
    std::shared_ptr<const HeldBytes> padded;
    bool alpha;
};

}  // namespace

// Loaded by name (LoadedCodecs.cpp).
extern "C" Status pictavo_open_heif(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    if (!file) return InvalidParameter;
    if (!IsHeif(file->data, file->size)) return UnknownImageFormat;
    static const bool registered =
        (heif_register_decoder_plugin(&kAv1Decoder), heif_register_decoder_plugin(&kHevcDecoder), true);
    (void)registered;
    if (heif_check_filetype(file->data, int(std::min(file->size, kSignatureBytes))) ==
        heif_filetype_yes_unsupported)
        return NotImplemented;
    Context context;
    Handle primary;
    std::shared_ptr<const HeldBytes> padded;
    if (Status s = OpenPrimary(*file, padded, context, primary); s != Ok) return s;
    const int w = heif_image_handle_get_width(primary.get()), h = heif_image_handle_get_height(primary.get());
    if (Status s = CheckDecodedSize(w, h); s != Ok) return s;
    try {
        out = std::make_unique<HeifDecoder>(std::move(file), std::move(padded), w, h,
                                            heif_image_handle_has_alpha_channel(primary.get()) != 0);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    return Ok;
}

}  // namespace imaging

// HEVC pictures in HEIF (HEIC) through libde265, whose planes go to libheif by MakeHeifImage.
#include <libde265/de265.h>

#include <algorithm>
#include <new>

#include "platform/CpuCount.h"
#include "worker/imaging/ByteOrder.h"
#include "worker/imaging/Codec.h"
#include "worker/imaging/HeifPlanes.h"

namespace imaging {
namespace {

// As many threads as processors, at most eight: an HEVC picture's rows decode side by side, and
// the wizard converts one picture at a time.
int Threads() { return int(std::min<size_t>(platform::CpuCount(), 8)); }

struct HevcDecoder {
    de265_decoder_context* context = de265_new_decoder();
    bool cut = false;
    bool refused = false;  // a frame did not fit the job's budget
    // The budget its frames hold, given back with the decoder: libde265 swaps planes between its
    // pictures, so a release does not tell whose they were. An item's data makes one picture.
    size_t held = 0;
    ~HevcDecoder() {
        de265_free_decoder(context);
        GiveMemory(held);
    }
};

const char* Name() { return "libde265, planes shrunk before conversion"; }

int Supports(heif_compression_format format) { return format == heif_compression_HEVC ? 200 : 0; }

// About the bytes of libde265's frame: rows padded to its alignment, samples of one or two bytes.
size_t FrameBytes(const de265_image_spec& spec, int bitDepth) {
    const size_t align = size_t(std::max(spec.alignment, 1));
    auto row = [&](size_t samples) { return (samples + align - 1) / align * align; };
    const size_t width = size_t(spec.width), height = size_t(spec.height);
    size_t chroma = 0;
    if (spec.format == de265_image_format_YUV420P8)
        chroma = 2 * row((width + 1) / 2) * ((height + 1) / 2);
    else if (spec.format == de265_image_format_YUV422P8)
        chroma = 2 * row((width + 1) / 2) * height;
    else if (spec.format == de265_image_format_YUV444P8)
        chroma = 2 * row(width) * height;
    return (row(width) * height + chroma) * (bitDepth > 8 ? 2 : 1);
}

void ReleaseBuffer(de265_decoder_context* context, de265_image* image, void*) {
    de265_get_default_image_allocation_functions()->release_buffer(context, image, nullptr);
}

// libde265 allocates the picture its stream describes, whatever the container says: one larger
// than the item (by more than the blocks it is coded in) is refused before it is had, and its
// frames come from the job's budget, since a small file may claim a large picture.
int GetBuffer(de265_decoder_context* context, de265_image_spec* spec, de265_image* image, void* userdata) {
    if (!FitsCodedSize(spec->width, spec->height)) return 0;
    auto& decoder = *static_cast<HevcDecoder*>(userdata);
    const size_t bytes = FrameBytes(*spec, de265_get_bits_per_pixel(image, 0));
    if (!TakeMemory(bytes)) {
        decoder.refused = true;
        return 0;
    }
    decoder.held += bytes;
    return de265_get_default_image_allocation_functions()->get_buffer(context, spec, image, nullptr);
}

de265_image_allocation kAllocation{GetBuffer, ReleaseBuffer};

heif_error NewDecoder(void** out) {
    auto* decoder = new (std::nothrow) HevcDecoder;
    if (!decoder || !decoder->context) {
        delete decoder;
        return kDecoderNoMemory;
    }
    de265_set_image_allocation_functions(decoder->context, &kAllocation, decoder);
    de265_start_worker_threads(decoder->context, Threads());
    *out = decoder;
    return kDecoderOk;
}

void FreeDecoder(void* decoder) { delete static_cast<HevcDecoder*>(decoder); }

// libheif hands the parameter sets and the picture as NAL units, each after its length in 4 bytes.
heif_error PushData(void* raw, const void* data, size_t size) {
    auto* decoder = static_cast<HevcDecoder*>(raw);
    const auto* bytes = static_cast<const uint8_t*>(data);
    // No NAL unit holds three zeros in a row: its encoder escapes them.
    if (CutShort(bytes, size, 3)) decoder->cut = true;
    if (decoder->cut) return kDecoderOk;
    for (size_t at = 0; at < size;) {
        if (size - at < 4) return DecoderError(heif_suberror_End_of_data);
        const uint32_t length = ReadBe32(bytes + at);
        at += 4;
        if (length > size - at) return DecoderError(heif_suberror_End_of_data);
        if (de265_push_NAL(decoder->context, bytes + at, int(length), 0, nullptr) != DE265_OK)
            return kDecoderNoMemory;
        at += length;
    }
    return kDecoderOk;
}

heif_chroma ChromaOf(de265_chroma chroma) {
    switch (chroma) {
    case de265_chroma_mono:
        return heif_chroma_monochrome;
    case de265_chroma_420:
        return heif_chroma_420;
    case de265_chroma_422:
        return heif_chroma_422;
    default:
        return heif_chroma_444;
    }
}

heif_error ToHeifImage(const de265_image* image, heif_image** out) {
    DecodedPlanes planes;
    planes.width = de265_get_image_width(image, 0);
    planes.height = de265_get_image_height(image, 0);
    planes.bitDepth = de265_get_bits_per_pixel(image, 0);
    planes.chroma = ChromaOf(de265_get_chroma_format(image));
    for (int c = 0; c < (planes.chroma == heif_chroma_monochrome ? 1 : 3); ++c) {
        // libheif takes no planes of different depths either.
        if (de265_get_bits_per_pixel(image, c) != planes.bitDepth)
            return {heif_error_Unsupported_feature, heif_suberror_Unsupported_color_conversion,
                    "mixed depths"};
        int stride = 0;
        planes.plane[c] = de265_get_image_plane(image, c, &stride);
        planes.stride[c] = stride;
    }
    if (planes.width <= 0 || planes.height <= 0 || planes.bitDepth < 8 || planes.bitDepth > 16)
        return DecoderError(heif_suberror_Invalid_image_size);
    planes.primaries = de265_get_image_colour_primaries(image);
    planes.transfer = de265_get_image_transfer_characteristics(image);
    planes.matrix = de265_get_image_matrix_coefficients(image);
    planes.fullRange = de265_get_image_full_range_flag(image) != 0;
    return MakeHeifImage(planes, out);
}

// The last picture the data makes, as libheif's own decoder takes it.
heif_error DecodeImage(void* raw, heif_image** out) {
    auto& decoder = *static_cast<HevcDecoder*>(raw);
    if (decoder.cut) return MissingHeifImage(out);
    de265_decoder_context* context = decoder.context;
    de265_flush_data(context);
    *out = nullptr;
    heif_error error = DecoderError(heif_suberror_Unspecified);
    int more = 0;
    do {
        more = 0;
        if (de265_decode(context, &more) != DE265_OK) break;
        if (const de265_image* image = de265_get_next_picture(context)) {
            if (*out) heif_image_release(*out);
            *out = nullptr;
            error = ToHeifImage(image, out);
            de265_release_next_picture(context);
            if (error.code != heif_error_Ok) return error;
        }
    } while (more);
    if (decoder.refused) {
        if (*out) heif_image_release(*out);
        *out = nullptr;
        return kDecoderNoMemory;
    }
    return error;
}

}  // namespace

const heif_decoder_plugin kHevcDecoder{3,           Name,     nullptr,     nullptr, Supports,      NewDecoder,
                                       FreeDecoder, PushData, DecodeImage, nullptr, "pictavo-hevc"};

}  // namespace imaging

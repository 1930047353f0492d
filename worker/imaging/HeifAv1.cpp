// AV1 pictures in HEIF (AVIF) through dav1d, whose planes go to libheif by MakeHeifImage.
#include <dav1d/dav1d.h>

#include <cstdint>
#include <new>
#include <vector>

#include "worker/imaging/Codec.h"
#include "worker/imaging/HeifPlanes.h"

namespace imaging {
namespace {

struct Av1Decoder {
    Dav1dContext* context = nullptr;
    std::vector<uint8_t> data;
    bool refused = false;  // a frame did not fit the job's budget
    ~Av1Decoder() { dav1d_close(&context); }
};

// dav1d's frames come from the job's budget: a small file may claim a large picture. dav1d wants
// its planes aligned, whole blocks of 128 pixels a side, and padding past the end.
int AllocPicture(Dav1dPicture* picture, void* cookie) {
    const Dav1dPictureParameters& p = picture->p;
    const int wide = p.bpc > 8;
    const bool chroma = p.layout != DAV1D_PIXEL_LAYOUT_I400;
    const int acrossShift = p.layout == DAV1D_PIXEL_LAYOUT_I420 || p.layout == DAV1D_PIXEL_LAYOUT_I422;
    const int downShift = p.layout == DAV1D_PIXEL_LAYOUT_I420;
    const size_t width = (size_t(p.w) + 127) & ~size_t{127}, height = (size_t(p.h) + 127) & ~size_t{127};
    const size_t lumaStride = width << wide, chromaStride = chroma ? (width >> acrossShift) << wide : 0;
    const size_t lumaBytes = lumaStride * height, chromaBytes = chromaStride * (height >> downShift);
    auto* block =
        static_cast<uint8_t*>(BudgetMalloc(lumaBytes + 2 * chromaBytes + 2 * DAV1D_PICTURE_ALIGNMENT));
    if (!block) {
        static_cast<Av1Decoder*>(cookie)->refused = true;
        return DAV1D_ERR(ENOMEM);
    }
    uint8_t* luma = block + (-reinterpret_cast<uintptr_t>(block) & (DAV1D_PICTURE_ALIGNMENT - 1));
    picture->data[0] = luma;
    picture->data[1] = chroma ? luma + lumaBytes : nullptr;
    picture->data[2] = chroma ? luma + lumaBytes + chromaBytes : nullptr;
    picture->stride[0] = ptrdiff_t(lumaStride);
    picture->stride[1] = ptrdiff_t(chromaStride);
    picture->allocator_data = block;
    return 0;
}

void ReleasePicture(Dav1dPicture* picture, void*) { BudgetFree(picture->allocator_data); }

const char* Name() { return "dav1d, planes shrunk before conversion"; }

int Supports(heif_compression_format format) { return format == heif_compression_AV1 ? 200 : 0; }

heif_error NewDecoder(void** out) {
    Dav1dSettings settings;
    dav1d_default_settings(&settings);
    // One thread, as avifdec takes: a still picture gains little from more, and on a busy machine
    // waits for them (12 MP display copy, one run: 126 ms against 312 ms on eight).
    settings.n_threads = 1;
    settings.max_frame_delay = 1;
    settings.all_layers = 0;
    settings.frame_size_limit = FramePixelLimit();
    settings.logger.callback = nullptr;
    auto* decoder = new (std::nothrow) Av1Decoder;
    if (!decoder) return kDecoderNoMemory;
    settings.allocator = {decoder, AllocPicture, ReleasePicture};
    if (dav1d_open(&decoder->context, &settings) < 0) {
        delete decoder;
        return DecoderError(heif_suberror_Unspecified);
    }
    *out = decoder;
    return kDecoderOk;
}

void FreeDecoder(void* decoder) { delete static_cast<Av1Decoder*>(decoder); }

heif_error PushData(void* decoder, const void* data, size_t size) {
    auto& bytes = static_cast<Av1Decoder*>(decoder)->data;
    try {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(data),
                     static_cast<const uint8_t*>(data) + size);
    } catch (const std::bad_alloc&) {
        return kDecoderNoMemory;
    }
    return kDecoderOk;
}

// The one picture of the data, sent in as dav1d takes it and drained at the end.
int DecodePicture(Av1Decoder& decoder, Dav1dPicture& picture) {
    Dav1dData data{};
    if (decoder.data.empty() ||
        dav1d_data_wrap(
            &data, decoder.data.data(), decoder.data.size(), [](const uint8_t*, void*) {}, nullptr) < 0)
        return DAV1D_ERR(EINVAL);
    int result = 0;
    while (data.sz > 0) {
        result = dav1d_send_data(decoder.context, &data);
        if (result < 0 && result != DAV1D_ERR(EAGAIN)) break;
        result = dav1d_get_picture(decoder.context, &picture);
        if (result != DAV1D_ERR(EAGAIN)) break;
    }
    dav1d_data_unref(&data);
    if (result == DAV1D_ERR(EAGAIN)) result = dav1d_get_picture(decoder.context, &picture);
    return result;
}

heif_error DecodeImage(void* raw, heif_image** out) {
    Av1Decoder& decoder = *static_cast<Av1Decoder*>(raw);
    // AV1 data may end in a few zeros of its own, hardly ever in this many.
    if (CutShort(decoder.data.data(), decoder.data.size(), 16)) return MissingHeifImage(out);
    Dav1dPicture picture{};
    if (DecodePicture(decoder, picture) < 0)
        return decoder.refused ? kDecoderNoMemory : DecoderError(heif_suberror_Unspecified);
    DecodedPlanes planes;
    planes.width = picture.p.w;
    planes.height = picture.p.h;
    planes.bitDepth = picture.p.bpc;
    switch (picture.p.layout) {
    case DAV1D_PIXEL_LAYOUT_I400:
        planes.chroma = heif_chroma_monochrome;
        break;
    case DAV1D_PIXEL_LAYOUT_I420:
        planes.chroma = heif_chroma_420;
        break;
    case DAV1D_PIXEL_LAYOUT_I422:
        planes.chroma = heif_chroma_422;
        break;
    default:
        planes.chroma = heif_chroma_444;
    }
    for (int c = 0; c < 3; ++c) {
        planes.plane[c] = static_cast<const uint8_t*>(picture.data[c]);
        planes.stride[c] = picture.stride[c > 0];
    }
    planes.primaries = picture.seq_hdr->pri;
    planes.transfer = picture.seq_hdr->trc;
    planes.matrix = picture.seq_hdr->mtrx;
    planes.fullRange = picture.seq_hdr->color_range != 0;
    const heif_error error = MakeHeifImage(planes, out);
    dav1d_picture_unref(&picture);
    return error;
}

}  // namespace

const heif_decoder_plugin kAv1Decoder{3,           Name,     nullptr,     nullptr, Supports,     NewDecoder,
                                      FreeDecoder, PushData, DecodeImage, nullptr, "pictavo-av1"};

}  // namespace imaging

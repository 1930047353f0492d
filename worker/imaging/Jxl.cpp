// JPEG XL through libjxl, on its worker threads: the first frame, in the colour space it was
// coded in and then through lcms2 to sRGB. A file that is a JPEG recompressed losslessly is
// turned back into that JPEG and decoded at a reduced DCT scale, as JPEG files are.
#include <jxl/decode.h>
#include <jxl/encode.h>
#include <jxl/thread_parallel_runner.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "worker/imaging/Codec.h"

namespace imaging {
namespace {

// The reconstructed JPEG grows in steps of this much.
constexpr size_t kJpegChunk = size_t{1} << 20;
// What libjxl 0.7 takes from the system beside our raster while it decodes, measured with
// lossy (XYB) and lossless files of photographs and of one flat colour (the most): 5.5 and
// 13.6 bytes a pixel. It is held against the budget, since a file of a few hundred bytes can
// claim a flat picture of 100 MP.
constexpr uint64_t kLossyWorkingBytes = 6, kLosslessWorkingBytes = 14;

struct DecoderFree {
    void operator()(JxlDecoder* d) const { JxlDecoderDestroy(d); }
};
struct RunnerFree {
    void operator()(void* r) const { JxlThreadParallelRunnerDestroy(r); }
};

// One libjxl decoder over the file's bytes, with the events asked for. The input is left open,
// so that a file cut short asks for more (and can show what it holds) instead of failing.
class JxlReader {
public:
    // Threads only for the pixels: the header is read faster than they start.
    JxlReader(const FileBytes& file, int events, bool threads) : decoder(JxlDecoderCreate(nullptr)) {
        if (!decoder) return;
        if (threads)
            runner.reset(
                JxlThreadParallelRunnerCreate(nullptr, JxlThreadParallelRunnerDefaultNumWorkerThreads()));
        if (runner) JxlDecoderSetParallelRunner(decoder.get(), JxlThreadParallelRunner, runner.get());
        // The library turns the picture by its orientation, as for every other format.
        ok = JxlDecoderSetKeepOrientation(decoder.get(), JXL_TRUE) == JXL_DEC_SUCCESS &&
            JxlDecoderSetUnpremultiplyAlpha(decoder.get(), JXL_TRUE) == JXL_DEC_SUCCESS &&
            JxlDecoderSubscribeEvents(decoder.get(), events) == JXL_DEC_SUCCESS &&
            JxlDecoderSetInput(decoder.get(), file.data, file.size) == JXL_DEC_SUCCESS;
    }

    JxlDecoder* get() const { return ok ? decoder.get() : nullptr; }
    JxlDecoderStatus Next() { return JxlDecoderProcessInput(decoder.get()); }

private:
    std::unique_ptr<JxlDecoder, DecoderFree> decoder;
    std::unique_ptr<void, RunnerFree> runner;
    bool ok = false;
};

bool IsSrgb(const JxlColorEncoding& c) {
    const bool space = c.color_space == JXL_COLOR_SPACE_GRAY ||
        (c.color_space == JXL_COLOR_SPACE_RGB && c.primaries == JXL_PRIMARIES_SRGB);
    return space && c.white_point == JXL_WHITE_POINT_D65 && c.transfer_function == JXL_TRANSFER_FUNCTION_SRGB;
}

// The pixels' colours to sRGB, unless they already are.
void ConvertColours(JxlDecoder* decoder, Raster& raster) {
    JxlColorEncoding encoding;
    if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &encoding) ==
            JXL_DEC_SUCCESS &&
        IsSrgb(encoding))
        return;
    size_t size = 0;
    if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) !=
        JXL_DEC_SUCCESS)
        return;
    std::vector<uint8_t> icc(size);
    if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, icc.data(), size) ==
        JXL_DEC_SUCCESS)
        ConvertToSrgb(icc.data(), icc.size(), raster);
}

class JxlPictureDecoder final : public Decoder {
public:
    JxlPictureDecoder(std::shared_ptr<const FileBytes> file, const JxlBasicInfo& info)
        : Decoder(std::move(file), int(info.xsize), int(info.ysize)), alpha(info.alpha_bits > 0),
          grey(info.num_color_channels == 1), orientation(int(info.orientation)),
          workingBytes(uint64_t(info.xsize) * info.ysize *
                       (info.uses_original_profile ? kLosslessWorkingBytes : kLossyWorkingBytes)) {}

    bool HasAlpha() const override { return alpha; }
    int Orientation() const override { return orientation >= 1 && orientation <= 8 ? orientation : 1; }

    Status Decode(int minWidth, int minHeight, Raster& out) override {
        const HeldMemory libjxls(workingBytes);
        if (!libjxls.held()) return OutOfMemory;
        try {
            if (Status s = DecodeAsJpeg(minWidth, minHeight, out); s != UnknownImageFormat) return s;
            return DecodePixels(out);
        } catch (const std::bad_alloc&) {
            return OutOfMemory;
        }
    }

private:
    // UnknownImageFormat when the file holds no JPEG to reconstruct.
    Status DecodeAsJpeg(int minWidth, int minHeight, Raster& out) const {
        JxlReader reader(*file, JXL_DEC_JPEG_RECONSTRUCTION | JXL_DEC_FULL_IMAGE, false);
        if (!reader.get()) return GenericError;
        HeldBytes jpeg;
        for (;;) {
            switch (reader.Next()) {
            case JXL_DEC_JPEG_RECONSTRUCTION:
                jpeg.resize(kJpegChunk);
                if (JxlDecoderSetJPEGBuffer(reader.get(), jpeg.data(), jpeg.size()) != JXL_DEC_SUCCESS)
                    return GenericError;
                break;
            case JXL_DEC_JPEG_NEED_MORE_OUTPUT: {
                const size_t unused = JxlDecoderReleaseJPEGBuffer(reader.get());
                const size_t used = jpeg.size() - unused;
                if (jpeg.size() > RemainingMemory()) return OutOfMemory;
                jpeg.resize(jpeg.size() + kJpegChunk);
                if (JxlDecoderSetJPEGBuffer(reader.get(), jpeg.data() + used, jpeg.size() - used) !=
                    JXL_DEC_SUCCESS)
                    return GenericError;
                break;
            }
            case JXL_DEC_FULL_IMAGE:
            case JXL_DEC_SUCCESS: {
                if (jpeg.empty()) return UnknownImageFormat;
                jpeg.resize(jpeg.size() - JxlDecoderReleaseJPEGBuffer(reader.get()));
                std::unique_ptr<Decoder> decoder;
                if (Status s = OpenJpeg(std::make_shared<FileBytes>(std::move(jpeg)), decoder); s != Ok)
                    return s;
                return decoder->Decode(minWidth, minHeight, out);
            }
            case JXL_DEC_NEED_IMAGE_OUT_BUFFER:
                return UnknownImageFormat;  // pixels, not a JPEG, come next
            case JXL_DEC_NEED_MORE_INPUT:
                return UnknownImageFormat;  // cut short: the JPEG comes only whole, its pixels in part
            default:
                return GenericError;
            }
        }
    }

    Status DecodePixels(Raster& out) const {
        JxlReader reader(*file, JXL_DEC_COLOR_ENCODING | JXL_DEC_FRAME_PROGRESSION | JXL_DEC_FULL_IMAGE,
                         true);
        if (!reader.get()) return GenericError;
        Raster raster;
        if (Status s = NewRaster(width, height, alpha ? 4 : 3, raster); s != Ok) return s;
        const JxlPixelFormat format{uint32_t(raster.channels), JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
        bool wholeAtLowerResolution = false;
        for (;;) {
            switch (reader.Next()) {
            case JXL_DEC_COLOR_ENCODING: {
                // Pictures coded in the format's own colour space can come out as sRGB directly.
                JxlColorEncoding srgb;
                JxlColorEncodingSetToSRGB(&srgb, grey ? JXL_TRUE : JXL_FALSE);
                JxlDecoderSetPreferredColorProfile(reader.get(), &srgb);
                break;
            }
            case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
                size_t size = 0;
                if (JxlDecoderImageOutBufferSize(reader.get(), &format, &size) != JXL_DEC_SUCCESS ||
                    size != raster.pixels.size() ||
                    JxlDecoderSetImageOutBuffer(reader.get(), &format, raster.pixels.data(), size) !=
                        JXL_DEC_SUCCESS)
                    return GenericError;
                break;
            }
            case JXL_DEC_FRAME_PROGRESSION:
                wholeAtLowerResolution = true;  // every pixel of a first pass is there
                break;
            case JXL_DEC_NEED_MORE_INPUT:
                // Cut short: the whole picture as far as its passes reached. Without a whole pass
                // (a lossless file, whose groups libjxl 0.7 turns into pixels only once all are
                // there and a flush fills the missing ones with what cannot be told from the
                // picture), nothing sound is there.
                if (!wholeAtLowerResolution || JxlDecoderFlushImage(reader.get()) != JXL_DEC_SUCCESS)
                    return GenericError;
                [[fallthrough]];
            case JXL_DEC_FULL_IMAGE:  // the first frame is all that is shown
                ConvertColours(reader.get(), raster);
                out = std::move(raster);
                return Ok;
            default:
                return GenericError;
            }
        }
    }

    bool alpha;
    bool grey;
    int orientation;
    uint64_t workingBytes;
};

}  // namespace

// Loaded by name (LoadedCodecs.cpp).
extern "C" Status pictavo_open_jxl(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    if (!file) return InvalidParameter;
    if (!IsJxl(file->data, file->size)) return UnknownImageFormat;
    JxlReader reader(*file, JXL_DEC_BASIC_INFO, false);
    if (!reader.get()) return OutOfMemory;
    if (reader.Next() != JXL_DEC_BASIC_INFO) return GenericError;
    JxlBasicInfo info;
    if (JxlDecoderGetBasicInfo(reader.get(), &info) != JXL_DEC_SUCCESS) return GenericError;
    if (Status s = CheckDecodedSize(info.xsize, info.ysize); s != Ok) return s;
    try {
        out = std::make_unique<JxlPictureDecoder>(std::move(file), info);
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    }
    return Ok;
}

}  // namespace imaging

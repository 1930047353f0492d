#pragma once
// The YCbCr planes our HEIF decoders (AV1 and HEVC) hand to libheif. libheif turns whatever it
// is given in YCbCr into RGB at full size, a pass that cost more than the decoding itself; so we
// give it RGB of our own instead, averaged down first when the picture is wanted small, and
// leave it the planes as they are only where it knows more than we do (alpha, rare matrices).
#include <libheif/heif.h>
#include <libheif/heif_plugin.h>

#include <cstddef>
#include <cstdint>

namespace imaging {

// What one decode asks of the planes, set by the caller of heif_decode_image for its duration.
struct PlaneRequest {
    // The item's coded size (ispe): only a picture decoded whole at that size may be shrunk,
    // not a tile of a grid.
    int codedWidth = 0;
    int codedHeight = 0;
    // The size wanted, in the coded orientation; 0 by 0 keeps the full size.
    int minWidth = 0;
    int minHeight = 0;
    bool mayShrink = false;
    // Set to the size the whole picture was shrunk to, in the coded orientation, when it was.
    int madeWidth = 0;
    int madeHeight = 0;
    // The colour box's description, which libheif prefers to the stream's own; null for none.
    const heif_color_profile_nclx* nclx = nullptr;
    // False to leave libheif the planes as they are (a picture with alpha, which it pairs with them).
    bool convert = true;
    // Set for a file cut short and padded with zeros to the length it claims: a picture whose data
    // runs into the zeros is painted grey, as large as the last that decoded before it. libheif
    // then decodes one picture at a time, which these count.
    bool cut = false;
    int decodedPictures = 0;
    int missingPictures = 0;
    int lastWidth = 0;
    int lastHeight = 0;
    int lastBitDepth = 8;
};

// Holds the request while it lives; the decoders read it from every thread libheif decodes on.
class PlaneRequestScope {
public:
    explicit PlaneRequestScope(PlaneRequest& request);
    ~PlaneRequestScope();
    PlaneRequestScope(const PlaneRequestScope&) = delete;
    PlaneRequestScope& operator=(const PlaneRequestScope&) = delete;
};

// The most pixels a decoder may make of one coded picture: the item's coded size while a request
// holds, so that a stream claiming more than its container is refused before its frame is had.
unsigned FramePixelLimit();
// Codecs code a picture in whole blocks of up to this many pixels a side, so its coded size may
// exceed the item's by nearly that much.
constexpr int kCodedBlock = 64;
// Whether a picture a codec allocates in whole blocks fits the item's coded size.
bool FitsCodedSize(int width, int height);

// Planes as a decoder made them: samples of 8 bits a byte, or of up to 16 in native 16-bit words.
struct DecodedPlanes {
    int width = 0;
    int height = 0;
    int bitDepth = 8;
    heif_chroma chroma = heif_chroma_420;  // 420, 422, 444 or monochrome
    const uint8_t* plane[3] = {};
    ptrdiff_t stride[3] = {};
    // The stream's own colour description.
    int primaries = 2;
    int transfer = 2;
    int matrix = 2;
    bool fullRange = false;
};

// Whether a picture's coded data ran into the zeros a cut file was padded with: it ends in `zeros`
// zero bytes, more than the codec's data ends in.
bool CutShort(const uint8_t* data, size_t size, size_t zeros);
// The picture for libheif where a cut file's data is missing: neutral grey, or a failure when no
// picture has decoded before it (or the picture has alpha, which grey would not stand for).
heif_error MissingHeifImage(heif_image** out);

// The picture for libheif: RGB when the request lets us convert the planes (shrunk when it lets
// us and that helps), otherwise the planes copied as they are.
heif_error MakeHeifImage(const DecodedPlanes& planes, heif_image** out);

// The errors a decoder gives libheif.
heif_error DecoderError(heif_suberror_code subcode);
extern const heif_error kDecoderOk;
extern const heif_error kDecoderNoMemory;

// A sample of up to 16 bits at 8.
inline uint8_t To8Bits(unsigned sample, int bitDepth) {
    if (bitDepth <= 8) return uint8_t(sample);
    const unsigned v = (sample + (1u << (bitDepth - 9))) >> (bitDepth - 8);
    return uint8_t(v > 255 ? 255 : v);
}

// Our decoders, registered above libheif's own.
extern const heif_decoder_plugin kAv1Decoder;
extern const heif_decoder_plugin kHevcDecoder;

}  // namespace imaging

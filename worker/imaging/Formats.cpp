#include "worker/imaging/Formats.h"

namespace imaging {

Status OpenPicture(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out) {
    static constexpr DecoderOpener kOpeners[] = {OpenJpeg, OpenPng, OpenGif, OpenWebp, OpenBmp};
    for (DecoderOpener open : kOpeners) {
        Status status = open(file, out);
        if (status != UnknownImageFormat) return status;
    }
    return UnknownImageFormat;
}

}  // namespace imaging

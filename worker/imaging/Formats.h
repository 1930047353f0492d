#pragma once
#include <memory>

#include "worker/imaging/Codec.h"

namespace imaging {

// Offers the bytes to each codec in turn; the first that knows them by their magic bytes
// opens them. UnknownImageFormat when none does (WMF and EMF among them).
Status OpenPicture(std::shared_ptr<const FileBytes> file, std::unique_ptr<Decoder>& out);

}  // namespace imaging

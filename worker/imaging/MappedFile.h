#pragma once
#include <memory>
#include <string>

#include "worker/imaging/Codec.h"

namespace imaging {

// The bytes of the file at `path`, mapped read-only rather than read, so that a decoder
// that needs only part of them touches only that part.
Status MapFile(const std::string& path, std::shared_ptr<const FileBytes>& out);

}  // namespace imaging

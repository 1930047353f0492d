#pragma once
#include <memory>
#include <string>

#include "worker/imaging/Codec.h"

namespace imaging {

// The bytes of the picture file at `path`, read into memory. Only a regular file is read, and
// only once its first bytes hold a signature the library knows (UnknownImageFormat otherwise);
// a file that shrinks while it is read fails like an unreadable one, and a file larger than
// kMaxFileBytes is refused with OutOfMemory. Of a format that reads its data as it decodes,
// only the first bytes are read here; the file stays open for the rest.
Status ReadPictureFile(const std::string& path, std::shared_ptr<const FileBytes>& out);

}  // namespace imaging

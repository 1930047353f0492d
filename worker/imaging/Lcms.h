#pragma once
// lcms2's profiles and transforms, owned, so that every way out of a conversion releases them.
#include <lcms2.h>

#include <memory>

namespace imaging {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

}  // namespace imaging

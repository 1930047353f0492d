#pragma once
// The renderer module's drawing of each format, into straight-alpha RGBA pixels.
#include "worker/imaging/MetafileRenderer.h"
#include "worker/imaging/Status.h"

namespace imaging {

Status DrawEmf(const MetafileJob& job, uint8_t* rgba);
Status DrawWmf(const MetafileJob& job, uint8_t* rgba);

}  // namespace imaging

#pragma once
// JPEG fixtures made and checked with libjpeg itself, independent of the worker's code.
#include <optional>
#include <string>

#include "tests/worker/imaging/support/jpeg_fixtures.h"

namespace worker_test {

// Writes a width by height RGB JPEG of a colour gradient.
void WriteJpeg(const std::string& path, int width, int height);

// Decodes the whole file; nullopt when it is no complete JPEG.
std::optional<jpeg_fixture::Readback> ReadJpeg(const std::string& path);

// The DC entry of libjpeg's luminance table scaled to a quality, as jpeg_set_quality makes it.
int StandardLuminanceDc(int quality);

}  // namespace worker_test

#pragma once
// What the renderer's cairo drawings share: owners of cairo's objects and the conversion of
// its pixels into the worker's.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace imaging {

struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
    void operator()(cairo_path_t* path) const { cairo_path_destroy(path); }
};
using CairoContext = std::unique_ptr<cairo_t, CairoDeleter>;
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoDeleter>;

// Cairo's premultiplied native-endian ARGB words into straight-alpha RGBA bytes, in place.
void ToStraightRgba(uint8_t* pixels, size_t count);

}  // namespace imaging

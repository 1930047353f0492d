// The renderer module's entry point: EMF through libemf2svg and librsvg, WMF through libwmf.
#include "worker/imaging/MetafileRenderer.h"

#include <new>

#include "worker/imaging/Metafile.h"
#include "worker/imaging/MetafileRendererFormats.h"

extern "C" __attribute__((visibility("default"))) int32_t
pictavo_draw_metafile(const imaging::MetafileJob& job, uint8_t* rgba) {
    try {
        switch (imaging::MetafileFormat(job.format)) {
        case imaging::MetafileFormat::Emf:
            return imaging::DrawEmf(job, rgba);
        case imaging::MetafileFormat::Wmf:
            return imaging::DrawWmf(job, rgba);
        }
        return imaging::InvalidParameter;
    } catch (const std::bad_alloc&) {
        return imaging::OutOfMemory;
    }
}

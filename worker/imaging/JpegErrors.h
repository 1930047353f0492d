#pragma once
// libjpeg reports errors by calling back; ours jump back to the guarded call, so no error
// can end the process and every handle is released by its owner's destructor.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace imaging {

struct JpegErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Routes the errors of a libjpeg object to `errors`; corrupt-data warnings count as errors,
// so a damaged picture never comes out half-decoded.
jpeg_error_mgr* InstallJpegErrors(JpegErrorManager& errors);

// Runs `body`, which makes libjpeg calls only, and says whether it ended without a libjpeg
// error. The body must hold no objects with destructors of its own: an error leaves its
// frame by a jump.
template <class Body>
[[gnu::noinline]] bool JpegGuarded(JpegErrorManager& errors, Body&& body) {
    if (setjmp(errors.jump) != 0) return false;
    body();
    return true;
}

}  // namespace imaging

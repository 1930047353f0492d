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
    // Where the entropy-coded data ended early (the file was cut off, or a marker stood amid
    // the data): libjpeg decodes every block after it as zeros, a neutral grey.
    bool ended = false;
    // The file's bytes ran out (not a marker amid the data): whatever the decoder reports after
    // that comes from the cut, not from garbled data.
    bool exhausted = false;
    int endScan = 0;
    JDIMENSION endRow = 0;  // in iMCU rows of that scan

    // True when the data ended before the first scan's first row of blocks was whole.
    bool NothingDecoded() const { return ended && endScan <= 1 && endRow == 0; }
};

// Routes the errors of a libjpeg object to `errors`. Data that ends early is recorded and
// decoding goes on; the other corrupt-data warnings count as errors, so that a picture whose
// data is garbled never comes out half-decoded, unless the file ran out before them: a cut
// inside the entropy-coded data leaves a partial code, and a file with restart markers misses
// the next one, which libjpeg reports as a bad code or a resync.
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

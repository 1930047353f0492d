#include "worker/imaging/JpegErrors.h"

#include <jerror.h>

namespace imaging {
namespace {

[[noreturn]] void JumpBack(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    switch (errors->manager.msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
        if (!errors->ended && cinfo->is_decompressor) {
            const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
            errors->ended = true;
            errors->endScan = decompress->input_scan_number;
            errors->endRow = decompress->input_iMCU_row;
        }
        errors->exhausted |= errors->manager.msg_code == JWRN_JPEG_EOF;
        break;
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_TOO_MUCH_DATA:
        if (!errors->exhausted) JumpBack(cinfo);
        break;
    default:
        // Harmless oddities (stray bytes between markers, an unknown JFIF revision, a bad
        // ICC chunk) that cameras do write; the picture is still whole.
        break;
    }
}

}  // namespace

jpeg_error_mgr* InstallJpegErrors(JpegErrorManager& errors) {
    jpeg_error_mgr* manager = jpeg_std_error(&errors.manager);
    manager->error_exit = JumpBack;
    manager->emit_message = OnMessage;
    return manager;
}

}  // namespace imaging

#pragma once
// The worker's pipeline: load one picture, work out the size to write, draw it scaled onto a
// new 24-bit bitmap and save that as a JPEG. Every step but FitIntoBox goes on silently past
// a failure; what the caller sees is whether the output file exists afterwards.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "worker/imaging/Guid.h"
#include "worker/imaging/cBitmap.h"
#include "worker/imaging/cGraphics.h"

namespace modResize {

// Module state, alive for the whole run.
extern std::unique_ptr<cBitmap> SourceBitmap;
extern std::unique_ptr<cBitmap> TargetBitmap;
extern std::unique_ptr<cGraphics> Surface;
extern std::string InputPath;
extern int32_t SourceWidth;
extern int32_t SourceHeight;
extern int32_t TargetWidth;
extern int32_t TargetHeight;

void LoadSourcePicture(const std::string& sFileName);
void KeepOriginalSize();
// Throws std::domain_error on a division by zero and std::overflow_error when a size
// leaves the 32-bit range; the target size is then unchanged.
void FitIntoBox(int32_t lMaxWidth, int32_t lMaxHeight);
void SetExactSize(int32_t lWidth, int32_t lHeight);
void SaveResizedJpeg(const std::string& sFileName, int32_t lQuality);

// One picture to write from the loaded source.
struct Output {
    std::string fileName;
    int32_t quality = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// SaveResizedJpeg for several outputs of one load, in their order: the source is drawn onto
// itself once and, for more than one output, decoded once, at a size that covers every output,
// and each output is drawn from that decode and written as SaveResizedJpeg writes its one.
void SaveResizedJpegs(const std::vector<Output>& outputs);
// The GUID of a text in braces; all zeros when the text is not one.
imaging::Guid GuidFromString(const std::string& sGuid);

struct Size {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// The arithmetic of FitIntoBox on its own: the size a width by height picture gets in the
// box, with the same exceptions.
Size FitSize(Size picture, Size box);

}  // namespace modResize

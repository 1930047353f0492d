#include "worker/resize/modResize.h"

#include <stdexcept>
#include <unistd.h>

namespace modResize {

std::unique_ptr<cBitmap> SourceBitmap;
std::unique_ptr<cBitmap> TargetBitmap;
std::unique_ptr<cGraphics> Surface;
std::string InputPath;
int32_t SourceWidth = 0;
int32_t SourceHeight = 0;
int32_t TargetWidth = 0;
int32_t TargetHeight = 0;

void LoadSourcePicture(const std::string& sFileName) {
    SourceBitmap.reset();
    SourceBitmap = std::make_unique<cBitmap>();
    SourceBitmap->LoadFromFile(sFileName);
    InputPath = sFileName;
    SourceWidth = SourceBitmap->Width();
    SourceHeight = SourceBitmap->Height();
}

void KeepOriginalSize() {
    TargetWidth = SourceWidth;
    TargetHeight = SourceHeight;
}

void FitIntoBox(int32_t lMaxWidth, int32_t lMaxHeight) {
    const Size fitted = FitSize({SourceWidth, SourceHeight}, {lMaxWidth, lMaxHeight});
    TargetWidth = fitted.width;
    TargetHeight = fitted.height;
}

void SetExactSize(int32_t lWidth, int32_t lHeight) {
    TargetWidth = lWidth;
    TargetHeight = lHeight;
}

imaging::Guid GuidFromString(const std::string& sGuid) {
    return imaging::ParseGuid(sGuid).value_or(imaging::Guid{});
}

void SaveResizedJpeg(const std::string& sFileName, int32_t lQuality) {
    TargetBitmap = std::make_unique<cBitmap>();
    Surface = std::make_unique<cGraphics>();

    // unlink rather than a general remove: a folder of that name is never deleted.
    unlink(sFileName.c_str());

    int32_t encoderIndex = -1;
    if (SourceBitmap && SourceBitmap->Handle() != 0 && !InputPath.empty()) {
        Surface->GetGraphicsContext(SourceBitmap->Handle());
        Surface->DrawImageI(SourceBitmap->Handle(), 0, 0);
        TargetBitmap->CreateFromScan0(TargetWidth, TargetHeight, 0, imaging::PixelFormat24bppRGB, nullptr);
        Surface->GetGraphicsContext(TargetBitmap->Handle());
        encoderIndex = SourceBitmap->ExtensionExists("*.jpg");
        if (encoderIndex > -1) {
            Surface->SetInterpolationMode(imaging::InterpolationModeHighQualityBilinear);
            Surface->DrawImageRectI(SourceBitmap->Handle(), 0, 0, TargetWidth, TargetHeight);
        }
    }

    imaging::EncoderParameters parameters;
    parameters.parameters.push_back({GuidFromString("{1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}"), 1,
                                     imaging::EncoderParameterValueTypeLong, &lQuality});
    // Without a loaded source the index is -1, which the encoder table refuses; that
    // failure, like every other here, only skips the save.
    try {
        const imaging::Guid encoder =
            SourceBitmap ? SourceBitmap->EncoderClsid(encoderIndex) : imaging::Guid{};
        TargetBitmap->SaveToFile(sFileName, encoder, &parameters);
    } catch (const std::out_of_range&) {}

    if (SourceBitmap) SourceBitmap->Dispose();
    TargetBitmap->Dispose();
}

}  // namespace modResize

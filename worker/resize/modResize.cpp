#include "worker/resize/modResize.h"

#include <algorithm>

#include "platform/Files.h"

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

namespace {

bool SourceLoaded() { return SourceBitmap && SourceBitmap->Handle() != 0 && !InputPath.empty(); }

// Draws the loaded source into a new target of the output's size and writes it; the old
// output file goes first, whatever happens after. Each step that fails skips the rest.
void WriteOutput(const Output& output) {
    TargetBitmap = std::make_unique<cBitmap>();
    platform::RemoveFile(output.fileName);

    int32_t encoderIndex = -1;
    bool drawn = false;
    if (SourceLoaded()) {
        TargetBitmap->CreateFromScan0(output.width, output.height, 0, imaging::PixelFormat24bppRGB, nullptr);
        Surface->GetGraphicsContext(TargetBitmap->Handle());
        encoderIndex = SourceBitmap->ExtensionExists("*.jpg");
        if (encoderIndex > -1) {
            Surface->SetInterpolationMode(imaging::InterpolationModeHighQualityBilinear);
            drawn = Surface->DrawImageRectI(SourceBitmap->Handle(), 0, 0, output.width, output.height) ==
                imaging::Ok;
        }
    }
    // A picture that could not be drawn (one whose pixels do not decode, say) is not saved:
    // its empty target would be a black picture counted as written.
    if (!drawn) {
        TargetBitmap->Dispose();
        return;
    }

    int32_t quality = output.quality;
    imaging::EncoderParameters parameters;
    parameters.parameters.push_back({GuidFromString("{1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}"), 1,
                                     imaging::EncoderParameterValueTypeLong, &quality});
    TargetBitmap->SaveToFile(output.fileName, SourceBitmap->EncoderClsid(encoderIndex), &parameters);
    TargetBitmap->Dispose();
}

}  // namespace

void SaveResizedJpeg(const std::string& sFileName, int32_t lQuality) {
    SaveResizedJpegs({{sFileName, lQuality, TargetWidth, TargetHeight}});
}

void SaveResizedJpegs(const std::vector<Output>& outputs) {
    Surface = std::make_unique<cGraphics>();
    if (SourceLoaded()) {
        Surface->GetGraphicsContext(SourceBitmap->Handle());
        Surface->DrawImageI(SourceBitmap->Handle(), 0, 0);
        // One decode that every output can be drawn from; sizes the drawing refuses ask nothing.
        // A single output is drawn from the decoder's rows as they come instead, and never
        // holds the decoded picture.
        int32_t width = 0, height = 0, drawn = 0;
        for (const Output& output : outputs) {
            if (output.width <= 0 || output.height <= 0) continue;
            width = std::max(width, output.width);
            height = std::max(height, output.height);
            ++drawn;
        }
        if (drawn > 1) SourceBitmap->DecodeFor(width, height);
    }
    for (const Output& output : outputs) WriteOutput(output);
    if (SourceBitmap) SourceBitmap->Dispose();
}

}  // namespace modResize

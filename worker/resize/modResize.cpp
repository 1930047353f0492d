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

bool Drawable(const Output& output) { return output.width > 0 && output.height > 0; }

// A new target of the output's size for the loaded source, with a surface on it; the old
// output file goes first, whatever happens after. False when the source cannot be drawn.
bool PrepareOutput(const Output& output, cBitmap& target, cGraphics& surface, int32_t& encoderIndex) {
    platform::RemoveFile(output.fileName);
    encoderIndex = -1;
    if (!SourceLoaded()) return false;
    target.CreateFromScan0(output.width, output.height, 0, imaging::PixelFormat24bppRGB, nullptr);
    surface.GetGraphicsContext(target.Handle());
    encoderIndex = SourceBitmap->ExtensionExists("*.jpg");
    if (encoderIndex < 0) return false;
    surface.SetInterpolationMode(imaging::InterpolationModeHighQualityBilinear);
    return true;
}

// Writes the drawn target. A picture that could not be drawn (one whose pixels do not decode,
// say) is not saved: its empty target would be a black picture counted as written.
void FinishOutput(const Output& output, cBitmap& target, int32_t encoderIndex, bool drawn) {
    if (drawn) {
        int32_t quality = output.quality;
        imaging::EncoderParameters parameters;
        parameters.parameters.push_back({GuidFromString("{1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}"), 1,
                                         imaging::EncoderParameterValueTypeLong, &quality});
        target.SaveToFile(output.fileName, SourceBitmap->EncoderClsid(encoderIndex), &parameters);
    }
    target.Dispose();
}

// Draws the loaded source into a new target of the output's size and writes it. Each step
// that fails skips the rest.
void WriteOutput(const Output& output) {
    TargetBitmap = std::make_unique<cBitmap>();
    int32_t encoderIndex = -1;
    const bool drawn = PrepareOutput(output, *TargetBitmap, *Surface, encoderIndex) &&
        Surface->DrawImageRectI(SourceBitmap->Handle(), 0, 0, output.width, output.height) == imaging::Ok;
    FinishOutput(output, *TargetBitmap, encoderIndex, drawn);
}

// WriteOutput for several outputs, drawn from one decode: every target is made first, the
// decoder's rows go to all of their drawings as they come, then each is written.
void WriteOutputs(const std::vector<Output>& outputs) {
    struct Drawn {
        cBitmap target;
        cGraphics surface;
        int32_t encoderIndex = -1;
        bool ready = false;
    };
    std::vector<std::unique_ptr<Drawn>> drawn;
    std::vector<imaging::DrawnRect> rects;
    for (const Output& output : outputs) {
        drawn.push_back(std::make_unique<Drawn>());
        Drawn& d = *drawn.back();
        // A size the drawing refuses fails that output alone.
        d.ready = PrepareOutput(output, d.target, d.surface, d.encoderIndex) && Drawable(output);
        if (d.ready) rects.push_back({d.surface.Handle(), 0, 0, output.width, output.height});
    }
    const bool ok = !rects.empty() && Surface->DrawImageRectsI(SourceBitmap->Handle(), rects) == imaging::Ok;
    for (size_t i = 0; i < outputs.size(); ++i)
        FinishOutput(outputs[i], drawn[i]->target, drawn[i]->encoderIndex, ok && drawn[i]->ready);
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
    }
    // Several outputs share one decode; one is drawn from the decoder's rows as they come.
    const auto drawable = std::count_if(outputs.begin(), outputs.end(), Drawable);
    if (SourceLoaded() && drawable > 1)
        WriteOutputs(outputs);
    else
        for (const Output& output : outputs) WriteOutput(output);
    if (SourceBitmap) SourceBitmap->Dispose();
}

}  // namespace modResize

#pragma once
// One picture of the imaging library together with what the worker needs to know about it:
// its size, its pixel format and the library's encoders. Every status is remembered
// (CurErr), announced (Error) and returned; no failure stops the program.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "worker/imaging/GdiStatus.h"
#include "worker/imaging/Library.h"

struct BoundsRectangle {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

// Extension patterns are compared without regard to case.
struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class cBitmap {
public:
    cBitmap();
    ~cBitmap();
    cBitmap(const cBitmap&) = delete;
    cBitmap& operator=(const cBitmap&) = delete;

    // Raised with every failing status; nothing in the worker listens.
    imaging::ErrorHandler Error;

    int32_t CreateFromScan0(int32_t lWidth, int32_t lHeight, int32_t lStride, int32_t ePixelFormats,
                            const void* lDataPtr);
    int32_t CreateFromHBitmap(uintptr_t hBitmap);
    int32_t CreateFromGraphics(int32_t lWidth, int32_t lHeight, imaging::GraphicsHandle lGraphicHandle);
    int32_t CreateFromResource(int32_t lResID);
    int32_t CreateThumbFromImage(int32_t lWidth, int32_t lHeight, imaging::ImageHandle lBitmapHandle);
    int32_t CurErr() const { return status.Last(); }
    void Dispose();
    // The index of the encoder that lists the pattern sKey, or -1.
    int32_t ExtensionExists(const std::string& sKey) const;
    int32_t LoadFromFile(const std::string& sFileName);
    // Decodes the loaded picture now, at a size that covers lWidth by lHeight, so that later
    // drawings of it at that size or smaller share this one decode.
    int32_t DecodeFor(int32_t lWidth, int32_t lHeight);
    static std::string GdiErrorString(int32_t lError) { return imaging::GdiErrorString(lError); }
    imaging::ImageHandle Handle() const { return image; }
    int32_t Height() const { return height; }
    // No picture objects exist on this platform: announces NotImplemented and gives 0.
    uintptr_t Picture();
    int32_t PixelFormat() const { return pixelFormat; }
    void SetTransColor(int32_t lIndex);
    int32_t SetPalette(const imaging::ColorPalette* lPalPointer);
    int32_t Width() const { return width; }

    // Throws std::out_of_range for an index outside the encoder table.
    imaging::Guid EncoderClsid(int32_t index) const;
    int32_t SaveToFile(const std::string& path, const imaging::Guid& clsid,
                       const imaging::EncoderParameters* parameters);
    // The number of bytes written into `bytes`, 0 on failure.
    int32_t SaveToByteArray(std::vector<uint8_t>& bytes, const imaging::Guid& clsid,
                            const imaging::EncoderParameters* parameters);
    void GetPalette(imaging::ColorPalette* palette, int32_t count);
    BoundsRectangle BoundsRect() const { return bounds; }

    // Adds every pattern of a list to the extension map under the encoder index.
    void AddExtensions(const std::string& list, const std::string& separator, int32_t index);

private:
    void LoadEncoderList();
    // Records the status of making or loading the held image, then reads its pixel format
    // and size (0 after a failure); gives that status.
    int32_t TakeNewImage(imaging::Status made);
    void ReadDimensions();
    void ReadPixelFormat();

    imaging::ImageHandle image = 0;
    imaging::StartupToken token = 0;
    imaging::StatusKeeper status{Error};
    int32_t pixelFormat = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t encoderCount = 0;
    BoundsRectangle bounds;
    std::vector<imaging::Guid> encoderClsids;
    std::map<std::string, int32_t, CaseInsensitiveLess> extensions;
};

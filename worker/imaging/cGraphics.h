#pragma once
// One drawing surface of the imaging library. It does not start the library itself and is
// used only while a cBitmap is alive.
#include <cstdint>
#include <string>
#include <vector>

#include "worker/imaging/GdiStatus.h"
#include "worker/imaging/Library.h"

class cGraphics {
public:
    cGraphics() = default;
    ~cGraphics();
    cGraphics(const cGraphics&) = delete;
    cGraphics& operator=(const cGraphics&) = delete;

    // Raised with every failing status; nothing in the worker listens.
    imaging::ErrorHandler Error;

    int32_t CreateFromGraphics(int32_t lWidth, int32_t lHeight, imaging::ImageHandle& lBmpHandle);
    // There are no device contexts or windows to draw on here: both give NotImplemented.
    int32_t CreateFromHDC(uintptr_t lHdc);
    int32_t CreateFromHWND(uintptr_t lHwnd);
    int32_t GetGraphicsContext(imaging::ImageHandle lBitmap);
    int32_t CurErr() const { return status.Last(); }
    void Dispose();
    int32_t DrawImageI(imaging::ImageHandle lBmpHandle, int32_t x, int32_t y);
    int32_t DrawImageRectI(imaging::ImageHandle lBmpHandle, int32_t x, int32_t y, int32_t lWidth,
                           int32_t lHeight);
    // DrawImageRectI onto several surfaces (this one's among them, or not) from one decode.
    int32_t DrawImageRectsI(imaging::ImageHandle lBmpHandle, const std::vector<imaging::DrawnRect>& rects);
    // Gives the status (NotImplemented: no device contexts exist here).
    int32_t GetDC();
    static std::string GdiErrorString(int32_t lError) { return imaging::GdiErrorString(lError); }
    imaging::GraphicsHandle Handle() const { return graphics; }
    void ReleaseDC();
    int32_t ResetTransform();
    // Drawing here is axis-aligned only: rotation and translation give NotImplemented.
    int32_t RotateTransform(float sngAngle, int32_t eOrder);
    int32_t SetInterpolationMode(int32_t eMode);
    int32_t TranslateTransform(float dx, float dy, int32_t eOrder);

private:
    imaging::GraphicsHandle graphics = 0;
    uintptr_t deviceContext = 0;
    imaging::StatusKeeper status{Error};
};

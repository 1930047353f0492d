#include "worker/imaging/cGraphics.h"

using namespace imaging;

cGraphics::~cGraphics() {
    if (graphics == 0) return;
    if (deviceContext != 0) ReleaseDC();
    Dispose();
}

int32_t cGraphics::CreateFromGraphics(int32_t lWidth, int32_t lHeight, ImageHandle& lBmpHandle) {
    return status.CheckStatus(CreateBitmapFromGraphics(lWidth, lHeight, graphics, lBmpHandle));
}

int32_t cGraphics::CreateFromHDC(uintptr_t) { return status.CheckStatus(NotImplemented); }

int32_t cGraphics::CreateFromHWND(uintptr_t) { return status.CheckStatus(NotImplemented); }

int32_t cGraphics::GetGraphicsContext(ImageHandle lBitmap) {
    GraphicsHandle made = 0;
    const int32_t result = status.CheckStatus(GetImageGraphicsContext(lBitmap, made));
    if (result == Ok) {
        // The new surface replaces the held one, which is released rather than lost.
        Dispose();
        graphics = made;
    }
    return result;
}

void cGraphics::Dispose() {
    if (graphics != 0) DeleteGraphics(graphics);
    graphics = 0;
}

int32_t cGraphics::DrawImageI(ImageHandle lBmpHandle, int32_t x, int32_t y) {
    return status.CheckStatus(imaging::DrawImageI(graphics, lBmpHandle, x, y));
}

int32_t cGraphics::DrawImageRectI(ImageHandle lBmpHandle, int32_t x, int32_t y, int32_t lWidth,
                                  int32_t lHeight) {
    return status.CheckStatus(imaging::DrawImageRectI(graphics, lBmpHandle, x, y, lWidth, lHeight));
}

int32_t cGraphics::DrawImageRectsI(ImageHandle lBmpHandle, const std::vector<imaging::DrawnRect>& rects) {
    return status.CheckStatus(imaging::DrawImageRectsI(lBmpHandle, rects));
}

int32_t cGraphics::GetDC() { return status.CheckStatus(NotImplemented); }

void cGraphics::ReleaseDC() { deviceContext = 0; }

int32_t cGraphics::ResetTransform() {
    // The world transform is always the identity here: there is nothing to reset.
    return status.CheckStatus(graphics != 0 ? Ok : InvalidParameter);
}

int32_t cGraphics::RotateTransform(float, int32_t) { return status.CheckStatus(NotImplemented); }

int32_t cGraphics::SetInterpolationMode(int32_t eMode) {
    return status.CheckStatus(imaging::SetInterpolationMode(graphics, eMode));
}

int32_t cGraphics::TranslateTransform(float, float, int32_t) { return status.CheckStatus(NotImplemented); }

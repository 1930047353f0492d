#include "worker/imaging/cBitmap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace imaging;

namespace {

// Copies a text the library hands out by pointer; a null pointer gives an empty text.
std::string StringFromPointer(const char* text) { return text ? std::string(text) : std::string(); }

std::string TrimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const {
    // ASCII letters only, whatever the locale: the patterns are ASCII.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
}

cBitmap::cBitmap() {
    status.CheckStatus(Startup(token));
    LoadEncoderList();
}

cBitmap::~cBitmap() {
    Dispose();
    if (token != 0) Shutdown(token);
}

void cBitmap::LoadEncoderList() {
    uint32_t count = 0, size = 0;
    if (Status failed = GetImageEncodersSize(count, size); failed != Ok) return status.Announce(failed);
    std::vector<ImageCodecInfo> block(count);
    if (Status failed = GetImageEncoders(count, size, block.data()); failed != Ok)
        return status.Announce(failed);
    encoderCount = int32_t(count);
    encoderClsids.assign(count, Guid{});
    extensions.clear();
    for (int32_t n = encoderCount - 1; n >= 0; --n) {
        encoderClsids[n] = block[n].Clsid;
        AddExtensions(StringFromPointer(block[n].FilenameExtension), ";", n);
    }
}

void cBitmap::AddExtensions(const std::string& list, const std::string& separator, int32_t index) {
    // A pattern listed twice keeps the first index it was added with.
    size_t start = 0;
    for (size_t end; (end = list.find(separator, start)) != std::string::npos; start = end + separator.size())
        extensions.emplace(list.substr(start, end - start), index);
    const std::string last = TrimBlanks(list.substr(start));
    if (!last.empty()) extensions.emplace(last, index);
}

int32_t cBitmap::ExtensionExists(const std::string& sKey) const {
    auto found = extensions.find(sKey);
    return found == extensions.end() ? -1 : found->second;
}

void cBitmap::ReadDimensions() {
    float w = 0, h = 0;
    status.CheckStatus(GetImageDimension(image, w, h));
    // nearbyint rounds half to even in the default rounding mode.
    width = int32_t(std::nearbyint(w));
    height = int32_t(std::nearbyint(h));
    bounds = BoundsRectangle{0, 0, width, height};
}

void cBitmap::ReadPixelFormat() { status.CheckStatus(GetImagePixelFormat(image, pixelFormat)); }

int32_t cBitmap::TakeNewImage(Status made) {
    const int32_t result = status.CheckStatus(made);
    ReadPixelFormat();
    ReadDimensions();
    return result;
}

int32_t cBitmap::CreateFromScan0(int32_t lWidth, int32_t lHeight, int32_t lStride, int32_t ePixelFormats,
                                 const void* lDataPtr) {
    return TakeNewImage(CreateBitmapFromScan0(lWidth, lHeight, lStride, ePixelFormats, lDataPtr, image));
}

int32_t cBitmap::CreateFromHBitmap(uintptr_t) {
    // There are no platform bitmaps to take a picture from here.
    return status.CheckStatus(NotImplemented);
}

int32_t cBitmap::CreateFromGraphics(int32_t lWidth, int32_t lHeight, GraphicsHandle lGraphicHandle) {
    return TakeNewImage(CreateBitmapFromGraphics(lWidth, lHeight, lGraphicHandle, image));
}

int32_t cBitmap::CreateFromResource(int32_t) {
    // Programs here carry no resources to load a picture from.
    return status.CheckStatus(NotImplemented);
}

int32_t cBitmap::CreateThumbFromImage(int32_t lWidth, int32_t lHeight, ImageHandle lBitmapHandle) {
    return TakeNewImage(GetImageThumbnail(lBitmapHandle, lWidth, lHeight, image));
}

void cBitmap::Dispose() {
    if (image != 0) DisposeImage(image);
    image = 0;
}

int32_t cBitmap::LoadFromFile(const std::string& sFileName) {
    return TakeNewImage(LoadImageFromFile(sFileName, image));
}

int32_t cBitmap::DecodeFor(int32_t lWidth, int32_t lHeight) {
    return status.CheckStatus(DecodeImage(image, lWidth, lHeight));
}

uintptr_t cBitmap::Picture() {
    // No picture objects exist here to hand the image to.
    if (image != 0) status.Announce(NotImplemented);
    return 0;
}

void cBitmap::SetTransColor(int32_t lIndex) {
    if (image == 0) return;
    ColorPalette palette;
    GetPalette(&palette, 256);
    const uint32_t entry = uint32_t(lIndex) & 255;
    if (entry < palette.Count) palette.Entries[entry] &= 0x00FFFFFF;
    SetPalette(&palette);
}

int32_t cBitmap::SetPalette(const ColorPalette* lPalPointer) {
    if (!lPalPointer) return status.CheckStatus(InvalidParameter);
    return status.CheckStatus(SetImagePalette(image, *lPalPointer));
}

Guid cBitmap::EncoderClsid(int32_t index) const {
    if (index < 0 || index >= int32_t(encoderClsids.size()))
        throw std::out_of_range("encoder index out of range");
    return encoderClsids[size_t(index)];
}

int32_t cBitmap::SaveToFile(const std::string& path, const Guid& clsid, const EncoderParameters* parameters) {
    return status.CheckStatus(SaveImageToFile(image, path, clsid, parameters));
}

int32_t cBitmap::SaveToByteArray(std::vector<uint8_t>& bytes, const Guid& clsid,
                                 const EncoderParameters* parameters) {
    std::vector<uint8_t> written;
    if (status.CheckStatus(SaveImageToMemory(image, written, clsid, parameters)) != Ok || written.empty())
        return 0;
    bytes = std::move(written);
    return int32_t(bytes.size());
}

void cBitmap::GetPalette(ColorPalette* palette, int32_t count) {
    status.CheckStatus(GetImagePalette(image, *palette, count * 4 + 8));
}

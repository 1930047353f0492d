#include "tests/worker/imaging/support/fixture_metafile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace fixture {
namespace {

enum EmfRecord : uint32_t {
    kEmfEof = 14,
    kEmfSetBkMode = 18,
    kEmfSetTextColor = 24,
    kEmfSaveDc = 33,
    kEmfSelectObject = 37,
    kEmfCreatePen = 38,
    kEmfCreateBrush = 39,
    kEmfRectangle = 43,
    kEmfComment = 70,
    kEmfStretchDiBits = 81,
    kEmfCreateFont = 82,
    kEmfExtTextOutW = 84,
    kEmfPolygon = 3,
    kEmfPolyline = 4,
};
constexpr uint32_t kNullBrush = 0x80000005, kNullPen = 0x80000008;

enum WmfRecord : uint32_t {
    kWmfEof = 0x0000,
    kWmfSaveDc = 0x001E,
    kWmfSetBkMode = 0x0102,
    kWmfSelectObject = 0x012D,
    kWmfSetTextColor = 0x0209,
    kWmfSetWindowOrg = 0x020B,
    kWmfSetWindowExt = 0x020C,
    kWmfCreatePen = 0x02FA,
    kWmfCreateFont = 0x02FB,
    kWmfCreateBrush = 0x02FC,
    kWmfPolygon = 0x0324,
    kWmfPolyline = 0x0325,
    kWmfRectangle = 0x041B,
    kWmfTextOut = 0x0521,
    kWmfStretchDib = 0x0F43,
};
constexpr uint32_t kPsNull = 5, kBsNull = 1, kSrcCopy = 0x00CC0020;

RecordBytes Points(const std::vector<Point>& points) {
    RecordBytes bytes;
    int left = points[0].x, top = points[0].y, right = left, bottom = top;
    for (const Point& p : points) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    bytes.U32(left).U32(top).U32(right).U32(bottom).U32(uint32_t(points.size()));
    for (const Point& p : points) bytes.U32(p.x).U32(p.y);
    return bytes;
}

}  // namespace

RecordBytes& RecordBytes::U16(uint32_t v) {
    data.push_back(uint8_t(v));
    data.push_back(uint8_t(v >> 8));
    return *this;
}

RecordBytes& RecordBytes::U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }

RecordBytes& RecordBytes::F32(float v) { return U32(std::bit_cast<uint32_t>(v)); }

RecordBytes& RecordBytes::Bytes(const std::vector<uint8_t>& bytes) {
    data.insert(data.end(), bytes.begin(), bytes.end());
    return *this;
}

std::vector<uint8_t> Dib(int width, int height, const std::vector<uint32_t>& rgb) {
    const int stride = (width * 3 + 3) / 4 * 4;
    RecordBytes dib;
    dib.U32(40)
        .U32(width)
        .U32(height)
        .U16(1)
        .U16(24)
        .U32(0)
        .U32(stride * height)
        .U32(3780)
        .U32(3780)
        .U32(0)
        .U32(0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = rgb[size_t(y) * width + x];
            dib.data.insert(dib.data.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16)});
        }
        dib.data.resize(dib.data.size() + size_t(stride - width * 3));
    }
    return dib.data;
}

Emf::Emf(int width, int height) : width(width), height(height) {}

Emf& Emf::Record(uint32_t type, const RecordBytes& parameters) {
    RecordBytes record;
    record.U32(type).U32(uint32_t(8 + (parameters.data.size() + 3) / 4 * 4)).Bytes(parameters.data);
    record.data.resize(record.data.size() + (4 - parameters.data.size() % 4) % 4);
    records.insert(records.end(), record.data.begin(), record.data.end());
    ++count;
    return *this;
}

Emf& Emf::SolidBrush(uint32_t colour) {
    const uint32_t handle = handles++;
    Record(kEmfCreateBrush, RecordBytes().U32(handle).U32(0).U32(colour).U32(0));
    Record(kEmfSelectObject, RecordBytes().U32(handle));
    return Record(kEmfSelectObject, RecordBytes().U32(kNullPen));
}

Emf& Emf::Pen(uint32_t colour, int penWidth) {
    const uint32_t handle = handles++;
    Record(kEmfCreatePen, RecordBytes().U32(handle).U32(0).U32(penWidth).U32(0).U32(colour));
    Record(kEmfSelectObject, RecordBytes().U32(handle));
    return Record(kEmfSelectObject, RecordBytes().U32(kNullBrush));
}

Emf& Emf::Rectangle(int left, int top, int right, int bottom) {
    return Record(kEmfRectangle, RecordBytes().U32(left).U32(top).U32(right).U32(bottom));
}

Emf& Emf::Polygon(const std::vector<Point>& points) { return Record(kEmfPolygon, Points(points)); }

Emf& Emf::Polyline(const std::vector<Point>& points) { return Record(kEmfPolyline, Points(points)); }

Emf& Emf::Text(int x, int y, int textHeight, uint32_t colour, const std::u16string& text) {
    const uint32_t handle = handles++;
    RecordBytes font;
    font.U32(handle).U32(uint32_t(-textHeight)).U32(0).U32(0).U32(0).U32(400);
    font.data.insert(font.data.end(), {0, 0, 0, 1, 0, 0, 4, 0});  // default charset, antialiased
    const std::u16string face = u"Liberation Sans";
    for (size_t i = 0; i < 32; ++i) font.U16(i < face.size() ? face[i] : 0);
    Record(kEmfCreateFont, font);
    Record(kEmfSelectObject, RecordBytes().U32(handle));
    Record(kEmfSetTextColor, RecordBytes().U32(colour));
    Record(kEmfSetBkMode, RecordBytes().U32(1));
    const uint32_t chars = uint32_t(text.size());
    const uint32_t stringAt = 76, dxAt = stringAt + (chars * 2 + 3) / 4 * 4;
    const int advance = textHeight * 6 / 10;
    RecordBytes out;
    out.U32(x).U32(y).U32(x + advance * chars).U32(y + textHeight).U32(1).F32(1).F32(1);
    out.U32(x).U32(y).U32(chars).U32(stringAt).U32(0).U32(0).U32(0).U32(0).U32(0).U32(dxAt);
    for (char16_t c : text) out.U16(c);
    if (chars % 2) out.U16(0);
    for (uint32_t i = 0; i < chars; ++i) out.U32(advance);
    return Record(kEmfExtTextOutW, out);
}

Emf& Emf::Bitmap(int left, int top, int w, int h, const std::vector<uint8_t>& dib) {
    const uint32_t dibWidth = dib[4] | dib[5] << 8, dibHeight = dib[8] | dib[9] << 8;
    RecordBytes blit;
    blit.U32(left).U32(top).U32(left + w - 1).U32(top + h - 1);
    blit.U32(left).U32(top).U32(0).U32(0).U32(dibWidth).U32(dibHeight);
    blit.U32(80).U32(40).U32(120).U32(uint32_t(dib.size() - 40)).U32(0).U32(kSrcCopy).U32(w).U32(h);
    blit.Bytes(dib);
    return Record(kEmfStretchDiBits, blit);
}

Emf& Emf::SaveDc() { return Record(kEmfSaveDc, {}); }

Emf& Emf::PlusRecords(const std::vector<uint8_t>& plus) {
    return Record(kEmfComment, RecordBytes().U32(uint32_t(plus.size() + 4)).U32(0x2B464D45).Bytes(plus));
}

std::vector<uint8_t> Emf::Finish() const {
    RecordBytes eof;
    eof.U32(kEmfEof).U32(20).U32(0).U32(16).U32(20);
    // The header as writers since Windows 98 write it, pixel format and micrometre size included.
    const uint32_t bytes = uint32_t(108 + records.size() + eof.data.size());
    RecordBytes file;
    const auto hundredths = [](int pixels) { return uint32_t(std::lround(pixels * 2540.0 / 96)); };
    file.U32(1).U32(108).U32(0).U32(0).U32(width - 1).U32(height - 1);
    file.U32(0).U32(0).U32(hundredths(width)).U32(hundredths(height));
    file.U32(0x464D4520).U32(0x10000).U32(bytes).U32(count + 2).U16(handles).U16(0);
    file.U32(0).U32(0).U32(0).U32(1920).U32(1080).U32(508).U32(286).U32(0).U32(0).U32(0).U32(508000).U32(
        285750);
    file.Bytes(records).Bytes(eof.data);
    return file.data;
}

namespace {

constexpr uint32_t kPlusVersion = 0xDBC01002;
enum PlusRecord : uint16_t {
    kPlusHeader = 0x4001,
    kPlusEof = 0x4002,
    kPlusObject = 0x4008,
    kPlusFillRects = 0x400A,
    kPlusFillPolygon = 0x400C,
    kPlusDrawLines = 0x400D,
    kPlusDrawImage = 0x401A,
    kPlusDrawString = 0x401C,
    kPlusSetAntiAliasMode = 0x401E,
    kPlusSetInterpolationMode = 0x4021,
};
constexpr uint16_t kPlusColour = 0x8000;

RecordBytes PlusPoints(const std::vector<Point>& points) {
    RecordBytes bytes;
    bytes.U32(uint32_t(points.size()));
    for (const Point& p : points) bytes.F32(float(p.x)).F32(float(p.y));
    return bytes;
}

}  // namespace

EmfPlus::EmfPlus(bool dual) {
    Record(kPlusHeader, dual ? 1 : 0, RecordBytes().U32(kPlusVersion).U32(1).U32(96).U32(96));
}

EmfPlus& EmfPlus::Record(uint16_t type, uint16_t flags, const RecordBytes& data) {
    RecordBytes record;
    const uint32_t padded = uint32_t((data.data.size() + 3) / 4 * 4);
    record.U16(type).U16(flags).U32(12 + padded).U32(padded).Bytes(data.data);
    record.data.resize(12 + padded);
    records.insert(records.end(), record.data.begin(), record.data.end());
    return *this;
}

EmfPlus& EmfPlus::Object(uint8_t id, uint8_t type, const RecordBytes& data, size_t part) {
    const uint16_t flags = uint16_t(type << 8 | id);
    if (data.data.size() <= part) return Record(kPlusObject, flags, data);
    // Every part but the last says that more follow, and the whole size.
    for (size_t at = 0; at < data.data.size(); at += part) {
        const size_t size = std::min(part, data.data.size() - at);
        const bool last = at + size == data.data.size();
        RecordBytes piece;
        if (!last) piece.U32(uint32_t(data.data.size()));
        piece.data.insert(piece.data.end(), data.data.begin() + std::ptrdiff_t(at),
                          data.data.begin() + std::ptrdiff_t(at + size));
        Record(kPlusObject, uint16_t(flags | (last ? 0 : 0x8000)), piece);
    }
    return *this;
}

EmfPlus& EmfPlus::AntiAlias(bool on) { return Record(kPlusSetAntiAliasMode, on ? 0x0005 : 0, {}); }

EmfPlus& EmfPlus::FillRect(float x, float y, float w, float h, uint32_t argb) {
    return Record(kPlusFillRects, kPlusColour, RecordBytes().U32(argb).U32(1).F32(x).F32(y).F32(w).F32(h));
}

EmfPlus& EmfPlus::FillRectWith(uint8_t brush, float x, float y, float w, float h) {
    return Record(kPlusFillRects, 0, RecordBytes().U32(brush).U32(1).F32(x).F32(y).F32(w).F32(h));
}

EmfPlus& EmfPlus::FillPolygon(const std::vector<Point>& points, uint32_t argb) {
    return Record(kPlusFillPolygon, kPlusColour, RecordBytes().U32(argb).Bytes(PlusPoints(points).data));
}

EmfPlus& EmfPlus::DrawLines(uint8_t pen, const std::vector<Point>& points) {
    return Record(kPlusDrawLines, pen, PlusPoints(points));
}

EmfPlus& EmfPlus::DrawString(uint8_t font, uint32_t argb, float x, float y, float w, float h,
                             const std::u16string& text) {
    RecordBytes data;
    data.U32(argb).U32(0xFFFFFFFF).U32(uint32_t(text.size())).F32(x).F32(y).F32(w).F32(h);
    for (char16_t c : text) data.U16(c);
    return Record(kPlusDrawString, uint16_t(kPlusColour | font), data);
}

EmfPlus& EmfPlus::DrawImage(uint8_t image, float sourceW, float sourceH, float x, float y, float w, float h) {
    RecordBytes data;
    data.U32(0xFFFFFFFF).U32(2).F32(0).F32(0).F32(sourceW).F32(sourceH).F32(x).F32(y).F32(w).F32(h);
    return Record(kPlusDrawImage, image, data);
}

EmfPlus& EmfPlus::Transform(uint16_t type, const std::vector<float>& numbers, bool append) {
    RecordBytes data;
    for (float v : numbers) data.F32(v);
    return Record(type, append ? 0x2000 : 0, data);
}

std::vector<uint8_t> EmfPlus::Take() { return std::exchange(records, {}); }

std::vector<uint8_t> EmfPlus::Finish() const {
    EmfPlus done = *this;
    done.Record(kPlusEof, 0, {});
    return done.records;
}

RecordBytes PlusSolidBrush(uint32_t argb) { return RecordBytes().U32(kPlusVersion).U32(0).U32(argb); }

RecordBytes PlusLinearBrush(float x, float y, float w, float h, uint32_t from, uint32_t to) {
    return RecordBytes()
        .U32(kPlusVersion)
        .U32(4)
        .U32(0)
        .U32(4)
        .F32(x)
        .F32(y)
        .F32(w)
        .F32(h)
        .U32(from)
        .U32(to)
        .U32(0)
        .U32(0);
}

RecordBytes PlusPen(uint32_t argb, float width, int lineStyle, int caps) {
    RecordBytes pen;
    pen.U32(kPlusVersion).U32(0).U32((lineStyle ? 0x20 : 0) | (caps ? 0x06 : 0)).U32(0).F32(width);
    if (caps) pen.U32(uint32_t(caps)).U32(uint32_t(caps));
    if (lineStyle) pen.U32(uint32_t(lineStyle));
    return pen.Bytes(PlusSolidBrush(argb).data);
}

RecordBytes PlusPath(const std::vector<Point>& points, const std::vector<uint8_t>& types) {
    RecordBytes path;
    path.U32(kPlusVersion).U32(uint32_t(points.size())).U32(0);
    for (const Point& p : points) path.F32(float(p.x)).F32(float(p.y));
    path.data.insert(path.data.end(), types.begin(), types.end());
    return path;
}

RecordBytes PlusFont(float emPixels, const std::u16string& family) {
    RecordBytes font;
    font.U32(kPlusVersion).F32(emPixels).U32(2).U32(0).U32(0).U32(uint32_t(family.size()));
    for (char16_t c : family) font.U16(c);
    return font;
}

RecordBytes PlusBitmap(int width, int height, const std::vector<uint32_t>& argb) {
    RecordBytes image;
    image.U32(kPlusVersion).U32(1).U32(width).U32(height).U32(width * 4).U32(0x0026200A).U32(0);
    for (uint32_t p : argb) image.U32(p);
    return image;
}

RecordBytes PlusPicture(const std::vector<uint8_t>& file) {
    return RecordBytes().U32(kPlusVersion).U32(1).U32(0).U32(0).U32(0).U32(0).U32(1).Bytes(file);
}

Wmf::Wmf(int width, int height, int perInch) : width(width), height(height), perInch(perInch) {
    Record(kWmfSetWindowOrg, RecordBytes().U16(0).U16(0));
    Record(kWmfSetWindowExt, RecordBytes().U16(Scale(height)).U16(Scale(width)));
}

int Wmf::Scale(int pixels) const {
    return perInch ? int(std::lround(pixels * double(perInch) / 96)) : pixels;
}

int Wmf::Object() { return int(objects++); }

Wmf& Wmf::Record(uint32_t function, const RecordBytes& parameters) {
    RecordBytes record;
    const uint32_t words = uint32_t(3 + (parameters.data.size() + 1) / 2);
    record.U32(words).U16(function).Bytes(parameters.data);
    record.data.resize(size_t(words) * 2);
    records.insert(records.end(), record.data.begin(), record.data.end());
    longest = std::max(longest, words);
    return *this;
}

Wmf& Wmf::SolidBrush(uint32_t colour) {
    Record(kWmfCreateBrush, RecordBytes().U16(0).U32(colour).U16(0));
    Record(kWmfSelectObject, RecordBytes().U16(Object()));
    Record(kWmfCreatePen, RecordBytes().U16(kPsNull).U16(0).U16(0).U32(0));
    return Record(kWmfSelectObject, RecordBytes().U16(Object()));
}

Wmf& Wmf::Pen(uint32_t colour, int penWidth) {
    Record(kWmfCreatePen, RecordBytes().U16(0).U16(Scale(penWidth)).U16(0).U32(colour));
    Record(kWmfSelectObject, RecordBytes().U16(Object()));
    Record(kWmfCreateBrush, RecordBytes().U16(kBsNull).U32(0).U16(0));
    return Record(kWmfSelectObject, RecordBytes().U16(Object()));
}

Wmf& Wmf::Rectangle(int left, int top, int right, int bottom) {
    return Record(kWmfRectangle,
                  RecordBytes().U16(Scale(bottom)).U16(Scale(right)).U16(Scale(top)).U16(Scale(left)));
}

Wmf& Wmf::Polygon(const std::vector<Point>& points) {
    RecordBytes bytes;
    bytes.U16(uint32_t(points.size()));
    for (const Point& p : points) bytes.U16(Scale(p.x)).U16(Scale(p.y));
    return Record(kWmfPolygon, bytes);
}

Wmf& Wmf::Polyline(const std::vector<Point>& points) {
    RecordBytes bytes;
    bytes.U16(uint32_t(points.size()));
    for (const Point& p : points) bytes.U16(Scale(p.x)).U16(Scale(p.y));
    return Record(kWmfPolyline, bytes);
}

Wmf& Wmf::Text(int x, int y, int textHeight, uint32_t colour, const std::string& text) {
    RecordBytes font;
    font.U16(uint32_t(-Scale(textHeight))).U16(0).U16(0).U16(0).U16(400);
    font.data.insert(font.data.end(), {0, 0, 0, 1, 0, 0, 4, 0});
    const std::string face = "Liberation Sans";
    font.data.insert(font.data.end(), face.begin(), face.end());
    font.data.push_back(0);
    Record(kWmfCreateFont, font);
    Record(kWmfSelectObject, RecordBytes().U16(Object()));
    Record(kWmfSetTextColor, RecordBytes().U32(colour));
    Record(kWmfSetBkMode, RecordBytes().U16(1).U16(0));
    RecordBytes out;
    out.U16(uint32_t(text.size()));
    out.data.insert(out.data.end(), text.begin(), text.end());
    if (text.size() % 2) out.data.push_back(0);
    out.U16(Scale(y)).U16(Scale(x));
    return Record(kWmfTextOut, out);
}

Wmf& Wmf::Bitmap(int left, int top, int w, int h, const std::vector<uint8_t>& dib) {
    const uint32_t dibWidth = dib[4] | dib[5] << 8, dibHeight = dib[8] | dib[9] << 8;
    RecordBytes blit;
    blit.U32(kSrcCopy).U16(0).U16(dibHeight).U16(dibWidth).U16(0).U16(0);
    blit.U16(Scale(h)).U16(Scale(w)).U16(Scale(top)).U16(Scale(left)).Bytes(dib);
    return Record(kWmfStretchDib, blit);
}

Wmf& Wmf::SaveDc() { return Record(kWmfSaveDc, {}); }

std::vector<uint8_t> Wmf::Finish() const {
    RecordBytes file;
    if (perInch) {
        RecordBytes placeable;
        placeable.U32(0x9AC6CDD7)
            .U16(0)
            .U16(0)
            .U16(0)
            .U16(Scale(width))
            .U16(Scale(height))
            .U16(perInch)
            .U32(0);
        uint32_t checksum = 0;
        for (size_t i = 0; i < placeable.data.size(); i += 2)
            checksum ^= placeable.data[i] | placeable.data[i + 1] << 8;
        file.Bytes(placeable.data).U16(checksum);
    }
    const uint32_t words = uint32_t(9 + records.size() / 2 + 3);
    file.U16(1).U16(9).U16(0x0300).U32(words).U16(objects).U32(longest).U16(0);
    file.Bytes(records).U32(3).U16(kWmfEof);
    return file.data;
}

namespace {

template <class Metafile, class Text>
Metafile Scene(Metafile metafile, const Text& text) {
    metafile.SolidBrush(ColourRef(255, 0, 0)).Rectangle(10, 10, 90, 60);
    metafile.SolidBrush(ColourRef(0, 0, 255)).Polygon({{110, 10}, {190, 10}, {150, 70}});
    metafile.Pen(ColourRef(0, 160, 0), 4).Polyline({{10, 140}, {190, 90}});
    metafile.Text(20, 70, 30, ColourRef(0, 0, 0), text);
    metafile.Bitmap(110, 90, 80, 50, Dib(4, 4, SceneBitmap()));
    return metafile;
}

}  // namespace

std::vector<uint32_t> SceneBitmap() {
    return {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x00FF00, 0x0000FF, 0xFFFFFF, 0xFF0000,
            0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};
}

EmfPlus ScenePlusRecords() {
    std::vector<uint32_t> argb;
    for (uint32_t rgb : SceneBitmap()) argb.push_back(0xFF000000 | rgb);
    EmfPlus plus;
    plus.AntiAlias(true).FillRect(10, 10, 80, 50, 0xFFFF0000);
    plus.FillPolygon({{110, 10}, {190, 10}, {150, 70}}, 0xFF0000FF);
    plus.Object(0, kPlusPen, PlusPen(0xFF00A000, 4, 0, 2)).DrawLines(0, {{10, 140}, {190, 90}});
    plus.Object(1, kPlusFont, PlusFont(30, u"Liberation Sans"))
        .DrawString(1, 0xFF000000, 20, 70, 0, 0, u"Ag");
    plus.Record(kPlusSetInterpolationMode, 5, {}).Object(2, kPlusImage, PlusBitmap(4, 4, argb));
    return plus.DrawImage(2, 4, 4, 110, 90, 80, 50);
}

Emf SceneEmfPlus() { return Emf(kSceneWidth, kSceneHeight).PlusRecords(ScenePlusRecords().Finish()); }

Emf SceneEmf() { return Scene(Emf(kSceneWidth, kSceneHeight), std::u16string(u"Ag")); }

Wmf SceneWmf(int perInch) { return Scene(Wmf(kSceneWidth, kSceneHeight, perInch), std::string("Ag")); }

}  // namespace fixture

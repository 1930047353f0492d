#pragma once
// EMF (with EMF+) and WMF files written record by record, for the metafile tests; plain C++,
// so that tests of other folders can write them too.
#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

// GDI colours: 0x00BBGGRR.
constexpr uint32_t ColourRef(uint8_t r, uint8_t g, uint8_t b) { return r | g << 8 | uint32_t{b} << 16; }

struct Point {
    int x = 0, y = 0;
};

// Little-endian bytes of a record being written.
class RecordBytes {
public:
    RecordBytes& U16(uint32_t v);
    RecordBytes& U32(uint32_t v);
    RecordBytes& F32(float v);
    RecordBytes& Bytes(const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> data;
};

// A bottom-up 24-bit device-independent bitmap: header then rows of 0xRRGGBB pixels.
std::vector<uint8_t> Dib(int width, int height, const std::vector<uint32_t>& rgb);

// An EMF of `width` by `height` pixels at 96 dpi (frame and bounds agree), drawn in pixels.
class Emf {
public:
    Emf(int width, int height);
    // Any record, from its parameters (the type and size are added).
    Emf& Record(uint32_t type, const RecordBytes& parameters);
    Emf& SolidBrush(uint32_t colour);      // created and selected, with no outline pen
    Emf& Pen(uint32_t colour, int width);  // created and selected, with no fill
    Emf& Rectangle(int left, int top, int right, int bottom);
    Emf& Polygon(const std::vector<Point>& points);
    Emf& Polyline(const std::vector<Point>& points);
    Emf& Text(int x, int y, int height, uint32_t colour, const std::u16string& text);
    Emf& Bitmap(int left, int top, int width, int height, const std::vector<uint8_t>& dib);
    Emf& SaveDc();
    // EMF+ records (EmfPlus::Finish) in a comment.
    Emf& PlusRecords(const std::vector<uint8_t>& records);
    // The file with its end record; the header counts what was written.
    std::vector<uint8_t> Finish() const;

private:
    std::vector<uint8_t> records;
    uint32_t count = 0;
    uint32_t handles = 1;
    int width, height;
};

// EMF+ records, from their header (of a dual file, whose GDI records draw the same, or of one
// with EMF+ records only) to Finish's end record. Colours are 0xAARRGGBB; object data comes
// from the functions below the class.
class EmfPlus {
public:
    explicit EmfPlus(bool dual = false);
    EmfPlus& Record(uint16_t type, uint16_t flags, const RecordBytes& data);
    // An object in the table's slot `id`, in parts of at most `part` bytes when it is larger.
    EmfPlus& Object(uint8_t id, uint8_t type, const RecordBytes& data, size_t part = 65000);
    EmfPlus& AntiAlias(bool on);
    EmfPlus& FillRect(float x, float y, float w, float h, uint32_t argb);
    EmfPlus& FillRectWith(uint8_t brush, float x, float y, float w, float h);
    EmfPlus& FillPolygon(const std::vector<Point>& points, uint32_t argb);
    EmfPlus& DrawLines(uint8_t pen, const std::vector<Point>& points);
    EmfPlus& DrawString(uint8_t font, uint32_t argb, float x, float y, float w, float h,
                        const std::u16string& text);
    EmfPlus& DrawImage(uint8_t image, float sourceW, float sourceH, float x, float y, float w, float h);
    // Transform records that take numbers: translate, scale, rotate (degrees), multiply, set.
    EmfPlus& Transform(uint16_t type, const std::vector<float>& numbers, bool append = false);
    // The records written so far, for one comment, the next ones going into the next.
    std::vector<uint8_t> Take();
    std::vector<uint8_t> Finish() const;

private:
    std::vector<uint8_t> records;
};

enum PlusObjectType : uint8_t { kPlusBrush = 1, kPlusPen = 2, kPlusPath = 3, kPlusImage = 5, kPlusFont = 6 };
RecordBytes PlusSolidBrush(uint32_t argb);
// From `from` on the rectangle's left side to `to` on its right.
RecordBytes PlusLinearBrush(float x, float y, float w, float h, uint32_t from, uint32_t to);
// A pen `width` world units wide; with a line style (1 dash, 2 dot ...) and caps at both ends
// (1 square, 2 round ...) when not 0.
RecordBytes PlusPen(uint32_t argb, float width, int lineStyle = 0, int caps = 0);
// Float points, each with its type byte (0 start, 1 line, 3 Bezier; 0x80 closes).
RecordBytes PlusPath(const std::vector<Point>& points, const std::vector<uint8_t>& types);
RecordBytes PlusFont(float emPixels, const std::u16string& family);
// A 32-bit ARGB bitmap, rows top-down, or a picture file (PNG, JPEG ...).
RecordBytes PlusBitmap(int width, int height, const std::vector<uint32_t>& argb);
RecordBytes PlusPicture(const std::vector<uint8_t>& file);

// A WMF of `width` by `height` pixels: with a placeable header of `perInch` units an inch
// (drawn in those units), or without one (perInch 0: drawn in pixels, window extent given).
class Wmf {
public:
    Wmf(int width, int height, int perInch = 96);
    Wmf& Record(uint32_t function, const RecordBytes& parameters);
    Wmf& SolidBrush(uint32_t colour);
    Wmf& Pen(uint32_t colour, int width);
    Wmf& Rectangle(int left, int top, int right, int bottom);
    Wmf& Polygon(const std::vector<Point>& points);
    Wmf& Polyline(const std::vector<Point>& points);
    Wmf& Text(int x, int y, int height, uint32_t colour, const std::string& text);
    Wmf& Bitmap(int left, int top, int width, int height, const std::vector<uint8_t>& dib);
    Wmf& SaveDc();
    std::vector<uint8_t> Finish() const;

private:
    int Scale(int pixels) const;
    int Object();  // the object table's next free slot (objects are deleted once selected over)
    std::vector<uint8_t> records;
    uint32_t longest = 3;
    uint32_t objects = 0;
    int width, height, perInch;
};

// One drawing in both formats, of 200 x 150 nominal pixels: a red rectangle (10, 10)-(90, 60),
// a blue triangle (110, 10) (190, 10) (150, 70), a green line 4 wide from (10, 140) to
// (190, 90), black text "Ag" 30 high at (20, 70), and the 4 x 4 bitmap SceneBitmap()
// stretched over (110, 90)-(190, 140). The rest is left transparent.
constexpr int kSceneWidth = 200, kSceneHeight = 150;
std::vector<uint32_t> SceneBitmap();  // 0xRRGGBB, rows top-down
Emf SceneEmf();
// The scene in EMF+ records (smoothed, as the GDI renderers draw it, with round caps as a GDI
// pen has them and the bitmap stretched unsmoothed as GDI stretches it), and in an EMF of them only.
EmfPlus ScenePlusRecords();
Emf SceneEmfPlus();
Wmf SceneWmf(int perInch);

}  // namespace fixture

// EMF+ records drawn by the renderer module: transforms, fills, clips, pens, images and text
// where they belong, dual files drawn from their EMF+ records, and damage drawn up to the record.
#include <gtest/gtest.h>

#include <functional>

#include "tests/worker/imaging/support/fixture_png.h"
#include "tests/worker/imaging/support/metafile_drawn.h"

namespace {

using fixture::ColourRef;
using fixture::EmfPlus;
using fixture::Near;
using fixture::RecordBytes;
using fixture::Rgba;

enum : uint16_t {
    kGetDc = 0x4004,
    kObject = 0x4008,
    kClearRecord = 0x4009,
    kFillEllipse = 0x400E,
    kFillPie = 0x4010,
    kFillRegion = 0x4013,
    kFillPath = 0x4014,
    kDrawImagePoints = 0x401B,
    kDrawString = 0x401C,
    kSetInterpolationMode = 0x4021,
    kSetCompositingMode = 0x4023,
    kSave = 0x4025,
    kRestore = 0x4026,
    kBeginContainerNoParams = 0x4028,
    kSetWorldTransform = 0x402A,
    kMultiplyWorldTransform = 0x402C,
    kTranslate = 0x402D,
    kScale = 0x402E,
    kRotate = 0x402F,
    kSetPageTransform = 0x4030,
    kResetClip = 0x4031,
    kSetClipRect = 0x4032,
    kSetClipPath = 0x4033,
    kDrawDriverString = 0x4036,
};
constexpr uint16_t kColour = 0x8000;
constexpr uint32_t kRedArgb = 0xFFFF0000, kBlueArgb = 0xFF0000FF;
constexpr Rgba kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0},
    kClear{0, 0, 0, 0};

// EMF+ records only, as a picture of 100 x 100 nominal pixels drawn at `size` square.
fixture::Drawn DrawPlus(const EmfPlus& plus, int size = 100) {
    return fixture::DrawMetafile(fixture::Emf(100, 100).PlusRecords(plus.Finish()).Finish(), size, size);
}

Rgba At(const imaging::Raster& raster, double x, double y) {
    return fixture::PixelOfDrawing(raster, x, y, 100, 100);
}

struct Expected {
    double x, y;
    Rgba colour;
};
struct Case {
    std::string name;
    std::function<void(EmfPlus&)> records;
    std::vector<Expected> expected;
};

void Check(const Case& c, int size = 100) {
    SCOPED_TRACE(c.name);
    EmfPlus plus;
    c.records(plus);
    const fixture::Drawn d = DrawPlus(plus, size);
    ASSERT_EQ(d.open, imaging::Ok);
    ASSERT_EQ(d.decode, imaging::Ok);
    for (const Expected& e : c.expected)
        EXPECT_TRUE(Near(At(d.raster, e.x, e.y), e.colour)) << "at " << e.x << ", " << e.y;
}

RecordBytes Rect(float x, float y, float w, float h) { return RecordBytes().F32(x).F32(y).F32(w).F32(h); }

// A red 20 x 10 rectangle at the world's origin, after the transform records.
TEST(EmfPlusTransforms, MoveTheDrawingAsTheyCompose) {
    const auto red = [](EmfPlus& p) { p.FillRect(0, 0, 20, 10, kRedArgb); };
    const Case cases[] = {
        {"Translate",
         [&](EmfPlus& p) {
             red(p.Transform(kTranslate, {50, 40}));
         },
         {{60, 45, kRed}, {5, 5, kClear}}},
        {"Scale",
         [&](EmfPlus& p) {
             red(p.Transform(kScale, {3, 2}));
         },
         {{55, 15, kRed}, {65, 15, kClear}}},
        // Rotated a quarter turn clockwise about the origin, then moved: x 40..50, y 50..70.
        {"RotateThenTranslate",
         [&](EmfPlus& p) {
             red(p.Transform(kTranslate, {50, 50}).Transform(kRotate, {90}));
         },
         {{45, 65, kRed}, {60, 55, kClear}}},
        // Appended, the move comes after the scale (x 10..50); prepended, before it (x 20..60).
        {"TranslateAppended",
         [&](EmfPlus& p) {
             red(p.Transform(kScale, {2, 2}).Transform(kTranslate, {10, 10}, true));
         },
         {{15, 15, kRed}, {55, 35, kClear}}},
        {"TranslatePrepended",
         [&](EmfPlus& p) {
             red(p.Transform(kScale, {2, 2}).Transform(kTranslate, {10, 10}));
         },
         {{55, 35, kRed}, {15, 15, kClear}}},
        {"Set",
         [&](EmfPlus& p) {
             red(p.Transform(kSetWorldTransform, {2, 0, 0, 2, 30, 30}));
         },
         {{65, 45, kRed}, {5, 5, kClear}}},
        {"MultiplyShear",
         [&](EmfPlus& p) {
             red(p.Transform(kMultiplyWorldTransform, {1, 0, 1, 1, 0, 0}));
         },
         {{25, 9, kRed}, {2, 9, kClear}}},
        {"SaveRestore",
         [&](EmfPlus& p) {
             red(p.Record(kSave, 0, RecordBytes().U32(7))
                     .Transform(kTranslate, {50, 50})
                     .Record(kRestore, 0, RecordBytes().U32(7)));
         },
         {{5, 5, kRed}, {55, 55, kClear}}},
        // 20 x 10 mm at 96 dpi: 75.6 x 37.8 pixels.
        {"PageInMillimetres",
         [&](EmfPlus& p) { red(p.Record(kSetPageTransform, 6, RecordBytes().F32(1))); },
         {{72, 35, kRed}, {80, 5, kClear}}},
        // Inside a container the world transform is set relative to the container's.
        {"Container",
         [&](EmfPlus& p) {
             red(p.Transform(kTranslate, {30, 30})
                     .Record(kBeginContainerNoParams, 0, RecordBytes().U32(1))
                     .Transform(kSetWorldTransform, {1, 0, 0, 1, 10, 10}));
         },
         {{45, 45, kRed}, {15, 15, kClear}}},
    };
    for (const Case& c : cases) Check(c);
}

// A region: the first rectangle less the second.
RecordBytes RegionLessRect() {
    return RecordBytes()
        .U32(0xDBC01002)
        .U32(2)
        .U32(4)
        .U32(0x10000000)
        .Bytes(Rect(10, 10, 80, 80).data)
        .U32(0x10000000)
        .Bytes(Rect(30, 30, 40, 40).data);
}

TEST(EmfPlusFills, BrushesShapesAndClips) {
    const auto fillAll = [](EmfPlus& p) { p.FillRect(0, 0, 100, 100, kRedArgb); };
    const auto clipRect = [](EmfPlus& p, uint16_t mode, float x, float y, float w, float h) {
        p.Record(kSetClipRect, uint16_t(mode << 8), Rect(x, y, w, h));
    };
    const Case cases[] = {
        {"LinearGradient",
         [](EmfPlus& p) {
             p.Object(0, fixture::kPlusBrush, fixture::PlusLinearBrush(0, 0, 100, 100, kRedArgb, kBlueArgb));
             p.FillRectWith(0, 0, 0, 100, 100);
         },
         {{1, 50, kRed}, {99, 50, kBlue}, {50, 10, Rgba{128, 0, 128}}}},
        // A cross hatch: black on every eighth row and column of pixels, white between.
        {"Hatch",
         [](EmfPlus& p) {
             p.Object(0, fixture::kPlusBrush,
                      RecordBytes().U32(0xDBC01002).U32(1).U32(4).U32(0xFF000000).U32(0xFFFFFFFF));
             p.FillRectWith(0, 0, 0, 100, 100);
         },
         {{8, 3, kBlack}, {3, 16, kBlack}, {3, 3, kWhite}, {12, 12, kWhite}}},
        {"Ellipse",
         [](EmfPlus& p) {
             p.Record(kFillEllipse, kColour, RecordBytes().U32(kRedArgb).Bytes(Rect(10, 10, 80, 80).data));
         },
         {{50, 50, kRed}, {12, 12, kClear}, {50, 12, kRed}}},
        // A quarter from 3 o'clock clockwise: the lower right.
        {"Pie",
         [](EmfPlus& p) {
             p.Record(kFillPie, kColour,
                      RecordBytes().U32(kRedArgb).F32(0).F32(90).Bytes(Rect(0, 0, 100, 100).data));
         },
         {{70, 70, kRed}, {30, 70, kClear}, {70, 30, kClear}}},
        // A closed path of a line and a Bézier curve bulging right.
        {"Path",
         [](EmfPlus& p) {
             p.Object(
                 0, fixture::kPlusPath,
                 fixture::PlusPath({{10, 10}, {10, 90}, {90, 90}, {90, 10}, {10, 10}}, {0, 1, 3, 3, 0x83}));
             p.Record(kFillPath, kColour, RecordBytes().U32(kRedArgb));
         },
         {{50, 50, kRed}, {5, 50, kClear}, {95, 50, kClear}}},
        {"ClipRect",
         [&](EmfPlus& p) { clipRect(p, 0, 0, 0, 50, 100), fillAll(p); },
         {{25, 50, kRed}, {75, 50, kClear}}},
        {"ClipExclude",
         [&](EmfPlus& p) { clipRect(p, 4, 40, 40, 20, 20), fillAll(p); },
         {{50, 50, kClear}, {10, 10, kRed}}},
        {"ClipUnion",
         [&](EmfPlus& p) { clipRect(p, 0, 0, 0, 20, 20), clipRect(p, 2, 80, 80, 20, 20), fillAll(p); },
         {{10, 10, kRed}, {90, 90, kRed}, {50, 50, kClear}}},
        {"ClipIntersect",
         [&](EmfPlus& p) { clipRect(p, 0, 0, 0, 60, 60), clipRect(p, 1, 40, 40, 60, 60), fillAll(p); },
         {{50, 50, kRed}, {20, 20, kClear}, {80, 80, kClear}}},
        {"ClipPath",
         [&](EmfPlus& p) {
             p.Object(1, fixture::kPlusPath, fixture::PlusPath({{0, 0}, {100, 0}, {0, 100}}, {0, 1, 0x81}));
             p.Record(kSetClipPath, 1, {});
             fillAll(p);
         },
         {{20, 20, kRed}, {80, 80, kClear}}},
        {"ClipReset",
         [&](EmfPlus& p) { clipRect(p, 0, 0, 0, 10, 10), p.Record(kResetClip, 0, {}), fillAll(p); },
         {{80, 80, kRed}}},
        // The clip is part of the saved state.
        {"ClipRestored",
         [&](EmfPlus& p) {
             p.Record(kSave, 0, RecordBytes().U32(3));
             clipRect(p, 0, 0, 0, 10, 10);
             p.Record(kRestore, 0, RecordBytes().U32(3));
             fillAll(p);
         },
         {{80, 80, kRed}}},
        {"RegionLessRect",
         [](EmfPlus& p) {
             p.Object(2, 4, RegionLessRect());
             p.Record(kFillRegion, uint16_t(kColour | 2), RecordBytes().U32(kRedArgb));
         },
         {{20, 20, kRed}, {50, 50, kClear}, {5, 5, kClear}}},
        {"Clear",
         [](EmfPlus& p) { p.Record(kClearRecord, 0, RecordBytes().U32(0xFF00FF00)); },
         {{50, 50, kGreen}}},
        // Copied, a translucent colour replaces what is there instead of being laid over it.
        {"SourceCopy",
         [&](EmfPlus& p) {
             fillAll(p);
             p.Record(kSetCompositingMode, 1, {}).FillRect(0, 0, 50, 100, 0x800000FF);
         },
         {{25, 50, Rgba{0, 0, 255, 128}}, {75, 50, kRed}}},
    };
    for (const Case& c : cases) Check(c);
}

// Rows of the drawing that a horizontal line at `y` covers at column `x` (alpha over half).
int Thickness(const imaging::Raster& raster, int x) {
    int rows = 0;
    for (int y = 0; y < raster.height; ++y) rows += fixture::PixelAt(raster, x, y).a > 128;
    return rows;
}

TEST(EmfPlusPens, WidthUnitsAndDashes) {
    // A world pen widens with the transform; one in pixels keeps its width.
    for (const auto& [unit, want] : {std::pair{0u, 8}, {2u, 2}}) {
        RecordBytes pen = fixture::PlusPen(kRedArgb, 2);
        pen.data[12] = uint8_t(unit);
        EmfPlus plus;
        plus.Object(0, fixture::kPlusPen, pen).Transform(kScale, {4, 4}).DrawLines(0, {{2, 10}, {20, 10}});
        const fixture::Drawn d = DrawPlus(plus);
        ASSERT_EQ(d.decode, imaging::Ok);
        EXPECT_EQ(Thickness(d.raster, 50), want) << "unit " << unit;
    }
    // Dashed: both ink and gaps along the line.
    EmfPlus dashed;
    dashed.Object(0, fixture::kPlusPen, fixture::PlusPen(kRedArgb, 4, 1)).DrawLines(0, {{0, 50}, {100, 50}});
    const fixture::Drawn d = DrawPlus(dashed);
    ASSERT_EQ(d.decode, imaging::Ok);
    int ink = 0, gaps = 0;
    for (int x = 2; x < 98; ++x) (Near(At(d.raster, x, 50), kRed) ? ink : gaps) += 1;
    EXPECT_GT(ink, 40);
    EXPECT_GT(gaps, 15);
}

// A 2 x 2 picture (red, green / blue, white) in each pixel format, drawn unsmoothed over the
// whole picture, comes out in its four quarters.
TEST(EmfPlusImages, EveryPixelFormatAndPictureFiles) {
    const auto bitmap = [](uint32_t format, int stride, const RecordBytes& palette,
                           const std::vector<uint8_t>& rows) {
        return RecordBytes()
            .U32(0xDBC01002)
            .U32(1)
            .U32(2)
            .U32(2)
            .U32(stride)
            .U32(format)
            .U32(0)
            .Bytes(palette.data)
            .Bytes(rows);
    };
    const RecordBytes palette =
        RecordBytes().U32(0).U32(4).U32(0xFFFF0000).U32(0xFF00FF00).U32(0xFF0000FF).U32(0xFFFFFFFF);
    fixture::Picture quarters{2, 2, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}, {0, 1, 2, 3}};
    struct ImageCase {
        std::string name;
        RecordBytes object;
        size_t part = 65000;
    };
    const ImageCase cases[] = {
        {"Argb32",
         bitmap(0x0026200A, 8, {}, {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255})},
        {"Pargb32",
         bitmap(0x000E200B, 8, {}, {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255})},
        {"Rgb24", bitmap(0x00021808, 8, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0})},
        {"Rgb565", bitmap(0x00021006, 4, {}, {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF})},
        {"Indexed8", bitmap(0x00030803, 4, palette, {0, 1, 0, 0, 2, 3, 0, 0})},
        {"Indexed4", bitmap(0x00030402, 4, palette, {0x01, 0, 0, 0, 0x23, 0, 0, 0})},
        {"Png", fixture::PlusPicture(fixture::MakePng({}, quarters))},
        // In parts of 20 bytes, each but the last saying more follow.
        {"InParts",
         bitmap(0x0026200A, 8, {}, {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255}), 20},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        EmfPlus plus;
        plus.Record(kSetInterpolationMode, 5, {}).Object(3, fixture::kPlusImage, c.object, c.part);
        plus.DrawImage(3, 2, 2, 0, 0, 100, 100);
        const fixture::Drawn d = DrawPlus(plus);
        ASSERT_EQ(d.decode, imaging::Ok);
        EXPECT_TRUE(Near(At(d.raster, 25, 25), kRed));
        EXPECT_TRUE(Near(At(d.raster, 75, 25), kGreen));
        EXPECT_TRUE(Near(At(d.raster, 25, 75), kBlue));
        EXPECT_TRUE(Near(At(d.raster, 75, 75), kWhite));
    }
    // Placed by three corners: top left at (90, 10), top right at (10, 10): mirrored.
    EmfPlus mirrored;
    mirrored.Object(3, fixture::kPlusImage, fixture::PlusPicture(fixture::MakePng({}, quarters)));
    mirrored.Record(kDrawImagePoints, 3,
                    RecordBytes()
                        .U32(0xFFFFFFFF)
                        .U32(2)
                        .Bytes(Rect(0, 0, 2, 2).data)
                        .U32(3)
                        .F32(90)
                        .F32(10)
                        .F32(10)
                        .F32(10)
                        .F32(90)
                        .F32(90));
    const fixture::Drawn d = DrawPlus(mirrored);
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_TRUE(Near(At(d.raster, 30, 30), kGreen));
    EXPECT_TRUE(Near(At(d.raster, 70, 30), kRed));
    EXPECT_TRUE(Near(At(d.raster, 70, 70), kBlue));
    EXPECT_TRUE(Near(At(d.raster, 5, 5), kClear));
}

// Columns (or rows) of the picture where the text left ink.
std::pair<int, int> InkSpan(const imaging::Raster& raster, bool columns) {
    int first = -1, last = -1;
    for (int i = 0; i < (columns ? raster.width : raster.height); ++i)
        for (int j = 0; j < (columns ? raster.height : raster.width); ++j)
            if ((columns ? fixture::PixelAt(raster, i, j) : fixture::PixelAt(raster, j, i)).a > 128) {
                if (first < 0) first = i;
                last = i;
                break;
            }
    return {first, last};
}

TEST(EmfPlusText, AlignedInItsBoxWrappedAndPlacedByCharacter) {
    // Centred in a box across the picture: as much room on either side.
    EmfPlus centred;
    centred.Object(1, fixture::kPlusFont, fixture::PlusFont(20, u"Liberation Sans"));
    centred.Object(2, 7,
                   RecordBytes().U32(0xDBC01002).U32(0).U32(0).U32(1).U32(1).Bytes(std::vector<uint8_t>(40)));
    centred.Record(
        kDrawString, uint16_t(kColour | 1),
        RecordBytes().U32(0xFF000000).U32(2).U32(2).Bytes(Rect(0, 0, 100, 100).data).U16('H').U16('H'));
    fixture::Drawn d = DrawPlus(centred);
    ASSERT_EQ(d.decode, imaging::Ok);
    const auto [left, right] = InkSpan(d.raster, true);
    const auto [top, bottom] = InkSpan(d.raster, false);
    ASSERT_GE(left, 0);
    EXPECT_NEAR(left, 99 - right, 3);
    EXPECT_NEAR(top, 99 - bottom, 4);
    // Too wide for its box, the words go onto two lines.
    EmfPlus wrapped;
    wrapped.Object(1, fixture::kPlusFont, fixture::PlusFont(20, u"Liberation Sans"));
    wrapped.DrawString(1, 0xFF000000, 0, 0, 60, 100, u"HHH HHH");
    d = DrawPlus(wrapped);
    ASSERT_EQ(d.decode, imaging::Ok);
    EXPECT_GT(InkSpan(d.raster, false).second, 30);
    EXPECT_LT(InkSpan(d.raster, true).second, 60);
    // Characters each at its own point on the baseline.
    EmfPlus placed;
    placed.Object(1, fixture::kPlusFont, fixture::PlusFont(20, u"Liberation Sans"));
    placed.Record(
        kDrawDriverString, uint16_t(kColour | 1),
        RecordBytes().U32(0xFF000000).U32(1).U32(0).U32(2).U16('I').U16('I').F32(10).F32(90).F32(80).F32(90));
    d = DrawPlus(placed);
    ASSERT_EQ(d.decode, imaging::Ok);
    const auto [first, last] = InkSpan(d.raster, true);
    EXPECT_NEAR(first, 11, 3);
    EXPECT_NEAR(last, 83, 3);
    EXPECT_NEAR(InkSpan(d.raster, false).second, 89, 2);
}

// Pixels a slanted edge leaves partly covered.
int Partial(const imaging::Raster& raster) {
    int partial = 0;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x) {
            const uint8_t a = fixture::PixelAt(raster, x, y).a;
            partial += a > 32 && a < 224;
        }
    return partial;
}

// Unsmoothed as the file asks at its size or larger; smoothed when smaller, where a picture of
// pixels would be averaged down.
TEST(EmfPlusSmoothing, FollowsTheFileUnlessDrawnSmaller) {
    EmfPlus plus;
    plus.FillPolygon({{10, 10}, {90, 20}, {30, 90}}, kRedArgb);
    EXPECT_EQ(Partial(DrawPlus(plus, 100).raster), 0);
    EXPECT_EQ(Partial(DrawPlus(plus, 300).raster), 0);
    EXPECT_GT(Partial(DrawPlus(plus, 50).raster), 20);
    EmfPlus smoothed = plus;
    smoothed.AntiAlias(true).FillPolygon({{10, 10}, {90, 20}, {30, 90}}, kBlueArgb);
    EXPECT_GT(Partial(DrawPlus(smoothed, 100).raster), 40);
}

// A record past its object table, a path claiming more points than it holds, a bitmap claiming
// more pixels than any picture may have.
const std::function<void(EmfPlus&)> kDamage[] = {
    [](EmfPlus& p) { p.Object(70, fixture::kPlusBrush, fixture::PlusSolidBrush(kBlueArgb)); },
    [](EmfPlus& p) {
        p.Object(0, fixture::kPlusPath, RecordBytes().U32(0xDBC01002).U32(0x7FFFFFFF).U32(0).U32(0));
    },
    [](EmfPlus& p) {
        p.Object(0, fixture::kPlusImage,
                 RecordBytes()
                     .U32(0xDBC01002)
                     .U32(1)
                     .U32(1 << 20)
                     .U32(1 << 20)
                     .U32(4 << 20)
                     .U32(0x0026200A)
                     .U32(0));
    },
};

TEST(EmfPlusDamage, DrawnUpToTheRecord) {
    for (const auto& damage : kDamage) {
        EmfPlus plus;
        plus.FillRect(0, 0, 50, 50, kRedArgb);
        damage(plus);
        plus.FillRect(50, 50, 50, 50, kBlueArgb);
        const fixture::Drawn d = DrawPlus(plus);
        ASSERT_EQ(d.decode, imaging::Ok);
        EXPECT_TRUE(Near(At(d.raster, 25, 25), kRed));
        EXPECT_TRUE(Near(At(d.raster, 75, 75), kClear));
        // Nothing before the damage: refused rather than saved empty.
        EmfPlus first;
        damage(first);
        first.FillRect(0, 0, 50, 50, kRedArgb);
        EXPECT_EQ(DrawPlus(first).decode, imaging::GenericError);
    }
}

// A dual file draws from its EMF+ records, and from its GDI records when those are damaged.
TEST(EmfPlusDual, PrefersTheEmfPlusRecords) {
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "readable");
        EmfPlus plus(true);
        plus.FillRect(10, 10, 80, 50, kRedArgb);
        if (damaged) kDamage[0](plus);
        const std::vector<uint8_t> bytes = fixture::Emf(100, 100)
                                               .PlusRecords(plus.Finish())
                                               .SolidBrush(ColourRef(0, 0, 255))
                                               .Rectangle(10, 10, 90, 60)
                                               .Finish();
        const fixture::Drawn d = fixture::DrawMetafile(bytes, 100, 100);
        ASSERT_EQ(d.decode, imaging::Ok);
        EXPECT_TRUE(Near(At(d.raster, 50, 35), damaged ? kBlue : kRed));
    }
}

// A GetDC record hands the drawing over to the GDI records after it, up to the next EMF+ ones.
TEST(EmfPlusDual, GdiRecordsAfterGetDcAreDrawn) {
    for (bool handed : {true, false}) {
        SCOPED_TRACE(handed ? "after GetDC" : "without GetDC");
        EmfPlus plus;
        plus.FillRect(0, 0, 50, 50, kRedArgb);
        if (handed) plus.Record(kGetDc, 0, {});
        fixture::Emf emf(100, 100);
        emf.PlusRecords(plus.Take()).SolidBrush(ColourRef(0, 0, 255)).Rectangle(50, 0, 100, 50);
        emf.PlusRecords(plus.FillRect(0, 50, 50, 50, 0xFF00FF00).Finish());
        const fixture::Drawn d = fixture::DrawMetafile(emf.Finish(), 100, 100);
        ASSERT_EQ(d.decode, imaging::Ok);
        EXPECT_TRUE(Near(At(d.raster, 25, 25), kRed));
        EXPECT_TRUE(Near(At(d.raster, 75, 25), handed ? kBlue : kClear));
        EXPECT_TRUE(Near(At(d.raster, 25, 75), kGreen));
    }
}

}  // namespace

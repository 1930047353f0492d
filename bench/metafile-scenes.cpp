// Writes the metafile tests' scene into FOLDER/emf and FOLDER/wmf in each form (GDI, EMF+ only,
// dual, placeable WMF in twips, WMF without that header), and an EMF+ file with a record of each
// kind the renderer draws: the pictures of bench/metafile.sh and the metafile fuzz targets' seeds,
// so that mutations start from every record's reader. FOLDER/emfplus has the EMF+ records of
// both (after their header) for the fuzz target that takes records.
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/worker/imaging/support/fixture_metafile.h"

namespace {

using fixture::EmfPlus;
using fixture::RecordBytes;

constexpr uint32_t kVersion = 0xDBC01002;

RecordBytes Rect(float x, float y, float w, float h) { return RecordBytes().F32(x).F32(y).F32(w).F32(h); }

RecordBytes Points(const std::vector<fixture::Point>& points) {
    RecordBytes bytes;
    bytes.U32(uint32_t(points.size()));
    for (const auto& p : points) bytes.F32(float(p.x)).F32(float(p.y));
    return bytes;
}

// A 4 x 4 PNG (the scene's bitmap).
const std::vector<uint8_t> kPng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x02, 0x00, 0x00, 0x00, 0x26, 0x93, 0x09, 0x29, 0x00,
    0x00, 0x00, 0x1A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xC0, 0x00, 0xC6, 0x40,
    0x80, 0x60, 0x81, 0x68, 0x04, 0xEB, 0x3F, 0x4C, 0x1A, 0x22, 0x0F, 0x00, 0x6D, 0xE2, 0x17, 0xE9, 0x58,
    0x06, 0x47, 0xCA, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

EmfPlus EveryRecord() {
    EmfPlus p;
    const RecordBytes triangle = fixture::PlusPath(
        {{10, 10}, {90, 10}, {50, 80}, {20, 60}, {10, 40}, {10, 10}}, {0, 1, 1, 3, 3, 0x83});
    p.AntiAlias(true).Record(0x4030, 2, RecordBytes().F32(1));  // page in pixels
    p.Object(0, fixture::kPlusBrush, fixture::PlusLinearBrush(0, 0, 100, 50, 0xFFFF0000, 0xFF0000FF));
    p.Object(1, fixture::kPlusBrush,
             RecordBytes().U32(kVersion).U32(1).U32(5).U32(0xFF000000).U32(0x80FFFFFF));
    p.Object(2, fixture::kPlusPen, fixture::PlusPen(0xFF008000, 3, 3, 2));
    p.Object(3, fixture::kPlusPath, triangle);
    p.Object(4, 4,
             RecordBytes()
                 .U32(kVersion)
                 .U32(2)
                 .U32(2)
                 .U32(0x10000000)
                 .Bytes(Rect(0, 0, 60, 60).data)
                 .U32(0x10000001)
                 .U32(uint32_t(triangle.data.size()))
                 .Bytes(triangle.data));
    p.Object(5, fixture::kPlusFont, fixture::PlusFont(14, u"Liberation Serif"));
    p.Object(6, 7,
             RecordBytes().U32(kVersion).U32(0x1000).U32(0).U32(1).U32(2).Bytes(std::vector<uint8_t>(40)));
    p.Object(7, fixture::kPlusImage, fixture::PlusPicture(kPng));
    p.Object(8, fixture::kPlusImage,
             RecordBytes()
                 .U32(kVersion)
                 .U32(1)
                 .U32(4)
                 .U32(2)
                 .U32(4)
                 .U32(0x00030402)
                 .U32(0)
                 .U32(0)
                 .U32(2)
                 .U32(0xFF00FFFF)
                 .U32(0xFFFF00FF)
                 .U32(0x01100110)
                 .U32(0x10011001),
             16);
    p.FillRectWith(0, 0, 0, 100, 50).FillRectWith(1, 0, 50, 100, 50);
    p.Record(0x4025, 0, RecordBytes().U32(1));  // save
    p.Transform(0x402D, {50, 50}).Transform(0x402F, {30}).Transform(0x402E, {1.5f, 0.5f}, true);
    p.Record(0x4032, 0x0000, Rect(-40, -40, 80, 80)).Record(0x4032, 0x0400, Rect(-10, -10, 20, 20));
    p.Record(0x4010, 0x8000,
             RecordBytes().U32(0xC0FFFF00).F32(30).F32(250).Bytes(Rect(-30, -30, 60, 60).data));
    p.Record(0x4026, 0, RecordBytes().U32(1));  // restore
    p.Record(0x4028, 0, RecordBytes().U32(2)).Transform(0x402A, {1, 0, 0.2f, 1, 5, 5});
    p.Record(0x4033, 0x0100 | 3, {}).Record(0x4014, 0x8000 | 3, RecordBytes().U32(0xFF00C0C0));
    p.Record(0x4015, 3, RecordBytes().U32(2)).Record(0x4031, 0, {});
    p.Record(0x4029, 0, RecordBytes().U32(2));  // end of the container
    p.Record(0x4034, 0x0200 | 4, {})
        .Record(0x4013, 0x8000 | 4, RecordBytes().U32(0x6000FF00))
        .Record(0x4031, 0, {});
    p.Record(0x400B, 2, RecordBytes().U32(1).Bytes(Rect(5, 5, 90, 90).data));
    p.Record(0x400F, 0x4000 | 2, RecordBytes().U16(20).U16(20).U16(60).U16(30));
    p.Record(0x4012, 2, RecordBytes().F32(0).F32(-120).Bytes(Rect(10, 60, 40, 30).data));
    p.Record(0x4011, 2, RecordBytes().F32(45).F32(90).Bytes(Rect(60, 60, 30, 30).data));
    p.Record(0x400E, 0x8000, RecordBytes().U32(0x80FF8000).Bytes(Rect(70, 5, 25, 15).data));
    p.Record(0x4019, 2, Points({{5, 95}, {30, 60}, {60, 99}, {95, 70}}));
    p.Record(
        0x4018, 2,
        RecordBytes().F32(0.5f).U32(0).U32(3).Bytes(Points({{5, 50}, {30, 30}, {60, 60}, {95, 40}}).data));
    p.Record(0x4016, 0x8000 | 0x2000,
             RecordBytes().U32(0x400000FF).F32(0.7f).Bytes(Points({{20, 20}, {50, 5}, {80, 30}}).data));
    p.Record(0x400D, 0x0800 | 0x2000 | 2, RecordBytes().U32(3).U16(10).U16(10).U16(0x8100).U16(0x7F));
    p.Record(0x401C, 0x8000 | 5,
             RecordBytes()
                 .U32(0xFF000000)
                 .U32(6)
                 .U32(5)
                 .Bytes(Rect(5, 5, 60, 40).data)
                 .U16('H')
                 .U16('e')
                 .U16('l')
                 .U16('l')
                 .U16('o'));
    p.Record(0x4036, 0x8000 | 5,
             RecordBytes()
                 .U32(0xFF202020)
                 .U32(5)
                 .U32(1)
                 .U32(2)
                 .U16('O')
                 .U16('K')
                 .F32(10)
                 .F32(90)
                 .F32(20)
                 .F32(90)
                 .F32(1)
                 .F32(0)
                 .F32(0)
                 .F32(1)
                 .F32(0)
                 .F32(0));
    p.Record(0x4021, 5, {}).DrawImage(8, 4, 2, 60, 80, 40, 20);
    p.Record(0x401B, 7,
             RecordBytes()
                 .U32(0xFFFFFFFF)
                 .U32(2)
                 .Bytes(Rect(0, 0, 4, 4).data)
                 .Bytes(Points({{90, 50}, {60, 50}, {90, 80}}).data));
    return p.Record(0x4023, 1, {}).FillRect(0, 0, 10, 10, 0x40FF0000);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string folder = argv[1];
    for (const char* format : {"emf", "wmf", "emfplus"})
        std::filesystem::create_directories(folder + "/" + format);
    const auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    };
    write("emf/scene.emf", fixture::SceneEmf().Finish());
    write("emf/scene-plus.emf", fixture::SceneEmfPlus().Finish());
    EmfPlus dual(true);
    dual.FillRect(10, 10, 80, 50, 0xFFFF0000);
    write("emf/dual.emf",
          fixture::Emf(100, 100)
              .PlusRecords(dual.Finish())
              .SolidBrush(fixture::ColourRef(255, 0, 0))
              .Rectangle(10, 10, 90, 60)
              .Finish());
    write("emf/every-record.emf", fixture::Emf(100, 100).PlusRecords(EveryRecord().Finish()).Finish());
    constexpr long kHeader = 28;
    for (const auto& [name, plus] :
         {std::pair{"scene", fixture::ScenePlusRecords()}, {"every-record", EveryRecord()}}) {
        const std::vector<uint8_t> records = plus.Finish();
        write(std::string("emfplus/") + name, {records.begin() + kHeader, records.end()});
    }
    write("wmf/scene.wmf", fixture::SceneWmf(1440).Finish());
    write("wmf/scene-window.wmf", fixture::SceneWmf(0).Finish());
    return 0;
}

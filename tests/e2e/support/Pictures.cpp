#include "Pictures.h"

#include <QFile>
#include <QImage>
#include <algorithm>
#include <cmath>

namespace {

QImage Pattern(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(), 128));
    return image;
}

void Append16(QByteArray& out, int value) {
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

bool Save(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

void WriteJpeg(const QString& path, QSize size) { Pattern(size).save(path, "JPG", 90); }

void WriteBmp(const QString& path, QSize size) { Pattern(size).save(path, "BMP"); }

void WriteGif(const QString& path, QSize size) {
    constexpr int MinimumCodeSize = 7;  // 128 colours; codes start 8 bits wide
    constexpr char Clear = char(128);
    constexpr char End = char(129);
    QByteArray out("GIF89a");
    Append16(out, size.width());
    Append16(out, size.height());
    out.append(char(0xE6));  // global colour table of 128 entries
    out.append(2, '\0');
    for (int i = 0; i < 128; ++i) {
        out.append(char(((i >> 5) & 3) * 85));
        out.append(char(((i >> 2) & 7) * 36));
        out.append(char((i & 3) * 85));
    }
    out.append(char(0x2C));
    Append16(out, 0);
    Append16(out, 0);
    Append16(out, size.width());
    Append16(out, size.height());
    out.append('\0');
    out.append(char(MinimumCodeSize));
    // A clear code every 100 pixels keeps the table from growing to 9-bit codes, so each
    // code is one byte.
    QByteArray codes;
    int sinceClear = 100;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            if (sinceClear == 100) {
                codes.append(Clear);
                sinceClear = 0;
            }
            codes.append(char((x * 4 / size.width()) << 5 | (y * 8 / size.height()) << 2 | 1));
            ++sinceClear;
        }
    codes.append(End);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append('\0');
    out.append(char(0x3B));
    Save(path, out);
}

QSize JpegSize(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = file.readAll();
    const auto byte = [&](qsizetype at) { return static_cast<unsigned char>(data.at(at)); };
    if (data.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return {};
    qsizetype at = 2;
    while (at + 9 < data.size()) {
        if (byte(at) != 0xFF) return {};
        const int marker = byte(at + 1);
        const int length = byte(at + 2) << 8 | byte(at + 3);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) return QSize(byte(at + 7) << 8 | byte(at + 8), byte(at + 5) << 8 | byte(at + 6));
        at += 2 + length;
    }
    return {};
}

bool FitsAsExpected(QSize picture, QSize source, QSize box) {
    if (source.width() <= box.width() && source.height() <= box.height()) return picture == source;
    const double scale =
        std::min(double(box.width()) / source.width(), double(box.height()) / source.height());
    return picture.width() <= box.width() && picture.height() <= box.height() &&
        std::abs(picture.width() - source.width() * scale) <= 1.0 &&
        std::abs(picture.height() - source.height() * scale) <= 1.0;
}

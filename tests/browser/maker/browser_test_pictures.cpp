#include "tests/browser/maker/browser_test_pictures.h"

#include <exiv2/exiv2.hpp>

#include <gif_lib.h>

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <vector>

namespace {

// Photographs of the wallpaper package, so that the albums look like albums.
constexpr std::array kPhotographs = {"EveningGlow", "Kite", "BytheWater",  "summer_1am",   "FallenLeaf",
                                     "ColdRipple",  "Path", "PastelHills", "OneStandsOut", "Grey"};

QImage Photograph(int index) {
    static std::map<size_t, QImage> loaded;
    const size_t which = index % kPhotographs.size();
    auto found = loaded.find(which);
    if (found == loaded.end())
        found = loaded
                    .emplace(which,
                             QImage(QString("/usr/share/wallpapers/%1/contents/images/800x600.jpg")
                                        .arg(kPhotographs[which])))
                    .first;
    return found->second;
}

// A sky, a sun and two hills whose colours turn with the index.
QImage Landscape(int index, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int hue = (index * 37) % 360;
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor::fromHsv(hue, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((hue + 30) % 360, 60, 255));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((hue + 180) % 360, 90, 255));
    painter.drawEllipse(QPointF(width * 0.72, height * 0.3), height * 0.12, height * 0.12);
    for (int hill = 0; hill < 2; ++hill) {
        QPainterPath path;
        const double top = height * (0.55 + 0.15 * hill);
        path.moveTo(0, height);
        path.lineTo(0, top);
        path.cubicTo(width * 0.3, top - height * 0.2, width * 0.6, top + height * 0.15, width,
                     top - height * 0.05);
        path.lineTo(width, height);
        painter.setBrush(QColor::fromHsv((hue + 90 + 20 * hill) % 360, 140, 150 - 50 * hill));
        painter.drawPath(path);
    }
    return image;
}

// The middle of the picture in the proportions asked for, then scaled.
QImage Framed(const QImage& source, int width, int height) {
    const double scale = std::max(double(width) / source.width(), double(height) / source.height());
    const int cropWidth = int(width / scale), cropHeight = int(height / scale);
    const QImage middle = source.copy((source.width() - cropWidth) / 2, (source.height() - cropHeight) / 2,
                                      cropWidth, cropHeight);
    return middle.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Qt reads GIF but does not write it; giflib does, from Qt's 256-colour conversion.
bool WriteGif(const QImage& picture, const std::filesystem::path& file) {
    const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    const QList<QRgb> table = indexed.colorTable();
    std::vector<GifColorType> colours(256);
    for (int i = 0; i < int(table.size()) && i < 256; ++i)
        colours[i] = {GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
                      GifByteType(qBlue(table[i]))};

    int error = 0;
    auto close = [](GifFileType* gif) { EGifCloseFile(gif, nullptr); };
    std::unique_ptr<GifFileType, decltype(close)> gif(EGifOpenFileName(file.c_str(), false, &error), close);
    if (!gif) return false;
    std::unique_ptr<ColorMapObject, decltype(&GifFreeMapObject)> map(GifMakeMapObject(256, colours.data()),
                                                                     GifFreeMapObject);
    if (!map ||
        EGifPutScreenDesc(gif.get(), indexed.width(), indexed.height(), 8, 0, map.get()) == GIF_ERROR ||
        EGifPutImageDesc(gif.get(), 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_ERROR)
        return false;
    for (int y = 0; y < indexed.height(); ++y) {
        auto* line = const_cast<GifPixelType*>(indexed.constScanLine(y));
        if (EGifPutLine(gif.get(), line, indexed.width()) == GIF_ERROR) return false;
    }
    return EGifCloseFile(gif.release(), &error) == GIF_OK;
}

}  // namespace

bool WriteTestPicture(const std::filesystem::path& file, PictureFormat format, int index, int width,
                      int height) {
    const QImage photograph = Photograph(index);
    const QImage picture =
        photograph.isNull() ? Landscape(index, width, height) : Framed(photograph, width, height);
    const QString name = QString::fromStdString(file.string());
    switch (format) {
    case PictureFormat::Jpeg:
        return picture.save(name, "JPEG", 90);
    case PictureFormat::Bmp:
        return picture.convertToFormat(QImage::Format_RGB888).save(name, "BMP");
    case PictureFormat::Gif:
        return WriteGif(picture, file);
    }
    return false;
}

bool WriteTestMetadata(const std::filesystem::path& file, const PictureMetadata& metadata) {
    try {
        auto image = Exiv2::ImageFactory::open(file.string());
        image->readMetadata();
        image->xmpData()["Xmp.dc.description"] = "lang=x-default " + metadata.caption;
        image->exifData()["Exif.Photo.DateTimeOriginal"] = metadata.taken;
        image->exifData()["Exif.Image.Make"] = metadata.make;
        image->exifData()["Exif.Image.Model"] = metadata.model;
        image->writeMetadata();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

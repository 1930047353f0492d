#include "wizard/generator/AlbumFacts.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exiv2/exiv2.hpp>
#include <filesystem>
#include <memory>
#include <regex>

#include "wizard/generator/OutputName.h"
#include "wizard/generator/PictureNameEscape.h"
#include "wizard/generator/TextFile.h"

namespace {

namespace fs = std::filesystem;

std::string Trimmed(std::string text) {
    const char* const blank = " \t\r\n\v\f";
    text.erase(0, text.find_first_not_of(blank));
    // Fixed-length EXIF texts are padded with NULs or blanks.
    while (!text.empty() && (text.back() == '\0' || std::strchr(blank, text.back()) != nullptr))
        text.pop_back();
    return text;
}

bool IsUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1
            : (lead >> 5) == 6                 ? 2
            : (lead >> 4) == 14                ? 3
            : (lead >> 3) == 30                ? 4
                                               : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += length;
    }
    return true;
}

// Texts in EXIF and older IPTC carry no character set; what is not UTF-8 is most often Latin-1.
std::string AsUtf8(const std::string& text) {
    if (IsUtf8(text)) return text;
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            result += c;
        } else {
            result += static_cast<char>(0xC0 | (byte >> 6));
            result += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return result;
}

// Cameras fill the description with their own name ("OLYMPUS DIGITAL CAMERA", "SONY DSC").
bool IsCameraFiller(const std::string& text) {
    const bool lowerCase = std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    return !lowerCase && (text.ends_with("CAMERA") || text.ends_with("DSC"));
}

template <typename Data, typename Key>
std::string Text(const Data& data, const char* key) {
    const auto found = data.findKey(Key(key));
    return found == data.end() ? std::string() : Trimmed(found->toString());
}

std::string ExifText(const Exiv2::Image& image, const char* key) {
    return Text<Exiv2::ExifData, Exiv2::ExifKey>(image.exifData(), key);
}

std::string IptcText(const Exiv2::Image& image, const char* key) {
    return Text<Exiv2::IptcData, Exiv2::IptcKey>(image.iptcData(), key);
}

std::string XmpText(const Exiv2::Image& image, const char* key) {
    const auto found = image.xmpData().findKey(Exiv2::XmpKey(key));
    if (found == image.xmpData().end()) return {};
    // A language alternative: the default language's text, else the first there is.
    if (const auto* alternatives = dynamic_cast<const Exiv2::LangAltValue*>(&found->value())) {
        const auto fallback = alternatives->value_.begin();
        const std::string text = found->toString(0);
        return Trimmed(text.empty() && fallback != alternatives->value_.end() ? fallback->second : text);
    }
    return Trimmed(found->toString());
}

// "2024:09:14 16:03:11" (EXIF), "2024-09-14T16:03:11+02:00" (XMP), "2024-09-14" (IPTC) as
// "2024-09-14T16:03:11" or "2024-09-14"; empty for the zeros some cameras write.
std::string DateTaken(const std::string& text) {
    static const std::regex pattern(R"(^(\d{4})[:-](\d{2})[:-](\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2}))?)?)");
    std::smatch m;
    if (!std::regex_search(text, m, pattern) || m[1] == "0000" || m[2] == "00" || m[3] == "00") return {};
    std::string date = m[1].str() + "-" + m[2].str() + "-" + m[3].str();
    if (m[4].matched) date += "T" + m[4].str() + ":" + m[5].str() + ":" + (m[6].matched ? m[6].str() : "00");
    return date;
}

std::string Camera(const Exiv2::Image& image) {
    std::string make = ExifText(image, "Exif.Image.Make");
    std::string model = ExifText(image, "Exif.Image.Model");
    if (make.empty() && model.empty()) {
        make = XmpText(image, "Xmp.tiff.Make");
        model = XmpText(image, "Xmp.tiff.Model");
    }
    // Most models already begin with the maker's name: "Canon" "Canon EOS 5D", "NIKON
    // CORPORATION" "NIKON D750".
    auto lower = [](std::string text) {
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    if (make.empty() || lower(model).starts_with(lower(make.substr(0, make.find(' '))))) return AsUtf8(model);
    return AsUtf8(model.empty() ? make : make + " " + model);
}

std::string Caption(const Exiv2::Image& image) {
    std::string caption = XmpText(image, "Xmp.dc.description");
    if (caption.empty()) caption = IptcText(image, "Iptc.Application2.Caption");
    if (caption.empty()) {
        caption = ExifText(image, "Exif.Image.ImageDescription");
        if (IsCameraFiller(caption)) caption.clear();
    }
    return AsUtf8(caption);
}

// Absolute, so that no name is taken for the library's other sources ("http://…", "-").
std::unique_ptr<Exiv2::Image> OpenImage(const fs::path& file) {
    std::unique_ptr<Exiv2::Image> image(
        Exiv2::ImageFactory::open(fs::absolute(file).string(), false).release());
    image->readMetadata();
    return image;
}

std::optional<PixelSize> SizeOf(const fs::path& file) {
    try {
        const auto image = OpenImage(file);
        if (image->pixelWidth() <= 0 || image->pixelHeight() <= 0) return std::nullopt;
        return PixelSize{image->pixelWidth(), image->pixelHeight()};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string SizeEntry(const char* name, const std::optional<PixelSize>& size) {
    if (!size) return {};
    return std::string(", ") + name + ": [" + std::to_string(size->width) + ", " +
        std::to_string(size->height) + "]";
}

std::string TextEntry(const char* name, const std::string& text) {
    if (text.empty()) return {};
    return std::string(", ") + name + ": '" + ScriptString(text) + "'";
}

}  // namespace

PictureFacts ReadPictureFacts(const std::string& sourceFile, const std::string& storePath,
                              const std::string& outputName, bool largeCopies) {
    PictureFacts facts;
    const fs::path store(storePath);
    facts.thumbnail = SizeOf(store / ThumbnailName(outputName));
    facts.displayCopy = SizeOf(store / DisplayCopyName(outputName));
    if (largeCopies) facts.largeCopy = SizeOf(store / LargeCopyName(outputName));
    try {
        const auto image = OpenImage(sourceFile);
        std::string taken = ExifText(*image, "Exif.Photo.DateTimeOriginal");
        if (DateTaken(taken).empty()) taken = XmpText(*image, "Xmp.exif.DateTimeOriginal");
        if (DateTaken(taken).empty()) taken = XmpText(*image, "Xmp.photoshop.DateCreated");
        if (DateTaken(taken).empty()) taken = IptcText(*image, "Iptc.Application2.DateCreated");
        facts.taken = DateTaken(taken);
        facts.camera = Camera(*image);
        facts.caption = Caption(*image);
    } catch (const std::exception&) {
        // A source without metadata the library knows, or damaged: its copies' sizes remain.
    }
    return facts;
}

std::vector<std::string> FactsScript(const std::vector<PictureFacts>& pictures) {
    std::vector<std::string> lines = {"var varPictureFacts = new Array();"};
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const PictureFacts& p = pictures[i];
        std::string entry = SizeEntry("thumb", p.thumbnail) + SizeEntry("display", p.displayCopy) +
            SizeEntry("large", p.largeCopy) + TextEntry("taken", p.taken) + TextEntry("camera", p.camera) +
            TextEntry("caption", p.caption);
        if (!entry.empty()) entry.erase(0, 1);  // the first entry's comma
        lines.push_back("varPictureFacts[" + std::to_string(i) + "] = {" + entry + " };");
    }
    return lines;
}

bool WriteAlbumFacts(const std::string& sourcePath, const std::string& storePath,
                     const std::vector<std::string>& sourceNames, bool largeCopies) {
    // The library would write its warnings about odd files on standard error.
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    std::vector<PictureFacts> pictures;
    for (const std::string& name : sourceNames)
        pictures.push_back(ReadPictureFacts((fs::path(sourcePath) / name).string(), storePath,
                                            OutputName(name), largeCopies));
    return WriteTextFile((fs::path(storePath) / "photos-info.js").string(),
                         JoinTextLines(FactsScript(pictures)));
}

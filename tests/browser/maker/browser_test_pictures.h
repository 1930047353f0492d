#pragma once
#include <filesystem>
#include <string>

// The source pictures of the browser albums, written in the formats the wizard reads.
enum class PictureFormat { Jpeg, Gif, Bmp };

// Writes picture number `index` of a small, fixed series as width x height pixels: one of
// Debian's wallpaper photographs when it is installed, else a drawn landscape. False when the
// file could not be written.
bool WriteTestPicture(const std::filesystem::path& file, PictureFormat format, int index, int width,
                      int height);

// What a photograph carries about itself, as a camera and a photo editor write it.
struct PictureMetadata {
    std::string caption;  // XMP dc:description
    std::string taken;    // EXIF DateTimeOriginal, "2024:09:14 18:42:00"
    std::string make, model;
};

// Writes the metadata into a JPEG file; false when it could not.
bool WriteTestMetadata(const std::filesystem::path& file, const PictureMetadata& metadata);

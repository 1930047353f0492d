#include "worker/imaging/Exif.h"

#include <libexif/exif-data.h>

#include <cstring>
#include <iterator>
#include <vector>

namespace imaging {
namespace {

constexpr uint8_t kExifPrefix[] = {'E', 'x', 'i', 'f', 0, 0};

int OrientationOfPrefixed(const uint8_t* data, size_t size) {
    ExifData* exif = exif_data_new();
    if (!exif) return 1;
    // Only one tag is wanted: leave maker notes unread and the data as it is.
    exif_data_unset_option(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_unset_option(exif, EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_set_option(exif, EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE);
    exif_data_load_data(exif, data, unsigned(size));
    int orientation = 1;
    if (ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION)) {
        if (entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->size >= 2) {
            const int value = exif_get_short(entry->data, exif_data_get_byte_order(exif));
            if (value >= 1 && value <= 8) orientation = value;
        }
    }
    exif_data_unref(exif);
    return orientation;
}

}  // namespace

int ExifOrientation(const uint8_t* data, size_t size) {
    if (size >= sizeof kExifPrefix && std::memcmp(data, kExifPrefix, sizeof kExifPrefix) == 0)
        return OrientationOfPrefixed(data, size);
    // libexif reads a block only behind the prefix.
    std::vector<uint8_t> block(std::begin(kExifPrefix), std::end(kExifPrefix));
    block.insert(block.end(), data, data + size);
    return OrientationOfPrefixed(block.data(), block.size());
}

}  // namespace imaging

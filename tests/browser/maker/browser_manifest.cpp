#include "tests/browser/maker/browser_manifest.h"

#include <cstdio>
#include <fstream>

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

}  // namespace

bool WriteManifest(const std::filesystem::path& file, const std::vector<MadeAlbum>& albums) {
    std::ofstream out(file, std::ios::binary);
    out << "[\n";
    for (size_t a = 0; a < albums.size(); ++a) {
        const MadeAlbum& album = albums[a];
        out << "  {\"folder\": " << Quoted(album.folder) << ", \"template\": " << Quoted(album.templateName)
            << ", \"style\": " << Quoted(album.style) << ", \"pictures\": " << Quoted(album.pictures)
            << ", \"built\": " << (album.built ? "true" : "false") << ", \"names\": [";
        for (size_t n = 0; n < album.names.size(); ++n) out << (n ? ", " : "") << Quoted(album.names[n]);
        out << "]}" << (a + 1 < albums.size() ? "," : "") << "\n";
    }
    out << "]\n";
    return bool(out.flush());
}

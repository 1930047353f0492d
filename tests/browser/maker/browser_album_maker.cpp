// Makes the albums that the browser tests open: every template set in every style from a
// handful of pictures with awkward names, and albums of 0, 1 and 500 pictures, each built by
// the wizard's own album build with the real worker. Lists them in albums.json.
//
// browser_album_maker OUTPUT_FOLDER
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/browser/maker/browser_manifest.h"
#include "tests/browser/maker/browser_test_pictures.h"
#include "wizard/generator/AlbumBuild.h"
#include "wizard/generator/FileListing.h"

namespace fs = std::filesystem;

namespace {

struct SourcePicture {
    std::string name;
    PictureFormat format;
    int width, height;
};

// Blanks, quotes, '#', '%', '&', '?', '+' and letters beyond ASCII; a GIF, a BMP, a portrait,
// and a very tall and a very wide one, whose display copies are narrower or lower than a thumbnail.
const std::vector<SourcePicture> kStandard = {
    {"Evening glow.jpg", PictureFormat::Jpeg, 800, 600},
    {"it's a \"kite\".jpg", PictureFormat::Jpeg, 640, 480},
    {"#2 by the water.gif", PictureFormat::Gif, 640, 480},
    {"100% & more.bmp", PictureFormat::Bmp, 600, 450},
    {"Fête à Öland.jpeg", PictureFormat::Jpeg, 800, 600},
    {"Cold ripple (tall).jpg", PictureFormat::Jpeg, 450, 600},
    {"Path? a+b;c.jpg", PictureFormat::Jpeg, 800, 533},
    {"Pastel hills.jpg", PictureFormat::Jpeg, 800, 600},
    {"Lighthouse (very tall).jpg", PictureFormat::Jpeg, 200, 1800},
    {"Shore panorama (very wide).jpg", PictureFormat::Jpeg, 2400, 300},
};
constexpr int kMany = 500;

struct Plan {
    std::string pictures;
    int set;  // index into the installed sets (wrapping); -1 for every set
    std::string style;
    bool largeCopies = false;  // as pictavo-cli's --large 1920x1200 makes them
};

const std::vector<std::string> kStyles = {"Web-album", "Single page 4 cols", "Single page 5 cols",
                                          "Single page 6 cols"};

std::vector<Plan> Plans() {
    std::vector<Plan> plans;
    for (const std::string& style : kStyles) plans.push_back({"standard", -1, style});
    plans.push_back({"none", 0, "Web-album"});
    plans.push_back({"none", 1, "Single page 5 cols"});
    plans.push_back({"one", 1, "Web-album"});
    plans.push_back({"one", 0, "Single page 4 cols"});
    plans.push_back({"many", 0, "Web-album"});
    plans.push_back({"many", 1, "Single page 6 cols"});
    plans.push_back({"big", 0, "Web-album", true});
    plans.push_back({"big", 1, "Single page 4 cols", true});
    return plans;
}

std::string StyleKey(const std::string& style) {
    return style == "Web-album" ? "web" : style.substr(std::string("Single page ").size(), 1) + "cols";
}

bool MakePictures(const fs::path& root) {
    bool ok = true;
    fs::create_directories(root / "none");
    fs::create_directories(root / "one");
    ok &= WriteTestPicture(root / "one" / "Only one.jpg", PictureFormat::Jpeg, 8, 800, 600);
    fs::create_directories(root / "standard");
    for (size_t i = 0; i < kStandard.size(); ++i) {
        const SourcePicture& p = kStandard[i];
        ok &= WriteTestPicture(root / "standard" / p.name, p.format, int(i), p.width, p.height);
    }
    // One photograph tells its caption, date and camera; quotes and "<" must reach the page as text.
    ok &= WriteTestMetadata(
        root / "standard" / kStandard[0].name,
        {"Low sun over the bay, \"golden\" <hour>", "2024:09:14 18:42:00", "Canon", "Canon EOS R6"});
    // Photographs larger than a sharp screen, for the large copies.
    fs::create_directories(root / "big");
    for (int i = 0; i < 2; ++i)
        ok &= WriteTestPicture(root / "big" / ("Big " + std::to_string(i + 1) + ".jpg"), PictureFormat::Jpeg,
                               i, 3000, 2000);
    fs::create_directories(root / "many");
    for (int i = 1; i <= kMany; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "picture %03d.jpg", i);
        ok &= WriteTestPicture(root / "many" / name, PictureFormat::Jpeg, i, 64, 48);
    }
    return ok;
}

MadeAlbum Build(const fs::path& programDirectory, const fs::path& pictures, const fs::path& albums,
                const std::string& set, const Plan& plan) {
    MadeAlbum album{
        set + "-" + StyleKey(plan.style) + "-" + plan.pictures, set, plan.style, plan.pictures, {}};
    const fs::path target = albums / album.folder;
    fs::create_directories(target);

    JobSettings job;
    job.SourcePath = (pictures / plan.pictures).string();
    job.StorePath = target.string();
    job.PageTitle = "Autumn walks";
    job.PageInfo = "Pictures from our walks along the river & over the hills.\r\nSeptember, with friends.";
    job.Template = set;
    job.TemplateType = plan.style;
    int running = 0;
    AlbumWindow window{[](const std::string&, const std::string&) { return true; }, [] {},
                       [](double, double) {}, &running};
    AlbumBuild build(job, platform::PlacesOf(programDirectory), window);
    if (plan.largeCopies) build.AddLargeCopies(1920, 1200);
    build.Prepare();
    album.built = build.Run();
    album.names = build.Generated();
    return album;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: browser_album_maker OUTPUT_FOLDER\n");
        return 2;
    }
    const fs::path output = fs::absolute(argv[1]);
    const fs::path programDirectory = PICTAVO_BIN_DIR;
    // Only a folder this program made before, or an empty one, is cleared.
    std::error_code error;
    if (fs::exists(output / "albums.json")) fs::remove_all(output);
    if (!fs::is_empty(output, error) && !error) {
        std::fprintf(stderr, "%s holds files that are not albums of this program\n", output.c_str());
        return 1;
    }
    const std::vector<std::string> sets = ListDirectories((programDirectory / "templates").string());
    if (sets.empty()) {
        std::fprintf(stderr, "no template sets in %s/templates\n", programDirectory.c_str());
        return 1;
    }
    if (!MakePictures(output / "pictures")) {
        std::fprintf(stderr, "could not write the source pictures\n");
        return 1;
    }

    std::vector<MadeAlbum> made;
    for (const Plan& plan : Plans()) {
        if (plan.set >= 0) {
            made.push_back(Build(programDirectory, output / "pictures", output / "albums",
                                 sets[plan.set % sets.size()], plan));
            continue;
        }
        for (const std::string& set : sets)
            made.push_back(Build(programDirectory, output / "pictures", output / "albums", set, plan));
    }
    if (!WriteManifest(output / "albums.json", made)) return 1;
    const bool all = std::all_of(made.begin(), made.end(), [](const MadeAlbum& a) { return a.built; });
    std::printf("%zu albums in %s\n", made.size(), (output / "albums").c_str());
    return all ? 0 : 1;
}

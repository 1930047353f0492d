#include <gtest/gtest.h>

#include "cli/PictureChains.h"
#include "tests/support/TempFolder.h"

namespace {

PictureWork Picture(const std::string& source, const std::string& name, const std::string& target,
                    const std::string& outputName) {
    PictureWork picture;
    picture.name = name;
    picture.thumbnail.input = picture.displayCopy.input = source + name;
    picture.thumbnail.output = target + "thumb_" + outputName;
    picture.displayCopy.output = target + "org_" + outputName;
    return picture;
}

using Chains = std::vector<std::vector<std::size_t>>;

TEST(PictureChains, PicturesSharingAFileFormOneChainInListingOrder) {
    TempFolder sandbox;
    std::string source = sandbox.Folder("src").string() + "/";
    std::string target = sandbox.Folder("album").string() + "/";
    std::string sameAsSource = (sandbox.path() / "album" / ".." / "src").string() + "/";

    struct Case {
        const char* what;
        std::vector<PictureWork> pictures;
        Chains chains;
    };
    const std::vector<Case> cases = {
        {"no pictures", {}, {}},
        {"distinct names",
         {Picture(source, "a.jpg", target, "a.jpg"), Picture(source, "b.jpg", target, "b.jpg"),
          Picture(source, "c.jpg", target, "c.jpg")},
         {{0}, {1}, {2}}},
        {"one output name from three pictures",
         {Picture(source, "a.bmp", target, "a.jpg"), Picture(source, "a.gif", target, "a.jpg"),
          Picture(source, "a.jpg", target, "a.jpg"), Picture(source, "b.jpg", target, "b.jpg")},
         {{0, 1, 2}, {3}}},
        {"chains interleaved in the listing",
         {Picture(source, "a.bmp", target, "a.jpg"), Picture(source, "b.bmp", target, "b.jpg"),
          Picture(source, "a.jpg", target, "a.jpg"), Picture(source, "b.jpg", target, "b.jpg")},
         {{0, 2}, {1, 3}}},
        // The album in the source folder, spelt another way: thumb_a.jpg is a source picture
        // that a.jpg's thumbnail rewrites, so it must be read after that.
        {"target is the source folder",
         {Picture(source, "a.jpg", sameAsSource, "a.jpg"), Picture(source, "b.jpg", sameAsSource, "b.jpg"),
          Picture(source, "thumb_a.jpg", sameAsSource, "thumb_a.jpg")},
         {{0, 2}, {1}}},
        {"a chain joined through its last picture",
         {Picture(source, "org_x.jpg", source, "org_x.jpg"), Picture(source, "y.jpg", source, "y.jpg"),
          Picture(source, "x.jpg", source, "x.jpg")},
         {{0, 2}, {1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PictureChains(c.pictures), c.chains);
    }
}

}  // namespace

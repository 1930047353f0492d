#include "tests/worker/imaging/support/fixture_chart.h"

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace fixture {
namespace {

constexpr int kColumns = 6, kRows = 4, kPatchWidth = 11, kPatchHeight = 13, kInset = 3;

const Rgba kPatches[kColumns * kRows] = {
    {115, 82, 68},   {194, 150, 130}, {98, 122, 157},  {87, 108, 67},   {133, 128, 177}, {103, 189, 170},
    {214, 126, 44},  {80, 91, 166},   {193, 90, 99},   {94, 60, 108},   {157, 188, 64},  {224, 163, 46},
    {56, 61, 150},   {70, 148, 73},   {175, 54, 60},   {231, 199, 31},  {187, 86, 149},  {8, 133, 161},
    {243, 243, 242}, {200, 200, 200}, {160, 160, 160}, {122, 122, 121}, {85, 85, 85},    {52, 52, 52},
};

void ToLab(const Rgba& colour, cmsCIELab& lab) {
    static cmsHTRANSFORM toLab = [] {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHPROFILE labProfile = cmsCreateLab4Profile(nullptr);
        cmsHTRANSFORM t =
            cmsCreateTransform(srgb, TYPE_RGB_DBL, labProfile, TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0);
        cmsCloseProfile(labProfile);
        cmsCloseProfile(srgb);
        return t;
    }();
    const double rgb[3] = {colour.r / 255.0, colour.g / 255.0, colour.b / 255.0};
    cmsDoTransform(toLab, rgb, &lab, 1);
}

}  // namespace

Picture ColourChart() {
    Picture chart{kColumns * kPatchWidth, kRows * kPatchHeight, {}, {}};
    chart.palette.assign(std::begin(kPatches), std::end(kPatches));
    chart.index.resize(size_t(chart.width) * chart.height);
    for (int y = 0; y < chart.height; ++y)
        for (int x = 0; x < chart.width; ++x)
            chart.index[size_t(y) * chart.width + x] = uint8_t(y / kPatchHeight * kColumns + x / kPatchWidth);
    return chart;
}

Picture InProfile(Picture picture, const std::vector<uint8_t>& icc) {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE target = cmsOpenProfileFromMem(icc.data(), cmsUInt32Number(icc.size()));
    cmsHTRANSFORM into =
        cmsCreateTransform(srgb, TYPE_RGBA_8, target, TYPE_RGBA_8, INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA);
    for (Rgba& colour : picture.palette) {
        Rgba converted = colour;
        cmsDoTransform(into, &colour, &converted, 1);
        colour = converted;
    }
    cmsDeleteTransform(into);
    cmsCloseProfile(target);
    cmsCloseProfile(srgb);
    return picture;
}

imaging::Raster RasterOf(const Picture& picture) {
    const bool alpha =
        std::any_of(picture.palette.begin(), picture.palette.end(), [](const Rgba& c) { return c.a != 255; });
    imaging::Raster raster{picture.width, picture.height, alpha ? 4 : 3, {}};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgba c = picture.At(x, y);
            raster.pixels.insert(raster.pixels.end(), {c.r, c.g, c.b});
            if (alpha) raster.pixels.push_back(c.a);
        }
    }
    return raster;
}

double WorstPatchDeltaE(const imaging::Raster& raster, const Picture& chart) {
    if (raster.width != chart.width || raster.height != chart.height) return 1000;
    double worst = 0;
    for (int patch = 0; patch < kColumns * kRows; ++patch) {
        const int left = patch % kColumns * kPatchWidth, top = patch / kColumns * kPatchHeight;
        double sum[3] = {0, 0, 0};
        int count = 0;
        for (int y = top + kInset; y < top + kPatchHeight - kInset; ++y) {
            for (int x = left + kInset; x < left + kPatchWidth - kInset; ++x, ++count) {
                const Rgba c = PixelAt(raster, x, y);
                sum[0] += c.r;
                sum[1] += c.g;
                sum[2] += c.b;
            }
        }
        const Rgba mean{uint8_t(std::lround(sum[0] / count)), uint8_t(std::lround(sum[1] / count)),
                        uint8_t(std::lround(sum[2] / count))};
        cmsCIELab want, got;
        ToLab(chart.palette[chart.IndexAt(left, top)], want);
        ToLab(mean, got);
        worst = std::max(worst, cmsCIE2000DeltaE(&want, &got, 1, 1, 1));
    }
    return worst;
}

double MeanDifference(const imaging::Raster& a, const imaging::Raster& b) {
    if (a.width != b.width || a.height != b.height) return 255;
    double sum = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const Rgba p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    }
    return sum / (3.0 * a.width * a.height);
}

int LargestDifference(const imaging::Raster& a, const imaging::Raster& b) {
    if (a.width != b.width || a.height != b.height) return 255;
    int largest = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const Rgba p = PixelAt(a, x, y), q = PixelAt(b, x, y);
            largest = std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    }
    return largest;
}

bool RunTool(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::string Quoted(const std::filesystem::path& path) {
    std::string quoted = "'";
    for (char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace fixture

#include "tests/worker/imaging/support/fixture_icc.h"

#include <lcms2.h>

namespace fixture {
namespace {

std::vector<uint8_t> Save(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

}  // namespace

std::vector<uint8_t> SrgbProfile() { return Save(cmsCreate_sRGBProfile()); }

std::vector<uint8_t> LinearGreyProfile() {
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), linear);
    cmsFreeToneCurve(linear);
    return Save(profile);
}

std::vector<uint8_t> LabProfile() { return Save(cmsCreateLab4Profile(nullptr)); }

}  // namespace fixture

// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour_profiles.h"

#include <lcms2.h>

#include "core/colour/colour_conversion.h"

#include <cmath>
#include <stdexcept>

namespace kobaru::testing {
namespace {

// Builds ICC profiles in memory with littleCMS and gives tests littleCMS's own answers to compare
// with. Each profile maker assembles an open handle, names it with describe and ends in saved,
// which turns it into bytes and closes it, so the handle must not be used afterwards. The CMYK
// maker also needs an sRGB-to-Lab transform, which has to outlive the sampling of its ink table.
// The last two functions go the other way: they open given profile bytes to convert pixels or to
// read the colour space.
QByteArray saved(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    // Without a buffer littleCMS only reports the size needed; the second call fills the array.
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(static_cast<qsizetype>(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    // An ICC header alone takes 128 bytes, so a failed size query, which leaves 0, ends here,
    // after the handle is closed.
    if (bytes.size() < 128) {
        throw std::runtime_error("test profile not made");
    }
    // Tests compare a profile carried through a file with a second call's:
    // without one fixed date, two calls across a second's edge would differ.
    stampFixedProfileDate(bytes);
    return bytes;
}

void describe(cmsHPROFILE profile, const char* text) {
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(mlu, "en", "US", text);
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, mlu);
    // The profile holds its own copy of the text by now.
    cmsMLUfree(mlu);
}

// CMYK (16-bit, no ink at 0) to Lab through sRGB, with the unusual inks.
int sampleCmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void* toLab) {
    const double c = in[0] / 65535.0;
    const double m = in[1] / 65535.0;
    const double y = in[2] / 65535.0;
    const double k = in[3] / 65535.0;
    // Full black alone leaves red and green 1 - 0.9 = 0.1 but blue 1 - 0.75 = 0.25, so it comes
    // out bluish; no ink at all gives 1, 1, 1.
    const double paper = 1.0 - k * 0.9;
    const double rgb[3] = {
        std::pow((1.0 - c) * (1.0 - 0.2 * m), 1.4) * paper,
        std::pow((1.0 - 0.35 * c) * (1.0 - m), 1.2) * paper,
        std::pow((1.0 - 0.1 * m) * (1.0 - y), 1.1) * (1.0 - k * 0.75),
    };
    cmsCIELab lab;
    cmsDoTransform(static_cast<cmsHTRANSFORM>(toLab), rgb, &lab, 1);
    cmsFloat2LabEncoded(out, &lab);
    // A zero would stop the sampling of the table.
    return 1;
}

cmsToneCurve* gamma(double value) {
    return cmsBuildGamma(nullptr, value);
}

}  // namespace

QByteArray cmykProfile() {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab =
        cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);

    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    // Set before the tags are written: cmsWriteTag picks a tag's type by the version, and version
    // 4 is what gives the lutAtoB type.
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    describe(profile, "Kobaru test CMYK");
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipeline* lut = cmsPipelineAlloc(nullptr, 4, 3);
    // Nine grid points for each of four inks make 9^4 = 6561 nodes, and sampleCmyk fills each with
    // three Lab values.
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
    cmsStageSampleCLut16bit(clut, sampleCmyk, toLab, 0);
    // The lutAtoB type wants curves on both sides of the table.
    cmsPipelineInsertStage(lut, cmsAT_BEGIN, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    // The pipeline owns a stage once it is inserted, so cmsPipelineFree frees the table too.
    cmsPipelineInsertStage(lut, cmsAT_END, clut);
    cmsPipelineInsertStage(lut, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsWriteTag(profile, cmsSigAToB0Tag, lut);
    cmsPipelineFree(lut);
    cmsDeleteTransform(toLab);
    return saved(profile);
}

QByteArray linearGrayProfile() {
    cmsToneCurve* curve = gamma(1.0);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    cmsFreeToneCurve(curve);
    describe(profile, "Kobaru test linear grey");
    return saved(profile);
}

QByteArray wideGamutProfile() {
    const cmsCIExyYTRIPLE primaries = {
        {0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}};
    cmsToneCurve* curve = gamma(1.8);
    // One curve serves all three channels, so it is freed once, after the profile has copied it.
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves);
    cmsFreeToneCurve(curve);
    describe(profile, "Kobaru test wide gamut");
    return saved(profile);
}

std::vector<std::uint8_t> littleCmsToSrgb(const QByteArray& profile,
                                          const std::vector<std::uint8_t>& pixels, int channels,
                                          bool invertedCmyk) {
    cmsHPROFILE source = cmsOpenProfileFromMem(profile.constData(),
                                               static_cast<cmsUInt32Number>(profile.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    const cmsUInt32Number format = channels == 1   ? TYPE_GRAY_8
                                   : channels == 3 ? TYPE_RGB_8
                                   : invertedCmyk  ? TYPE_CMYK_8_REV
                                                   : TYPE_CMYK_8;
    cmsHTRANSFORM transform =
        cmsCreateTransform(source, format, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC,
                           cmsFLAGS_BLACKPOINTCOMPENSATION);
    cmsCloseProfile(source);
    cmsCloseProfile(srgb);
    // A 3-channel format with a grey profile, for one, gives no transform. Both profiles are
    // closed by now, so the throw leaks neither.
    if (transform == nullptr) {
        throw std::runtime_error("test transform not made");
    }
    // Counts whole pixels: 10 bytes of CMYK make 2, hence 6 bytes of sRGB.
    const auto count = static_cast<cmsUInt32Number>(pixels.size() / channels);
    std::vector<std::uint8_t> rgb(count * 3u);
    cmsDoTransform(transform, pixels.data(), rgb.data(), count);
    cmsDeleteTransform(transform);
    return rgb;
}

QByteArray profileColourSpace(const QByteArray& profile) {
    cmsHPROFILE handle = cmsOpenProfileFromMem(profile.constData(),
                                               static_cast<cmsUInt32Number>(profile.size()));
    if (handle == nullptr) {
        return {};
    }
    const cmsColorSpaceSignature space = cmsGetColorSpace(handle);
    cmsCloseProfile(handle);
    QByteArray name(4, '\0');
    for (int i = 0; i < 4; ++i) {
        // The signature keeps its first letter in the highest byte: 0x47524159 shifted by 24, 16,
        // 8 and 0 gives G, R, A, Y.
        name[i] = static_cast<char>((static_cast<std::uint32_t>(space) >> (8 * (3 - i))) & 0xFF);
    }
    return name;
}

}  // namespace kobaru::testing

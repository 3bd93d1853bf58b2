// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/colour/colour_conversion.h"

#include <lcms2.h>

#include <mutex>

namespace kobaru {
namespace {

// littleCMS reports unusable profiles through a log handler as well as by
// its answers; the answers are enough, nothing is printed.
void quietLittleCms() {
    // The handler set here is global to littleCMS while conversions may be made on several
    // threads, so it is set exactly once.
    static std::once_flag once;
    std::call_once(once, [] { cmsSetLogErrorHandler(nullptr); });
}

cmsUInt32Number littleCmsFormat(PixelLayout layout) {
    switch (layout) {
        case PixelLayout::Rgb:
            return TYPE_RGB_8;
        case PixelLayout::Gray:
            return TYPE_GRAY_8;
        case PixelLayout::Cmyk:
            return TYPE_CMYK_8;
        case PixelLayout::InvertedCmyk:
            // The reversed format lets littleCMS flip the ink values as it reads them, so inverted
            // rows need no pass of their own.
            return TYPE_CMYK_8_REV;
    }
    return TYPE_RGB_8;
}

// The data colour space of an ICC header: four bytes at offset 16.
QByteArrayView dataColourSpace(QByteArrayView profile) {
    constexpr qsizetype kHeaderSize = 128;
    // The size is tested first, which keeps both slices inside the data. A profile that is too
    // short or lacks the signature gives an empty view, which equals none of the names in
    // profileDescribes.
    if (profile.size() < kHeaderSize || profile.sliced(36, 4) != QByteArrayView("acsp")) {
        return {};
    }
    return profile.sliced(16, 4);
}

// Closes the profile on every way out of a function. It cannot be copied, since two copies would
// close the same handle twice.
struct ProfileHandle {
    cmsHPROFILE handle;
    explicit ProfileHandle(cmsHPROFILE h) : handle(h) {}
    ~ProfileHandle() {
        if (handle != nullptr) {
            cmsCloseProfile(handle);
        }
    }
    ProfileHandle(const ProfileHandle&) = delete;
    ProfileHandle& operator=(const ProfileHandle&) = delete;
};

}  // namespace

int bytesPerPixel(PixelLayout layout) {
    switch (layout) {
        case PixelLayout::Rgb:
            return 3;
        case PixelLayout::Gray:
            return 1;
        case PixelLayout::Cmyk:
        case PixelLayout::InvertedCmyk:
            return 4;
    }
    return 3;
}

bool profileDescribes(QByteArrayView profile, PixelLayout layout) {
    const QByteArrayView space = dataColourSpace(profile);
    switch (layout) {
        case PixelLayout::Rgb:
            // Names in the header are four bytes long, so the trailing space belongs to the
            // comparison.
            return space == QByteArrayView("RGB ");
        case PixelLayout::Gray:
            return space == QByteArrayView("GRAY");
        case PixelLayout::Cmyk:
        case PixelLayout::InvertedCmyk:
            return space == QByteArrayView("CMYK");
    }
    return false;
}

std::shared_ptr<const ColourConversion> ColourConversion::toSrgb(QByteArrayView profile,
                                                                 PixelLayout layout) {
    // A profile for other pixels is refused before littleCMS sees it: the transform's input format
    // follows from `layout` and has to match the profile's channels.
    if (!profileDescribes(profile, layout)) {
        return nullptr;
    }
    quietLittleCms();
    // Both profiles are closed when this function returns; a finished transform no longer needs
    // them.
    const ProfileHandle source(
        cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size())));
    const ProfileHandle srgb(cmsCreate_sRGBProfile());
    if (source.handle == nullptr || srgb.handle == nullptr) {
        return nullptr;
    }
    // littleCMS keeps the last pixel converted, which saves a good part of
    // the work on flat areas: one conversion serves one thread at a time.
    cmsHTRANSFORM transform = cmsCreateTransform(
        source.handle, littleCmsFormat(layout), srgb.handle, TYPE_RGB_8,
        INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
    if (transform == nullptr) {
        return nullptr;
    }
    // The constructor is private, so std::make_shared cannot reach it. From here the object owns
    // the transform and deletes it in its destructor.
    return std::shared_ptr<const ColourConversion>(new ColourConversion(transform, layout));
}

ColourConversion::ColourConversion(void* transform, PixelLayout layout)
    : transform_(transform), layout_(layout) {}

ColourConversion::~ColourConversion() {
    cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform_));
}

void ColourConversion::convert(const std::uint8_t* in, std::uint8_t* out, int width) const {
    // A negative width would become a huge unsigned count in the cast. The count is in pixels, not
    // bytes: 100 CMYK pixels read 400 bytes and write 300.
    if (width > 0) {
        cmsDoTransform(static_cast<cmsHTRANSFORM>(transform_), in, out,
                       static_cast<cmsUInt32Number>(width));
    }
}

const QByteArray& srgbProfile() {
    // Built once, on the first call, and safe against several threads arriving together. A failure
    // is kept too: every later call then returns the same empty array.
    static const QByteArray profile = [] {
        quietLittleCms();
        const ProfileHandle srgb(cmsCreate_sRGBProfile());
        cmsUInt32Number size = 0;
        // With a null buffer littleCMS only reports the size needed; the second call below fills a
        // buffer of that size.
        if (srgb.handle == nullptr || !cmsSaveProfileToMem(srgb.handle, nullptr, &size)) {
            return QByteArray();
        }
        QByteArray bytes(static_cast<qsizetype>(size), '\0');
        if (!cmsSaveProfileToMem(srgb.handle, bytes.data(), &size)) {
            return QByteArray();
        }
        bytes.truncate(static_cast<qsizetype>(size));
        stampFixedProfileDate(bytes);
        return bytes;
    }();
    return profile;
}

void stampFixedProfileDate(QByteArray& profile) {
    // The header's dateTimeNumber: year, month, day, hours, minutes, seconds,
    // each a big-endian 16-bit number, at bytes 24 to 35.
    constexpr qsizetype dateOffset = 24;
    constexpr char fixedDate[12] = {0x07, char(0xEA), 0, 1, 0, 1, 0, 0, 0, 0, 0, 0};
    // The replacement is as long as what it replaces, so no later offset in the profile moves. The
    // year is 0x07 * 256 + 0xEA = 1792 + 234 = 2026.
    if (profile.size() >= 128) {
        profile.replace(dateOffset, sizeof fixedDate, fixedDate, sizeof fixedDate);
    }
}

}  // namespace kobaru

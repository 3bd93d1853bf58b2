// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace kobaru {

// Which side of the picture receives the new size.
enum class SizeMode : int {
    smVertical = 0,    // the height
    smHorizontal = 1,  // the width
    smLongSide = 2,
    smShortSide = 3,
    smFitBox = 4,  // "枠内": within Size x BoxHeight, the proportions kept
    smScale = 5,   // "倍率": both sides at Size percent (1-100)
};

// Applied to the decoded picture before the new size is computed.
enum class RotationMode : int {
    rmNone = 0,
    rmRight90 = 1,  // quarter turn clockwise
    rmLeft90 = 2,   // quarter turn counter-clockwise
    rm180 = 3,
    rmFlipHorizontal = 4,  // mirror left to right
    rmFlipVertical = 5,    // mirror top to bottom
};

// What a converted file keeps of its source's metadata.
enum class MetadataMode : int {
    None = 0,           // pixels only
    ColourProfile = 1,  // the ICC profile
    All = 2,            // the ICC profile, EXIF, XMP and IPTC
};

// What a conversion does with the colours of its source.
enum class ColourMode : int {
    Keep = 0,  // pixels as they are, with their profile; only CMYK and grey
               // photos with a profile are converted to sRGB
    Srgb = 1,  // every picture converted from its profile to sRGB
};

inline constexpr int kMinSize = 8;
inline constexpr int kMaxSize = 3999;
inline constexpr int kMaxSharp = 5;
inline constexpr int kMaxQuality = 100;
inline constexpr int kMinScalePercent = 1;
inline constexpr int kMaxScalePercent = 100;
inline constexpr int kMaxAddNameLength = 6;

// The characters a file-name suffix may not hold (they would leave the save
// folder or make a name the file systems of the photos' users refuse).
inline constexpr QStringView kRefusedAddNameCharacters = u"\"*,./:;<>?\\|";

// A suffix refuses those twelve and every control character (a pasted TAB or
// line feed would make a name no one can type).
inline bool isRefusedAddNameCharacter(QChar c) {
    return c.category() == QChar::Other_Control || kRefusedAddNameCharacters.contains(c);
}

// The options of one conversion, shared by the batch run, the detail
// dialog's sample and kobaru-batch.
struct ConversionSettings {
    SizeMode SizePos = SizeMode::smLongSide;
    int Size = 160;  // pixels; under smScale a percent; under smFitBox the box's width
    int BoxHeight = 120;  // the box's height under smFitBox, pixels
    int Sharp = 3;
    int Quality = 70;  // 0 is written as 1
    bool Progressive = false;
    RotationMode Rotation = RotationMode::rmNone;
    QString AddName = QStringLiteral("-s");
    // Turn the picture upright by its EXIF orientation before everything else.
    bool FollowOrientation = true;
    MetadataMode Metadata = MetadataMode::ColourProfile;
    ColourMode Colour = ColourMode::Keep;
    // Keep the source's own size where the new one would be larger.
    bool NoEnlarge = false;
    // Give each written file its source's modification and access times.
    bool KeepDates = false;
    // The largest file to write, in bytes, metadata included; 0: no limit.
    // The quality is lowered as far as needed, never raised.
    int MaxFileSize = 0;

    friend bool operator==(const ConversionSettings&, const ConversionSettings&) = default;
};

// The quality handed to the encoder: the library knows no quality 0.
inline int encoderQuality(int quality) {
    return quality < 1 ? 1 : quality;
}

}  // namespace kobaru

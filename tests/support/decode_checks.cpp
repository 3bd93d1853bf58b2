// SPDX-License-Identifier: GPL-3.0-or-later
#include "decode_checks.h"

#include "core/run/convert_file.h"
#include "core/formats/jpeg_decoder.h"

namespace kobaru::testing {

::testing::AssertionResult refusedAs(const QByteArray& bytes, FailureKind kind,
                                     const QString& format, const DecodeOptions& options) {
    try {
        const Picture picture = decodePhoto(bytes, options);
        return ::testing::AssertionFailure()
               << "decoded a " << picture.width() << " x " << picture.height()
               << " picture from " << bytes.size() << " bytes";
    } catch (const ConversionError& e) {
        const Failure& failure = e.failure();
        // The kind is compared first, so a wrong kind is told with its own message. Exceptions of
        // other types are not caught and reach the test itself.
        if (failure.kind != kind) {
            return ::testing::AssertionFailure()
                   << "failed as kind " << static_cast<int>(failure.kind) << ": " << e.what();
        }
        // For kinds outside these three the format and detail are not compared, so callers may
        // leave `format` at its empty default.
        const bool namesFormat = kind == FailureKind::BadPicture ||
                                 kind == FailureKind::DataCutShort ||
                                 kind == FailureKind::BeyondLimits;
        if (namesFormat && (failure.format != format || failure.detail.isEmpty())) {
            return ::testing::AssertionFailure()
                   << "a bad " << failure.format.toStdString() << " picture, for \""
                   << failure.detail.toStdString() << "\"";
        }
        return ::testing::AssertionSuccess();
    }
}

QSize convertedSize(const QByteArray& photo, int longSide, bool followOrientation) {
    ConversionSettings settings;
    settings.SizePos = SizeMode::smLongSide;
    settings.Size = longSide;
    settings.FollowOrientation = followOrientation;
    // The size is read back from the encoded JPEG, not worked out from the settings. A
    // ConversionError passes on to the caller here, unlike in conversionOutcome.
    const JpegDecoder written(convertPhoto(photo, settings).bytes, {});
    return {written.width(), written.height()};
}

ConversionOutcome conversionOutcome(const QByteArray& bytes, const ConversionSettings& settings,
                                    const DecodePolicy& policy) {
    try {
        EncodedPhoto converted = convertPhoto(bytes, settings, nullptr, policy);
        // A picture cut short can still convert, so `cutShort` may be true beside real bytes and
        // no failure.
        return {std::move(converted.bytes), std::nullopt, converted.cutShort};
    } catch (const ConversionError& e) {
        // On failure the bytes stay empty and `cutShort` keeps its default of false, so two
        // outcomes that failed alike compare equal.
        return {{}, e.failure()};
    }
}

}  // namespace kobaru::testing

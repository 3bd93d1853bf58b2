// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/conversion_error.h"
#include "core/base/conversion_settings.h"
#include "core/formats/photo_decoder.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include <optional>

namespace kobaru::testing {

// Whether decoding `bytes` whole fails as `kind`; a failure about a format's
// picture (bad, cut short, beyond limits) must also name
// `format` and give a reason. A picture decoded, or another failure, is told.
::testing::AssertionResult refusedAs(const QByteArray& bytes, FailureKind kind,
                                     const QString& format = {},
                                     const DecodeOptions& options = {});

// The size of the JPEG file a conversion of `photo` to `longSide` on its
// long side writes (upright by its orientation when `followOrientation`).
QSize convertedSize(const QByteArray& photo, int longSide, bool followOrientation = true);

// What a conversion of `bytes` came to: the bytes written, or the failure.
struct ConversionOutcome {
    QByteArray bytes;
    std::optional<Failure> failure;
    bool cutShort = false;  // the data ended before the picture
    friend bool operator==(const ConversionOutcome&, const ConversionOutcome&) = default;
};
ConversionOutcome conversionOutcome(const QByteArray& bytes, const ConversionSettings& settings,
                                    const DecodePolicy& policy = {});

}  // namespace kobaru::testing

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/formats/photo_decoder.h"

#include <QByteArray>

#include <memory>

namespace kobaru {

// A HEIF/AVIF file's decoder (see PhotoDecoder).
std::unique_ptr<PhotoDecoder> openHeifDecoder(const QByteArray& bytes, const DecodeOptions& options);

}  // namespace kobaru

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/conversion_error.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kobaru::testing {

// A photo of the folder that no reader takes, and the kind of failure it
// gives.
struct UnreadablePhoto {
    QString name;
    FailureKind kind;
    QString saying;  // how its failure begins after "ファイル PATH "
};

// Writes `count` photos into `folder`, named "p01.jpg", "p02.jpg", … in list
// order, each a different small picture; three of them cannot be read: a
// JPEG damaged after its start ("p05.jpg"), a PNG cut short ("p11.png") and
// a run-length compressed BMP cut short ("p17.bmp"), the last two
// written by ImageMagick. `count` is at least 17. Answers the three, in list order.
std::vector<UnreadablePhoto> writePhotosWithThreeUnreadable(const QString& folder, int count);

// The names of the photos `writePhotosWithThreeUnreadable` wrote, in list order.
QStringList photoNames(int count);

}  // namespace kobaru::testing

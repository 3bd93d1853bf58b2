// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace kobaru::testing {

// A load folder holding a tree of photos as people keep their archives:
//
//   top/b.jpg, top/A b.jpg, top/link.jpg -> b.jpg
//   top/2024/c.JPG
//   top/2024/03 春/IMG_0001.jpg, top/2024/03 春/back -> ../.. (a loop)
//   top/album/d.jpg
//   top/.thumbs/t.jpg (a hidden folder)
//
// Each photo is a different small picture. `top` must exist.
void makePhotoTree(const QString& top);

// The tree listed with its sub-folders, in the list's order.
QStringList photoTreeListing();

// The same with the option off: the top folder alone.
QStringList photoTreeTopListing();

// The files below `folder`, each by its path relative to it, sorted.
QStringList filesBelow(const QString& folder);

}  // namespace kobaru::testing

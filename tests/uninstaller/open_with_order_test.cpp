// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/open_with_order.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qbuninst {
namespace {

// The cache texts below spell this name out again, so changing it here alone leaves them without
// the entry that is to be moved.
const QString kKobaru = u"example.tessaline.kobaru.desktop"_s;

TEST(OpenWithOrderTest, OwnEntriesGoBehindEveryOtherApplicationOfTheirType) {
    struct Case {
        const char* name;
        QByteArray cache;
        // Texts read after `cache`, in this order: an application named in an earlier one is
        // placed before those of the next.
        QList<QByteArray> later;
        // The whole text expected back. Empty means that `cache` must come back byte for byte.
        QByteArray placed;
    };
    const QByteArray systemCache =
        "[MIME Cache]\nimage/jpeg=viewer.desktop;gimp.desktop;\nimage/png=viewer.desktop;\n";
    // The second row traced for image/png: mine.desktop is in the user's cache and stays first,
    // the system cache adds viewer.desktop, the third text repeats mine.desktop, which is dropped,
    // and adds other.desktop. Kobaru, first at the start, ends last.
    const Case cases[] = {
        {"alone in the user's cache: the system's come first",
         "[MIME Cache]\nimage/jpeg=example.tessaline.kobaru.desktop;\n", {systemCache},
         "[MIME Cache]\nimage/jpeg=viewer.desktop;gimp.desktop;example.tessaline.kobaru.desktop;\n"},
        {"the user's own applications stay first, once each",
         "[MIME Cache]\nimage/png=example.tessaline.kobaru.desktop;mine.desktop;\n",
         {systemCache, "[MIME Cache]\nimage/png=mine.desktop;other.desktop;\n"},
         "[MIME Cache]\nimage/png=mine.desktop;viewer.desktop;other.desktop;"
         "example.tessaline.kobaru.desktop;\n"},
        {"a folder's defaults come before its cache, as the lookup reads them",
         "[MIME Cache]\nimage/png=example.tessaline.kobaru.desktop;\n",
         {"[Default Applications]\nimage/png=chosen.desktop\n", systemCache},
         "[MIME Cache]\nimage/png=chosen.desktop;viewer.desktop;example.tessaline.kobaru.desktop;\n"},
        {"a type nobody else opens keeps Kobaru; lines without it stay as they were",
         "[MIME Cache]\nimage/heic=example.tessaline.kobaru.desktop;\ntext/plain=editor.desktop;\n",
         {systemCache}, ""},
        {"only the cache's own section", "[Other]\nimage/png=example.tessaline.kobaru.desktop;\n",
         {systemCache}, ""},
    };
    for (const Case& c : cases) {
        // A row that expects no change leaves `placed` empty, so its text isn't written twice.
        const QByteArray expected = c.placed.isEmpty() ? c.cache : c.placed;
        EXPECT_EQ(placeBehindOthers(c.cache, {kKobaru}, c.later), expected) << c.name;
    }
}

}  // namespace
}  // namespace qbuninst

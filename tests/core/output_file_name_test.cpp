// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run/output_file_name.h"

#include <gtest/gtest.h>

namespace kobaru {
namespace {

// Runs OutputFileName over a table of save folder, item name, suffix and expected path, one test
// per row.
struct NameCase {
    const char* saveFolder;
    const char* item;
    const char* addName;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of NameCase.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.saveFolder << " + " << c.item << " + '" << c.addName << "'";
}

class OutputFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(OutputFileNameTest, PutsTheSuffixBeforeTheExtensionAsWritten) {
    // The literals are decoded as UTF-8, which the row with a Japanese name needs.
    const NameCase& c = GetParam();
    EXPECT_EQ(OutputFileName(QString::fromUtf8(c.saveFolder), QString::fromUtf8(c.item),
                             QString::fromUtf8(c.addName)),
              QString::fromUtf8(c.expected));
}

// The last dot divides the name: a.b.jpg gives a.b-s.jpg, and .jpg has an empty stem and gives
// -t.jpg. The extensions JPG, jpg and JPEG stay as written, while HEIC, tiff or none at all become
// .jpg.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFileNameTest,
    ::testing::Values(NameCase{"/photos/out", "IMG_0012.JPG", "-s", "/photos/out/IMG_0012-s.JPG"},
                      NameCase{"/photos/out", "a.b.jpg", "-s", "/photos/out/a.b-s.jpg"},
                      NameCase{"/photos/out/", "a.jpg", "_M", "/photos/out/a_M.jpg"},
                      // only one trailing delimiter goes
                      NameCase{"/photos//", "a.jpg", "-s", "/photos//a-s.jpg"},
                      // the root folder plays the drive root: one delimiter
                      NameCase{"/", "IMG_0012.JPG", "-s", "/IMG_0012-s.JPG"},
                      NameCase{"/in", "noext", "-s", "/in/noext-s.jpg"},
                      NameCase{"/in", "IMG_1.HEIC", "-s", "/in/IMG_1-s.jpg"},
                      NameCase{"/in", "scan.tiff", "", "/in/scan.jpg"},
                      NameCase{"/in", "a.JPEG", "-s", "/in/a-s.JPEG"},
                      NameCase{"/in", "写真.jpg", "", "/in/写真.jpg"},
                      NameCase{"/in", ".jpg", "-t", "/in/-t.jpg"}));

}  // namespace
}  // namespace kobaru

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/app_identity.h"

#include <QApplication>
#include <QIcon>

#include <gtest/gtest.h>

namespace kobaru {
namespace {

// Docks match a window to its menu entry by this name, so it must be the
// installed entry's (share/applications/<id>.desktop).
TEST(ApplicationIdentity, NamesTheDesktopEntryAndCarriesTheIcon) {
    setApplicationIdentity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(KOBARU_APP_ID));
    const QIcon icon = QApplication::windowIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {32, 48}) {
        EXPECT_EQ(icon.pixmap(size, size).size(), QSize(size, size)) << size;
    }
}

TEST(ApplicationIdentity, OnlyHelpAndVersionAreAnsweredOnTheCommandLine) {
    const char* version[] = {"kobaru", "photo.jpg", "--version"};
    EXPECT_EQ(commandLineAnswer(3, version), QStringLiteral("kobaru " KOBARU_VERSION "\n"));
    const char* help[] = {"kobaru", "--help"};
    ASSERT_TRUE(commandLineAnswer(2, help));
    EXPECT_TRUE(commandLineAnswer(2, help)->startsWith(QStringLiteral("使い方: kobaru")));
    const char* files[] = {"kobaru", "a.jpg", "--versions", "-h"};
    EXPECT_EQ(commandLineAnswer(4, files), std::nullopt);
}

}  // namespace
}  // namespace kobaru

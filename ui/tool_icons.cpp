// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tool_icons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace kobaru {
namespace {

// Two linked rings, for the folder link where neither the theme nor the style
// has a picture.
QIcon drawnLink() {
    QPixmap pixmap(16, 16);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x20, 0x40, 0x90), 2));
    // The pen is 2 wide and reaches 1 pixel beyond each outline, so the rings together span 0.5 to
    // 15.5 of the 16 pixels. They overlap between 6.5 and 9.5, which makes them look linked.
    painter.drawRoundedRect(QRectF(1.5, 5.5, 8, 5), 2.5, 2.5);
    painter.drawRoundedRect(QRectF(6.5, 5.5, 8, 5), 2.5, 2.5);
    return QIcon(pixmap);
}

}  // namespace

// The fallback is an ordinary argument of fromTheme, so it is built at each call even when the
// theme has the picture.
QIcon toolIcon(ToolIcon icon) {
    // Looked up anew at each call, so icons fetched after a change of style follow the new one.
    // The application object must exist by then.
    QStyle* style = QApplication::style();
    switch (icon) {
        case ToolIcon::OpenPictures:
            return QIcon::fromTheme(QStringLiteral("document-open"),
                                    style->standardIcon(QStyle::SP_DialogOpenButton));
        case ToolIcon::LoadFolder:
            return QIcon::fromTheme(QStringLiteral("folder-open"),
                                    style->standardIcon(QStyle::SP_DirOpenIcon));
        case ToolIcon::SaveFolder:
            return QIcon::fromTheme(QStringLiteral("document-save-as"),
                                    style->standardIcon(QStyle::SP_DialogSaveButton));
        case ToolIcon::FolderLink:
            return QIcon::fromTheme(QStringLiteral("insert-link"), drawnLink());
        // Uses the same theme name and fallback as Refresh, so the two pictures are identical.
        case ToolIcon::Convert:
            return QIcon::fromTheme(QStringLiteral("view-refresh"),
                                    style->standardIcon(QStyle::SP_BrowserReload));
        case ToolIcon::Refresh:
            return QIcon::fromTheme(QStringLiteral("view-refresh"),
                                    style->standardIcon(QStyle::SP_BrowserReload));
        case ToolIcon::NewFolder:
            return QIcon::fromTheme(QStringLiteral("folder-new"),
                                    style->standardIcon(QStyle::SP_FileDialogNewFolder));
        case ToolIcon::Home:
            return QIcon::fromTheme(QStringLiteral("go-home"),
                                    style->standardIcon(QStyle::SP_DirHomeIcon));
    }
    // Reached only with a value outside the enumeration; the result is then a null icon.
    return {};
}

}  // namespace kobaru

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about_form.h"

#include "kobaru_version.h"
#include "ui/app_fonts.h"
#include "ui/dialog_frame.h"
#include "ui/dialog_placement.h"
#include "ui/help_viewer.h"
#include "ui/licence_notice.h"
#include "ui/message_box.h"
#include "ui/title_box.h"
#include "ui/url_opener.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace kobaru {
namespace {

// Builds the About dialog at fixed pixel positions and makes the maker's name work as a link. That
// name is an ordinary label: the dialog filters its mouse events in eventFilter and passes a
// completed click to makerLinkClick. Where the click leads depends on kMakerWebAddress, either to
// the web page or to the program's own help window. The widgets are made with a parent, which
// deletes them.
QLabel* label(const QString& text, QWidget* parent, QRect geometry, const QFont& font,
              const QColor& colour) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setFont(font);
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    return l;
}

}  // namespace

// While there is no web address, the help page returned here serves just for the link's tooltip;
// makerLinkClick then opens the help window without it.
QUrl makerPageAddress() {
    const QString web = QString::fromLatin1(kMakerWebAddress);
    return web.isEmpty() ? HelpViewer::contentsPageAddress() : QUrl(web);
}

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Kobaruについて"));
    setUpFixedDialog(this, {268, 125}, msPGothic(12));

    titleBox = new TitleBox(this);
    titleBox->setGeometry(1, 3, 264, 86);
    // The labels' design widths: 104 for the name, 106 for the version.
    titleBox->addShadowedText(QStringLiteral("Kobaru"), msPGothic(35, true), {17, 3}, {2, 2}, 104);
    QFont versionFont = msGothic(12, true);
    versionFont.setUnderline(true);
    titleBox->addShadowedText(QStringLiteral("Version ") + QLatin1String(kVersion), versionFont,
                            {139, 20}, {1, 1}, 106);

    const QColor navy(0x00, 0x00, 0x80);
    // The labels are children of titleBox, so their positions count from its corner at (1, 3):
    // {22, 41} lies at (23, 44) in the dialog.
    platformsLabel = label(QStringLiteral("for Linux (Debian 12, Qt 6)."), titleBox,
                           {22, 41, 224, 13}, msGothic(13), navy);
    producedByLabel =
        label(QStringLiteral("Produced by"), titleBox, {24, 60, 113, 12}, msUiGothic(12), Qt::blue);
    // Aligned to the right so that the text ends at 24 + 113 = 137, just before the maker's name
    // at 144, whatever width the font gives it.
    producedByLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont linkFont = msUiGothic(12);
    linkFont.setUnderline(true);
    makerLink = label(QStringLiteral("Tessaline."), titleBox, {144, 59, 94, 12}, linkFont, Qt::blue);
    makerLink->setCursor(Qt::PointingHandCursor);
    // PreferLocalFile shows an installed help page as a plain path instead of a file: address.
    makerLink->setToolTip(makerPageAddress().toDisplayString(QUrl::PreferLocalFile));
    // A plain QLabel has no clicked signal, so the dialog watches the label's events itself.
    makerLink->installEventFilter(this);

    acceptButton = okButton(this, QStringLiteral("OK"), {102, 96, 75, 25});
    connect(acceptButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* detailsButton = new QPushButton(QStringLiteral("詳細..."), this);
    detailsButton->setObjectName(QStringLiteral("licenceDetailsButton"));
    detailsButton->setGeometry(188, 96, 72, 25);
    connect(detailsButton, &QPushButton::clicked, this, [this] {
        showMessage(this, {windowTitle(), licenceNotice(), QMessageBox::Information});
    });
}

// The dialog is placed before the base class handles the event. This happens at each show, so a
// dialog that was moved, closed and shown again is centred anew.
void TAboutForm::showEvent(QShowEvent* event) {
    beforeShowing();
    QDialog::showEvent(event);
}

void TAboutForm::beforeShowing() {
    placeCentredOver(this, parentWidget(), false);
}

// The label keeps the mouse while the button is down, so a release after dragging away still
// arrives here, with a position outside the label. The check against rect() lets the user cancel a
// click that way. Returning true keeps the handled release from the label; other events go to the
// base class.
bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == makerLink && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        makerLink->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        makerLinkClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Without a web address the help's contents page opens in the program's own
// help window: the desktop's opener may hand an HTML file to a text editor.
void TAboutForm::makerLinkClick() {
    if (QString::fromLatin1(kMakerWebAddress).isEmpty()) {
        helpViewer().showFinder();
        return;
    }
    openWebAddress(makerPageAddress());
}

}  // namespace kobaru

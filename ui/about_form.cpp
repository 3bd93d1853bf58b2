#include "ui/about_form.h"

#include "kobaru_version.h"
#include "ui/app_fonts.h"
#include "ui/dialog_frame.h"
#include "ui/dialog_placement.h"
#include "ui/forms.h"
#include "ui/help_viewer.h"
#include "ui/licence_notice.h"
#include "ui/main_form.h"
#include "ui/message_box.h"
#include "ui/title_box.h"
#include "ui/url_opener.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace kobaru {
namespace {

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

QUrl makerPageAddress() {
    const QString web = QString::fromLatin1(kMakerWebAddress);
    return web.isEmpty() ? HelpViewer::contentsPageAddress() : QUrl(web);
}

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Kobaruについて"));
    setUpFixedDialog(this, {268, 125}, msPGothic(12));

    Panel5 = new TitleBox(this);
    Panel5->setGeometry(1, 3, 264, 86);
    // The labels' design widths: 104 for the name, 106 for the version.
    Panel5->addShadowedText(QStringLiteral("Kobaru"), msPGothic(35, true), {17, 3}, {2, 2}, 104);
    QFont versionFont = msGothic(12, true);
    versionFont.setUnderline(true);
    Panel5->addShadowedText(QStringLiteral("Version ") + QLatin1String(kVersion), versionFont,
                            {139, 20}, {1, 1}, 106);

    const QColor navy(0x00, 0x00, 0x80);
    Label16 = label(QStringLiteral("for Windows 95/98/Me/NT4.0/2000."), Panel5, {22, 41, 224, 13},
                    msGothic(13), navy);
    Label14 =
        label(QStringLiteral("Produced by"), Panel5, {24, 60, 113, 12}, msUiGothic(12), Qt::blue);
    Label14->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont linkFont = msUiGothic(12);
    linkFont.setUnderline(true);
    Label15 = label(QStringLiteral("Tessaline."), Panel5, {144, 59, 94, 12}, linkFont, Qt::blue);
    Label15->setCursor(Qt::PointingHandCursor);
    Label15->setToolTip(makerPageAddress().toDisplayString(QUrl::PreferLocalFile));
    Label15->installEventFilter(this);

    BitBtn1 = okButton(this, QStringLiteral("OK"), {102, 96, 75, 25});
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto* detailsButton = new QPushButton(QStringLiteral("詳細..."), this);
    detailsButton->setObjectName(QStringLiteral("licenceDetailsButton"));
    detailsButton->setGeometry(188, 96, 72, 25);
    connect(detailsButton, &QPushButton::clicked, this, [this] {
        showMessage(this, {windowTitle(), licenceNotice(), QMessageBox::Information});
    });
}

void TAboutForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TAboutForm::FormShow() {
    placeCentredOver(this, forms().MainForm, false);
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label15 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        Label15->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        Label15Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutForm::Label15Click() {
    openWebAddress(makerPageAddress());
}

}  // namespace kobaru

// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/progress_dialog.h"

#include "uninstaller/texts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace qbuninst {
namespace {

// Sizes and positions are in dialog units, converted to pixels by the font's base units. The
// height of 117 ends above the details pane, which starts at 123, so the pane stays out of view
// until the dialog grows.
constexpr int kClientWidth = 210;
constexpr int kClientHeight = 117;
constexpr std::array<int, ProgressDialog::kPhaseCount> kMarkerTop = {54, 73, 92};
constexpr std::array<int, ProgressDialog::kPhaseCount> kPhaseTextTop = {53, 72, 91};

QLabel* addLabel(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps a product name that contains markup characters from being rendered as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

// The font must be set before the base units are taken from it, because each position in
// buildControls depends on them.
ProgressDialog::ProgressDialog()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(texts::kCaption);
    setFont(dialogFont());
    const DialogBaseUnits units = DialogBaseUnits::forFont(font());
    buildControls(units);
    // Kept so that switching the details off returns to exactly this size.
    savedClientSize_ = QSize(units.toPixelsX(kClientWidth), units.toPixelsY(kClientHeight));
    setFixedSize(savedClientSize_);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), savedClientSize_);
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void ProgressDialog::buildControls(const DialogBaseUnits& units) {
    auto* icon = new QLabel(this);
    icon->setPixmap(windowIcon().pixmap(32, 32));
    icon->move(units.toPixelsX(7), units.toPixelsY(12));
    icon->resize(32, 32);

    nameLabel_ = addLabel(this, texts::kAppNamePlaceholder, units.toPixels(35, 12, 117, 8));
    statusLabel_ = addLabel(this, texts::kWillUninstall, units.toPixels(35, 26, 117, 8));

    closeButton_ = new QPushButton(texts::kCancel, this);
    closeButton_->setGeometry(units.toPixels(153, 7, 50, 14));
    closeButton_->setDefault(true);
    closeButton_->hide();
    // accept ends in done, which has no effect until completed_ is set.
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

    detailsToggle_ = new QPushButton(texts::kDetails, this);
    detailsToggle_->setGeometry(units.toPixels(153, 24, 50, 14));
    detailsToggle_->setCheckable(true);
    // Without this the toggle would become the default button on gaining focus, and Enter would
    // switch the details instead of closing.
    detailsToggle_->setAutoDefault(false);
    detailsToggle_->hide();
    connect(detailsToggle_, &QPushButton::toggled, this, &ProgressDialog::DetailsToggled);

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setGeometry(units.toPixels(7, 45, 196, 63));

    for (int phase = 0; phase < kPhaseCount; ++phase) {
        auto* marker = new QLabel(this);
        marker->move(units.toPixelsX(25), units.toPixelsY(kMarkerTop[phase]));
        marker->resize(11, 8);
        // The label must be stored before setMarker, which draws through this array.
        markerLabels_[phase] = marker;
        setMarker(phase, MarkerState::Pending);
        addLabel(this, texts::phaseText(phase), units.toPixels(36, kPhaseTextTop[phase], 138, 8));
    }

    detailsPane_ = new QPlainTextEdit(this);
    detailsPane_->setGeometry(units.toPixels(7, 123, 196, 83));
    detailsPane_->setReadOnly(true);
    detailsPane_->setLineWrapMode(QPlainTextEdit::NoWrap);
    detailsPane_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    detailsPane_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ProgressDialog::setDisplayName(const QString& name) {
    nameLabel_->setText(name);
}

// The phase must be from 0 to kPhaseCount - 1, as neither array access is checked. The state is
// kept beside the picture so that marker can report it.
void ProgressDialog::setMarker(int phase, MarkerState state) {
    markers_[phase] = state;
    markerLabels_[phase]->setPixmap(markerPicture(state, palette()));
}

// details_ keeps CR LF line ends, while the pane gets a copy with plain LF. The pane's whole text
// is replaced on each call, so details_ remains the one source of what is shown.
void ProgressDialog::AppendLogLine(const QString& prefix, const QString& name,
                                   const QString& resultWord) {
    details_ += prefix + u' ' + name + u' ' + resultWord + QStringLiteral("\r\n");
    QString shown = details_;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    detailsPane_->setPlainText(shown);
}

void ProgressDialog::enterCompletedState() {
    // This flag is what lets done and closeEvent through; the button and Escape do nothing before
    // it is set.
    completed_ = true;
    closeButton_->setText(texts::kClose);
    closeButton_->show();
    detailsToggle_->show();
    statusLabel_->setText(texts::kUninstallDone);
    closeButton_->setFocus();
}

void ProgressDialog::DetailsToggled(bool on) {
    QSize size = savedClientSize_;
    if (on) {
        // A fixed growth in the system font's units clipped the pane's lower
        // part whenever that font was smaller than the dialog's: the dialog
        // grows to the pane itself instead.
        size.setHeight(detailsPane_->geometry().bottom() + 1 + detailsPane_->x());
    }
    setFixedSize(size);
}

// QDialog's accept and reject both come through here, so this one test covers the button, Enter
// and Escape.
void ProgressDialog::done(int result) {
    if (completed_) {
        QDialog::done(result);
    }
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    if (completed_) {
        QDialog::closeEvent(event);
    } else {
        // Ignoring the event keeps the window open while the phases run.
        event->ignore();
    }
}

}  // namespace qbuninst

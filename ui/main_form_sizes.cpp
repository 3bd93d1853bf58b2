// SPDX-License-Identifier: GPL-3.0-or-later
// The size row of the options under each side: pixels for the four sides,
// a percent under "倍率", the box's width and height under "枠内".
#include "ui/main_form.h"

#include "controls/sa_num_edit.h"
#include "core/base/conversion_error.h"
#include "core/base/parse_integer.h"
#include "messages/failure_text.h"
#include "settings/size_fields.h"
#include "ui/message_box.h"
#include "ui/radio_group.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace kobaru {

void TMainForm::showSizeSide() {
    const SizeMode side = toolState.options.SizePos;
    const SizeRange range = sizeRangeOf(side);
    const bool box = side == SizeMode::smFitBox;
    const bool percent = sizeIsPercent(side);
    sizeSideGroup->SetItemIndex(static_cast<int>(side));
    sizeField->SetRightMark(percent ? QStringLiteral("%") : QString());
    sizeField->SetText(toolState.sizeText);
    sizeRangeFrom->setText(QStringLiteral("(%1～").arg(range.least));
    sizeRangeTo->setText(percent ? QStringLiteral("%1%)").arg(range.most)
                                 : QStringLiteral("%1)").arg(range.most));
    sizeRangeFrom->setVisible(!box);
    sizeRangeTo->setVisible(!box);
    boxTimesLabel->setVisible(box);
    boxHeightField->setVisible(box);
    boxHeightField->SetText(QString::number(toolState.options.BoxHeight));
    const QString rangeHint = QStringLiteral("%1～%2").arg(range.least).arg(range.most);
    sizeField->setToolTip(box ? QStringLiteral("枠の幅 (%1)").arg(rangeHint) : QString());
    boxHeightField->setToolTip(QStringLiteral("枠の高さ (%1)").arg(rangeHint));
}

void TMainForm::chooseSizeSide(SizeMode side) {
    chooseSide(toolState, side);
    showSizeSide();
}

// As the size field: bounded when left; a text that is no number is
// reported and the height is the last number it held, within the range.
void TMainForm::boxHeightFieldExit() {
    try {
        const QString bounded =
            boundedSizeText(boxHeightField->GetText(), sizeRangeOf(SizeMode::smFitBox));
        toolState.options.BoxHeight = parseInteger(bounded);
    } catch (const ConversionError& e) {
        const QString text = failureText(e.failure());
        QTimer::singleShot(0, this, [this, text] { showErrorBox(this, text); });
        // What the typing left on its way is brought within the range too.
        const SizeRange range = sizeRangeOf(SizeMode::smFitBox);
        toolState.options.BoxHeight =
            std::clamp(toolState.options.BoxHeight, range.least, range.most);
    }
    boxHeightField->SetText(QString::number(toolState.options.BoxHeight));
}

}  // namespace kobaru

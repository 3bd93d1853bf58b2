// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/run_summary_box.h"

#include "files/native_path.h"
#include "messages/run_summary_text.h"
#include "ui/app_fonts.h"
#include "ui/dialog_placement.h"
#include "ui/url_opener.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace kobaru {
namespace {

// A heading over a list of files, added to `layout`.
void addFileList(QVBoxLayout* layout, QLabel*& heading, QListWidget*& list) {
    QWidget* box = layout->parentWidget();
    heading = new QLabel(box);
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    list = new QListWidget(box);
    list->setMinimumHeight(80);
    layout->addWidget(list);
}

// A heading and its list of files, both hidden when there are none.
void showFiles(QLabel* heading, QListWidget* list, const QString& headingText,
               const QStringList& paths) {
    heading->setText(headingText);
    list->clear();
    for (const QString& path : paths) {
        list->addItem(platform::displayPath(path));
    }
    heading->setVisible(!paths.isEmpty());
    list->setVisible(!paths.isEmpty());
}

}  // namespace

RunSummaryBox::RunSummaryBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("変換結果"));
    setFont(msGothic(12));
    auto* layout = new QVBoxLayout(this);
    countsLabel = new QLabel(this);
    countsLabel->setTextFormat(Qt::PlainText);
    countsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(countsLabel);
    addFileList(layout, overLimitLabel, overLimitList);
    addFileList(layout, cutShortLabel, cutShortList);

    auto* buttons = new QHBoxLayout;
    openFolderButton = new QPushButton(QStringLiteral("保存フォルダを開く"), this);
    openFolderButton->setAutoDefault(false);
    closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(openFolderButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    connect(openFolderButton, &QPushButton::clicked, this, &RunSummaryBox::openSaveFolder);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

void RunSummaryBox::showSummary(const BatchSummary& summary, const QString& folder) {
    saveFolder = folder;
    countsLabel->setText(summaryCountsText(summary).trimmed());
    showFiles(overLimitLabel, overLimitList, overSizeLimitHeading(summary),
              summary.overSizeLimit);
    showFiles(cutShortLabel, cutShortList, cutShortHeading(summary), summary.cutShort);
    adjustSize();
    if (isHidden() && parentWidget() != nullptr) {
        placeCentredOver(this, parentWidget(), true);  // where the user moved it, it stays
    }
    show();
    raise();
}

void RunSummaryBox::openSaveFolder() {
    openWebAddress(QUrl::fromLocalFile(saveFolder));
}

}  // namespace kobaru

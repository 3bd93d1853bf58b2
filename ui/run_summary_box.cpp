// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/run_summary_box.h"

#include "messages/run_summary_text.h"
#include "ui/app_fonts.h"
#include "ui/dialog_placement.h"
#include "ui/url_opener.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace kobaru {

RunSummaryBox::RunSummaryBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("変換結果"));
    setFont(msGothic(12));
    auto* layout = new QVBoxLayout(this);
    countsLabel = new QLabel(this);
    countsLabel->setTextFormat(Qt::PlainText);
    countsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(countsLabel);
    listsLayout = new QVBoxLayout;
    layout->addLayout(listsLayout);

    auto* buttons = new QHBoxLayout;
    copyButton = new QPushButton(QStringLiteral("結果をコピー"), this);
    copyButton->setAutoDefault(false);
    openFolderButton = new QPushButton(QStringLiteral("保存フォルダを開く"), this);
    openFolderButton->setAutoDefault(false);
    closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton->setDefault(true);
    buttons->addWidget(copyButton);
    buttons->addStretch();
    buttons->addWidget(openFolderButton);
    buttons->addWidget(closeButton);
    layout->addLayout(buttons);
    connect(copyButton, &QPushButton::clicked, this, &RunSummaryBox::copySummary);
    connect(openFolderButton, &QPushButton::clicked, this, &RunSummaryBox::openSaveFolder);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

void RunSummaryBox::showSummary(const BatchSummary& summary, const QString& folder) {
    saveFolder = folder;
    text = summaryText(summary);
    countsLabel->setText(summaryCountsText(summary).trimmed());
    showLists(summary);
    adjustSize();
    if (isHidden() && parentWidget() != nullptr) {
        placeCentredOver(this, parentWidget(), true);  // where the user moved it, it stays
    }
    show();
    raise();
}

void RunSummaryBox::showLists(const BatchSummary& summary) {
    for (const ShownList& shown : fileLists) {
        delete shown.heading;
        delete shown.files;
    }
    fileLists.clear();
    for (const SummaryList& list : summaryLists(summary)) {
        ShownList shown{new QLabel(list.heading, this), new QListWidget(this)};
        shown.heading->setTextFormat(Qt::PlainText);
        shown.heading->setWordWrap(true);
        shown.files->addItems(list.lines);
        shown.files->setSelectionMode(QAbstractItemView::ExtendedSelection);
        shown.files->setMinimumHeight(80);
        // A reason is as long as a path and a sentence: the box widens to
        // show it, up to the screen's width the placement leaves.
        shown.files->setMinimumWidth(
            std::min(shown.files->sizeHintForColumn(0) + 2 * shown.files->frameWidth() + 24, 900));
        listsLayout->addWidget(shown.heading);
        listsLayout->addWidget(shown.files);
        fileLists.push_back(shown);
    }
}

void RunSummaryBox::copySummary() {
    QGuiApplication::clipboard()->setText(text);
}

void RunSummaryBox::openSaveFolder() {
    openWebAddress(QUrl::fromLocalFile(saveFolder));
}

}  // namespace kobaru

#include "ui/save_form.h"

#include "platform/path_rules.h"
#include "ui/app_fonts.h"
#include "ui/dialog_frame.h"
#include "ui/dialog_placement.h"
#include "ui/folder_view.h"
#include "ui/forms.h"
#include "ui/input_box.h"
#include "ui/main_form.h"
#include "ui/message_box.h"
#include "ui/path_display.h"
#include "ui/tool_icons.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace kobaru {
namespace {

QToolButton* speedButton(QWidget* parent, QRect geometry, const QString& hint, ToolIcon icon) {
    auto* button = new QToolButton(parent);
    button->setGeometry(geometry);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    button->setIcon(toolIcon(icon));
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A name for one new folder inside another: no delimiter, and not one of
// the names that stand for the folder itself or its parent.
bool isSingleFolderName(const QString& name) {
    return !name.contains(platform::kPathDelimiter) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

}  // namespace

TSaveForm::TSaveForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("保存"));
    setUpFixedDialog(this, {325, 276}, msGothic(12));

    Label1 = new QLabel(QStringLiteral("保存フォルダを選択してください。"), this);
    Label1->setGeometry(6, 7, 192, 12);
    SpeedButton3 = speedButton(this, {249, 26, 23, 22}, QStringLiteral("ホーム"), ToolIcon::Home);
    SpeedButton2 = speedButton(this, {273, 26, 23, 22}, QStringLiteral("更新"), ToolIcon::Refresh);
    SpeedButton1 =
        speedButton(this, {297, 26, 23, 22}, QStringLiteral("新規作成"), ToolIcon::NewFolder);
    Panel1 = new QLabel(QStringLiteral("/"), this);
    Panel1->setGeometry(9, 29, 236, 13);
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    FolderView1 = new TFolderView(this);
    FolderView1->setGeometry(4, 48, 317, 195);
    BitBtn1 = okButton(this, QStringLiteral("選択"), {153, 248, 79, 25});
    BitBtn2 = cancelButton(this, this, QStringLiteral("ｷｬﾝｾﾙ"), {241, 248, 79, 25});

    connect(FolderView1, &TFolderView::OnChange, this, &TSaveForm::FolderView1Change);
    connect(SpeedButton1, &QToolButton::clicked, this, &TSaveForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TSaveForm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TSaveForm::SpeedButton3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TSaveForm::BitBtn1Click);
    FolderView1Change();
}

void TSaveForm::SelectFolder(const QString& path) {
    FolderView1->SelectPath(path);
}

void TSaveForm::SetPrompt(const QString& text) {
    Label1->setText(text);
}

void TSaveForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TSaveForm::FormShow() {
    placeCentredOver(this, forms().MainForm, false);
    FolderView1->setFocus();
}

void TSaveForm::FolderView1Change() {
    CurrentFolder = FolderView1->SelectedPath();
    Panel1->setText(shortenedPath(CurrentFolder, Panel1->width(), font()));
}

void TSaveForm::SpeedButton2Click() {
    // Rebuilding moves the selection, and CurrentFolder with it.
    const QString kept = CurrentFolder;
    FolderView1->Rebuild();
    QCoreApplication::processEvents();
    FolderView1->SelectPath(kept);
}

void TSaveForm::SpeedButton1Click() {
    QString name;
    if (!InputQuery(this, QStringLiteral("新規フォルダの作成"),
                    QStringLiteral("選択中のﾌｫﾙﾀﾞの下に新規ﾌｫﾙﾀﾞを作成します。"), name) ||
        name.isEmpty()) {
        return;
    }
    const QString path = platform::joinPath(CurrentFolder, name);
    if (CurrentFolder.isEmpty() || !isSingleFolderName(name) || !QDir().mkdir(path)) {
        showMessage(this, {QStringLiteral("エラー"),
                           QStringLiteral("フォルダの作成に失敗しました。"), QMessageBox::Warning});
        return;
    }
    FolderView1->Rebuild();
    QCoreApplication::processEvents();
    FolderView1->SelectPath(path);
    QCoreApplication::processEvents();
}

void TSaveForm::SpeedButton3Click() {
    FolderView1->SelectPath(QDir::homePath());
    FolderView1->setFocus();
}

void TSaveForm::BitBtn1Click() {
    if (TMainForm* main = forms().MainForm) {
        main->WorkPath = FolderView1->SelectedPath();
    }
    accept();
}

}  // namespace kobaru

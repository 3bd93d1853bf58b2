#include "ui/main_form.h"

#include "controls/sa_num_edit.h"
#include "controls/window_buttons.h"
#include "core/conversion_settings.h"
#include "kobaru_version.h"
#include "ui/app_fonts.h"
#include "ui/filtered_line_edit.h"
#include "ui/latest_task.h"
#include "ui/radio_group.h"
#include "ui/title_box.h"
#include "ui/tool_icons.h"
#include "ui/window_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

namespace kobaru {
namespace {

constexpr int kClientWidth = 423;
constexpr int kClientHeight = 286;
const QColor kMaroon(0x80, 0x00, 0x00);

QLabel* label(const QString& text, QWidget* parent, QRect geometry) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    return l;
}

// A caption display: flat, text on the left, clipped to its width.
QLabel* folderDisplay(QWidget* parent, QRect geometry) {
    auto* display = new QLabel(parent);
    display->setGeometry(geometry);
    display->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    display->setTextFormat(Qt::PlainText);
    return display;
}

QToolButton* toolButton(QWidget* parent, QRect geometry, const QString& hint, const QIcon& icon) {
    auto* button = new QToolButton(parent);
    button->setGeometry(geometry);
    button->setAutoRaise(true);  // flat until the pointer is over it
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QPushButton* bitButton(const QString& caption, QWidget* parent, QRect geometry,
                       const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setToolTip(hint);
    button->setEnabled(false);
    return button;
}

// A menu item that carries an option's state in its check mark.
QAction* checkItem(QMenu* menu, const QString& caption, bool checked) {
    QAction* item = menu->addAction(caption);
    item->setCheckable(true);
    item->setChecked(checked);
    return item;
}

QFrame* panel(QWidget* parent, QRect geometry, QFrame::Shadow shadow = QFrame::Raised) {
    auto* frame = new QFrame(parent);
    frame->setGeometry(geometry);
    frame->setFrameStyle(QFrame::Panel | shadow);
    return frame;
}

}  // namespace

TMainForm::TMainForm(const StartUp& startUp, QWidget* parent)
    : QMainWindow(parent), registry(startUp.registry), previewTask(std::make_unique<LatestTask>()) {
    setWindowTitle(QStringLiteral("Kobaru"));
    useFixedFrame(this, Qt::Window);
    setFont(msGothic(12));
    setAcceptDrops(true);

    auto* client = new QWidget(this);
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    buildTopBar(client);
    buildListSide(client);
    buildOptions(client);
    buildMenu();
    connectHandlers();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    moveFrameTo(this, QPoint(428, 144));

    FormCreate(startUp);
}

TMainForm::~TMainForm() = default;

void TMainForm::buildTopBar(QWidget* client) {
    Panel2 = panel(client, {0, 0, kClientWidth, 46});
    SpeedButton3 = toolButton(Panel2, {2, 2, 23, 22}, QStringLiteral("画像ファイルを開く"),
                              toolIcon(ToolIcon::OpenPictures));
    SpeedButton1 = toolButton(Panel2, {25, 2, 23, 22}, QStringLiteral("読込フォルダの設定"),
                              toolIcon(ToolIcon::LoadFolder));
    RendouButton = toolButton(Panel2, {2, 23, 23, 22}, QStringLiteral("フォルダの連動"),
                              toolIcon(ToolIcon::FolderLink));
    RendouButton->setCheckable(true);
    SpeedButton2 = toolButton(Panel2, {25, 23, 23, 22}, QStringLiteral("書込フォルダの設定"),
                              toolIcon(ToolIcon::SaveFolder));

    label(QStringLiteral("読込フォルダ:"), Panel2, {52, 5, 78, 16});
    label(QStringLiteral("書込フォルダ:"), Panel2, {52, 26, 78, 16});
    Panel3 = folderDisplay(Panel2, {130, 5, 208, 16});
    Panel4 = folderDisplay(Panel2, {130, 26, 208, 16});

    BitBtn1 = bitButton(QStringLiteral(" 変換"), Panel2, {341, 3, 79, 40},
                        QStringLiteral("選択されたファイルをリサイズして保存します"));
    BitBtn1->setFont(msGothic(16, true));
    BitBtn1->setIcon(toolIcon(ToolIcon::Convert));
    BitBtn1->setIconSize(QSize(18, 18));
}

void TMainForm::buildListSide(QWidget* client) {
    Panel7 = panel(client, {0, 46, 168, 27});
    BitBtn2 = bitButton(QStringLiteral("全選択"), Panel7, {3, 2, 80, 23},
                        QStringLiteral("リスト内の全てのファイルを選択します"));
    BitBtn3 = bitButton(QStringLiteral("全解除"), Panel7, {85, 2, 80, 23},
                        QStringLiteral("リスト内の全てのファイルを解除します"));
    BitBtn2->setDefault(true);
    BitBtn2->setAutoDefault(false);
    BitBtn3->setAutoDefault(false);
    markCancelButton(BitBtn3);

    ListBox1 = new QListWidget(client);
    ListBox1->setGeometry(1, 73, 166, 213);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->installEventFilter(this);
}

void TMainForm::buildOptions(QWidget* client) {
    Panel1 = panel(client, {168, 46, 255, 240});

    RadioGroup1 = new TRadioGroup(QStringLiteral("サイズ変更位置"),
                                  {QStringLiteral("縦"), QStringLiteral("横"),
                                   QStringLiteral("長辺"), QStringLiteral("短辺")},
                                  2, Panel1);
    RadioGroup1->setGeometry(4, 2, 126, 50);
    RadioGroup1->SetItemIndex(2);

    label(QStringLiteral("サイズ:"), Panel1, {6, 58, 44, 16});
    SaNumEdit1 = new TSaNumEdit(Panel1);
    SaNumEdit1->SetIntegerLength(4);
    SaNumEdit1->SetComma(false);
    SaNumEdit1->SetMinus(false);
    SaNumEdit1->SetLeftMargin(0);
    SaNumEdit1->SetRightMargin(0);
    SaNumEdit1->SetTabStop(false);
    SaNumEdit1->SetText(QStringLiteral("160"));
    SaNumEdit1->move(50, 56);
    SaNumEdit1->resize(38, SaNumEdit1->height());
    for (auto [text, x] : {std::pair{QStringLiteral("(8～"), 90}, {QStringLiteral("3999)"), 90}}) {
        QLabel* hint = label(text, Panel1, {x, text.startsWith(u'(') ? 54 : 65, 40, 12});
        hint->setFont(msUiGothic(11));
        QPalette palette = hint->palette();
        palette.setColor(QPalette::WindowText, kMaroon);
        hint->setPalette(palette);
    }

    label(QStringLiteral("付加文字:"), Panel1, {6, 82, 56, 16});
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setLineEdit(new FilteredLineEdit(kRefusedAddNameCharacters.toString(), ComboBox1));
    ComboBox1->addItems({QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("-m"),
                         QStringLiteral("-M"), QStringLiteral("-t"), QStringLiteral("-T"),
                         QStringLiteral("_s"), QStringLiteral("_S"), QStringLiteral("_m"),
                         QStringLiteral("_M"), QStringLiteral("_t"), QStringLiteral("_T")});
    ComboBox1->lineEdit()->setMaxLength(6);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setGeometry(62, 80, 66, 20);
    ComboBox1->setCurrentText(QStringLiteral("-s"));

    RadioGroup2 = new TRadioGroup(
        QStringLiteral("画像回転/反転"),
        {QStringLiteral("なし"), QStringLiteral("右90ﾟ"), QStringLiteral("左90ﾟ"),
         QStringLiteral("180ﾟ"), QStringLiteral("横反転"), QStringLiteral("縦反転")},
        2, Panel1);
    RadioGroup2->setGeometry(4, 104, 126, 64);
    RadioGroup2->SetItemIndex(0);

    GroupBox1 = new QGroupBox(QStringLiteral("詳細設定内容"), Panel1);
    GroupBox1->setGeometry(4, 170, 126, 67);
    label(QStringLiteral("ﾌﾟﾛｸﾞﾚｯｼﾌﾞJPEG:"), GroupBox1, {5, 16, 94, 13});
    CheckBox1 = new QCheckBox(GroupBox1);
    CheckBox1->setGeometry(103, 15, 18, 15);
    CheckBox1->setEnabled(false);
    CheckBox1->setFocusPolicy(Qt::NoFocus);
    label(QStringLiteral("シャープネス:"), GroupBox1, {5, 32, 80, 13});
    Label2 = label(QStringLiteral("3"), GroupBox1, {88, 32, 32, 13});
    label(QStringLiteral("クオリティ:"), GroupBox1, {5, 48, 70, 13});
    Label5 = label(QStringLiteral("70%"), GroupBox1, {78, 48, 42, 13});
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Button1 = new QPushButton(QStringLiteral("詳細設定変更"), Panel1);
    Button1->setToolTip(QStringLiteral("詳細設定の内容を変更します"));
    Button1->setAutoDefault(false);
    Button1->setGeometry(134, 214, 117, 22);

    CheckBox2 = new QCheckBox(QStringLiteral("画像プレビュー"), Panel1);
    CheckBox2->setFont(msUiGothic(12));
    CheckBox2->setGeometry(136, 2, 115, 16);

    Panel6 = new QFrame(Panel1);
    Panel6->setGeometry(134, 19, 117, 117);
    Panel6->setAutoFillBackground(true);
    QPalette grey = Panel6->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    Panel6->setPalette(grey);
    Image1 = new QLabel(Panel6);
    Image1->setScaledContents(true);
    Image1->hide();

    Panel5 = new TitleBox(Panel1);
    Panel5->setGeometry(134, 139, 117, 72);
    Panel5->addShadowedText(QStringLiteral("Kobaru"), msPGothic(35, true), {5, 8}, {3, 1}, 104);
    QFont versionFont = msGothic(12, true);
    versionFont.setUnderline(true);
    Panel5->addShadowedText(QStringLiteral("Version ") + QLatin1String(kVersion), versionFont,
                            {9, 50}, {1, 1}, 100);
}

void TMainForm::buildMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    O2 = file->addAction(QStringLiteral("画像ファイルを開く(&O)"));
    O2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addSeparator();
    R1 = file->addAction(QStringLiteral("読込フォルダの設定(&R)"));
    R1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    hozonforudanosettei1 = file->addAction(QStringLiteral("書込フォルダの設定(&W)"));
    hozonforudanosettei1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    file->addSeparator();
    SubFolders1 = checkItem(file, QStringLiteral("サブフォルダも含める(&U)"), false);
    file->addSeparator();
    syuuryou1 = file->addAction(QStringLiteral("終了(&X)"));

    O1 = menuBar()->addMenu(QStringLiteral("オプション(&O)"));
    P1 = O1->addMenu(QStringLiteral("サイズ変更位置(&P)"));
    auto* sides = new QActionGroup(this);
    int tag = 0;
    for (QAction** item : {&V1, &H1, &L1, &S1}) {
        static const char* const captions[] = {"縦(&V)", "横(&H)", "長辺(&L)", "短辺(&S)"};
        *item = P1->addAction(QString::fromUtf8(captions[tag]));
        (*item)->setCheckable(true);
        (*item)->setData(tag++);
        sides->addAction(*item);
    }
    L1->setChecked(true);
    S2 = O1->addAction(QStringLiteral("サイズ変更(&S)"));
    C1 = O1->addAction(QStringLiteral("詳細設定変更(&C)"));
    O1->addSeparator();
    Rendou1 = O1->addAction(QStringLiteral("フォルダの連動(&G)"));
    Rendou1->setCheckable(true);
    O1->addSeparator();
    Preview1 = O1->addAction(QStringLiteral("画像プレビュー(&I)"));
    Preview1->setCheckable(true);
    O1->addSeparator();
    buildConversionOptionsMenu();

    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    Help2 = help->addAction(QStringLiteral("ヘルプ(&H)"));
    help->addSeparator();
    KobaruA1 = help->addAction(QStringLiteral("Kobaruについて(&A)"));
}

// The options of the conversion that only the menu shows, at their defaults.
void TMainForm::buildConversionOptionsMenu() {
    const ConversionSettings defaults;
    Orientation1 =
        checkItem(O1, QStringLiteral("EXIFの回転情報に従う(&E)"), defaults.FollowOrientation);
    Metadata1 = O1->addMenu(QStringLiteral("メタデータ(&M)"));
    auto* choices = new QActionGroup(this);
    struct Choice {
        QAction** item;
        MetadataMode mode;
        const char* caption;
    };
    for (const Choice& choice :
         {Choice{&MetadataNone1, MetadataMode::None, "保存しない"},
          Choice{&MetadataProfile1, MetadataMode::ColourProfile, "色プロファイルのみ"},
          Choice{&MetadataAll1, MetadataMode::All, "すべて保存"}}) {
        *choice.item = checkItem(Metadata1, QString::fromUtf8(choice.caption),
                                 choice.mode == defaults.Metadata);
        (*choice.item)->setData(static_cast<int>(choice.mode));
        choices->addAction(*choice.item);
    }
    Metadata1->addSeparator();
    ConvertToSrgb1 = checkItem(Metadata1, QStringLiteral("sRGBに変換(&R)"),
                               defaults.Colour == ColourMode::Srgb);
    NoEnlarge1 = checkItem(O1, QStringLiteral("拡大しない(&N)"), defaults.NoEnlarge);
    KeepDates1 = checkItem(O1, QStringLiteral("元の日時を保つ(&D)"), defaults.KeepDates);
}

}  // namespace kobaru

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main_form.h"

#include "controls/sa_num_edit.h"
#include "controls/window_buttons.h"
#include "core/base/conversion_settings.h"
#include "kobaru_version.h"
#include "ui/about_form.h"
#include "ui/app_fonts.h"
#include "ui/config_form.h"
#include "ui/file_list_model.h"
#include "ui/filtered_line_edit.h"
#include "ui/latest_task.h"
#include "ui/message_form.h"
#include "ui/progress_form.h"
#include "ui/presets_menu.h"
#include "ui/radio_group.h"
#include "ui/run_summary_box.h"
#include "ui/save_form.h"
#include "ui/size_form.h"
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
#include <QListView>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace kobaru {
namespace {

// Builds the main window at fixed pixel positions and ties its menu options to the tool's state.
// The constructor runs the build functions first, since the tab order set after them uses the
// widgets they make; then it creates the dialogs and loads the state. The menu's option items work
// in two directions: a toggle writes into toolState, and a function stored in optionItemShows
// ticks the item from toolState. Widgets and actions have Qt parents that delete them, so the
// members hold plain pointers.
constexpr int kClientWidth = 423;
// The client area without the menu bar. The panels must add up to it: 168 (list side) + 255
// (options) = 423 across, and 46 (top bar) + 254 (options) = 300 down. A change here means moving
// the panels too.
constexpr int kClientHeight = 300;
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
    // Without this QLabel guesses the format, and a folder name that looks like markup would be
    // drawn as rich text.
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
    // A click leaves the keyboard focus where it was, for example in a size field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QPushButton* bitButton(const QString& caption, QWidget* parent, QRect geometry,
                       const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setToolTip(hint);
    // The convert, tick-all and untick-all buttons are made here, so all three start disabled and
    // stay so until something enables them.
    button->setEnabled(false);
    return button;
}

QAction* checkItem(QMenu* menu, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setCheckable(true);
    return item;
}

// A size field of the options: no tab stop (as it always was).
TSaNumEdit* sizeEdit(QWidget* parent, QPoint place, int width) {
    TSaNumEdit* field = makeSizeField(parent, place, width);
    field->SetTabStop(false);
    return field;
}

QFrame* panel(QWidget* parent, QRect geometry, QFrame::Shadow shadow = QFrame::Raised) {
    auto* frame = new QFrame(parent);
    frame->setGeometry(geometry);
    frame->setFrameStyle(QFrame::Panel | shadow);
    return frame;
}

}  // namespace

// The order matters: widgets, then connections and tab order, then dialogs, and the stored state
// last, when all that may show it exists. The registry pointer must not be null, although StartUp
// defaults it to that, because buildMenu dereferences it.
TMainForm::TMainForm(const StartUp& startUp, QWidget* parent)
    : QMainWindow(parent), registry(startUp.registry),
      previewTask(std::make_unique<LatestTask>()),
      listingTask(std::make_unique<LatestTask>()) {
    setWindowTitle(QStringLiteral("Kobaru"));
    useFixedFrame(this, Qt::Window);
    setFont(msGothic(12));
    // Qt sends no drag or drop events to a widget that has not asked for them, so dragEnterEvent
    // and dropEvent depend on this.
    setAcceptDrops(true);

    auto* client = new QWidget(this);
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    buildTopBar(client);
    buildListSide(client);
    buildOptions(client);
    buildMenu();
    connectStateChanges();  // first: the handlers see the state changed
    // Qt calls slots in the order they were connected, so swapping this with the line above would
    // let handlers run on the old state.
    connectHandlers();
    setTabOrderByLayout();
    // The window's size follows its layout: the fixed client area plus the menu bar. The user
    // can't resize it, which the fixed coordinates rely on.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // loadState has not run yet, so this position is the one a fresh ToolState holds.
    moveFrameTo(this, QPoint(toolState.left, toolState.top));

    // Must come before the detail dialog, which takes this pointer in its constructor.
    sizeDialog = new TSizeForm(this);
    detailsDialog = new TConfigForm(sizeDialog, this);
    folderDialog = new TSaveForm(this);
    progressDialog = new TProgressForm(this);
    overwriteDialog = new TFileCheckForm(this);
    aboutDialog = new TAboutForm(this);
    runSummary = new RunSummaryBox(this);
    loadState(startUp);
    // The detail dialog's open-picture dialog starts in the load folder the
    // program started with.
    detailsDialog->openPictureFolder = toolState.loadFolder;
}

// Defined here and not in the header, because destroying the unique_ptr members needs the complete
// LatestTask, which the header only forward-declares.
TMainForm::~TMainForm() = default;

void TMainForm::buildTopBar(QWidget* client) {
    // Positions of the children count from this panel's corner, not the window's. The tool buttons
    // form a two by two block at the left, and the convert button ends at 341 + 79 = 420, just
    // inside the 423 width.
    topBar = panel(client, {0, 0, kClientWidth, 46});
    openFilesButton = toolButton(topBar, {2, 2, 23, 22}, QStringLiteral("画像ファイルを開く"),
                              toolIcon(ToolIcon::OpenPictures));
    loadFolderButton = toolButton(topBar, {25, 2, 23, 22}, QStringLiteral("読込フォルダの設定"),
                              toolIcon(ToolIcon::LoadFolder));
    folderLinkButton = toolButton(topBar, {2, 23, 23, 22}, QStringLiteral("フォルダの連動"),
                              toolIcon(ToolIcon::FolderLink));
    // Checkable, so the button stays pressed while the link is on. The options menu has a second
    // control for the same setting, folderLinkAction.
    folderLinkButton->setCheckable(true);
    saveFolderButton = toolButton(topBar, {25, 23, 23, 22}, QStringLiteral("書込フォルダの設定"),
                              toolIcon(ToolIcon::SaveFolder));

    label(QStringLiteral("読込フォルダ:"), topBar, {52, 5, 78, 16});
    label(QStringLiteral("書込フォルダ:"), topBar, {52, 26, 78, 16});
    loadFolderLabel = folderDisplay(topBar, {130, 5, 208, 16});
    saveFolderLabel = folderDisplay(topBar, {130, 26, 208, 16});

    convertButton = bitButton(QStringLiteral(" 変換"), topBar, {341, 3, 79, 40},
                        QStringLiteral("選択されたファイルをリサイズして保存します"));
    convertButton->setFont(msGothic(16, true));
    convertButton->setIcon(toolIcon(ToolIcon::Convert));
    convertButton->setIconSize(QSize(18, 18));
}

void TMainForm::buildListSide(QWidget* client) {
    listButtonsBar = panel(client, {0, 46, 168, 27});
    tickAllButton = bitButton(QStringLiteral("全選択"), listButtonsBar, {3, 2, 80, 23},
                        QStringLiteral("リスト内の全てのファイルを選択します"));
    untickAllButton = bitButton(QStringLiteral("全解除"), listButtonsBar, {85, 2, 80, 23},
                        QStringLiteral("リスト内の全てのファイルを解除します"));
    tickAllButton->setDefault(true);
    tickAllButton->setAutoDefault(false);
    untickAllButton->setAutoDefault(false);
    markCancelButton(untickAllButton);

    fileList = new QListView(client);
    fileListModel = new FileListModel(toolState.files, fileList);
    fileList->setModel(fileListModel);
    // Lets the view measure one entry and use that size for the rest, so every row has to stay
    // equally high.
    fileList->setUniformItemSizes(true);  // a long list is laid out at once
    // Starts below the two bars (46 + 27 = 73) and reaches the bottom of the client area (73 + 227
    // = 300).
    fileList->setGeometry(1, 73, 166, 227);
    fileList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list's events pass through TMainForm::eventFilter before the list itself sees them.
    fileList->installEventFilter(this);
}

void TMainForm::buildOptions(QWidget* client) {
    optionsPanel = panel(client, {168, 46, 255, 254});

    // These four captions and the two added below stand in the same order as the side items in
    // buildMenu; keep both lists in step.
    sizeSideGroup = new TRadioGroup(QStringLiteral("サイズ変更位置"),
                                  {QStringLiteral("縦"), QStringLiteral("横"),
                                   QStringLiteral("長辺"), QStringLiteral("短辺")},
                                  2, optionsPanel);
    sizeSideGroup->addRow({QStringLiteral("枠内"), QStringLiteral("倍率")});
    sizeSideGroup->setGeometry(4, 2, 126, 64);

    label(QStringLiteral("サイズ:"), optionsPanel, {6, 72, 44, 16});
    sizeField = sizeEdit(optionsPanel, {50, 70}, 38);
    // The two range hints stand one above the other at x 90, the very place where the "×" and the
    // box's height field go (89 to 130). Showing both sets at once would draw them over each
    // other.
    for (auto [hint, y] : {std::pair{&sizeRangeFrom, 68}, {&sizeRangeTo, 79}}) {
        *hint = label(QString(), optionsPanel, {90, y, 40, 12});
        (*hint)->setFont(msUiGothic(11));
        QPalette palette = (*hint)->palette();
        palette.setColor(QPalette::WindowText, kMaroon);
        (*hint)->setPalette(palette);
    }
    boxTimesLabel = label(QStringLiteral("×"), optionsPanel, {89, 72, 10, 16});
    boxHeightField = sizeEdit(optionsPanel, {98, 70}, 32);

    label(QStringLiteral("付加文字:"), optionsPanel, {6, 96, 56, 16});
    suffixBox = new QComboBox(optionsPanel);
    // Setting a line edit also makes the combo box editable. It has to come before the lineEdit()
    // call below, which would return null on a box that isn't editable.
    suffixBox->setLineEdit(new FilteredLineEdit(isRefusedAddNameCharacter, suffixBox));
    suffixBox->addItems({QStringLiteral("-s"), QStringLiteral("-S"), QStringLiteral("-m"),
                         QStringLiteral("-M"), QStringLiteral("-t"), QStringLiteral("-T"),
                         QStringLiteral("_s"), QStringLiteral("_S"), QStringLiteral("_m"),
                         QStringLiteral("_M"), QStringLiteral("_t"), QStringLiteral("_T")});
    // Limits typed suffixes to six characters; the offered ones have two.
    suffixBox->lineEdit()->setMaxLength(6);
    // Typed text stays in the field but is not added to the list of choices.
    suffixBox->setInsertPolicy(QComboBox::NoInsert);
    suffixBox->setGeometry(62, 94, 66, 20);

    turnGroup = new TRadioGroup(
        QStringLiteral("画像回転/反転"),
        {QStringLiteral("なし"), QStringLiteral("右90ﾟ"), QStringLiteral("左90ﾟ"),
         QStringLiteral("180ﾟ"), QStringLiteral("横反転"), QStringLiteral("縦反転")},
        2, optionsPanel);
    turnGroup->setGeometry(4, 118, 126, 64);

    detailsBox = new QGroupBox(QStringLiteral("詳細設定内容"), optionsPanel);
    detailsBox->setGeometry(4, 184, 126, 67);
    label(QStringLiteral("ﾌﾟﾛｸﾞﾚｯｼﾌﾞJPEG:"), detailsBox, {5, 16, 94, 13});
    progressiveMark = new QCheckBox(detailsBox);
    progressiveMark->setGeometry(103, 15, 18, 15);
    // A display, not an input: disabled and without focus, so a click can't change it, while code
    // still can.
    progressiveMark->setEnabled(false);
    progressiveMark->setFocusPolicy(Qt::NoFocus);
    label(QStringLiteral("シャープネス:"), detailsBox, {5, 32, 80, 13});
    sharpnessLabel = label(QString(), detailsBox, {88, 32, 32, 13});
    label(QStringLiteral("クオリティ:"), detailsBox, {5, 48, 70, 13});
    qualityLabel = label(QString(), detailsBox, {78, 48, 42, 13});
    qualityLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    detailsButton = new QPushButton(QStringLiteral("詳細設定変更"), optionsPanel);
    detailsButton->setToolTip(QStringLiteral("詳細設定の内容を変更します"));
    detailsButton->setAutoDefault(false);
    detailsButton->setGeometry(134, 228, 117, 22);

    previewCheck = new QCheckBox(QStringLiteral("画像プレビュー"), optionsPanel);
    previewCheck->setFont(msUiGothic(12));
    previewCheck->setGeometry(136, 2, 115, 16);

    previewBox = new QFrame(optionsPanel);
    previewBox->setGeometry(134, 19, 117, 117);
    // Needed for the grey below: a child widget doesn't fill its background by itself, so the
    // Window colour would have no effect.
    previewBox->setAutoFillBackground(true);
    QPalette grey = previewBox->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    previewBox->setPalette(grey);
    previewImage = new QLabel(previewBox);
    // The pixmap is stretched to whatever size the label has, without regard to its proportions.
    // Code that shows a picture must therefore give the label the picture's shape.
    previewImage->setScaledContents(true);
    previewImage->hide();

    titleBox = new TitleBox(optionsPanel);
    titleBox->setGeometry(134, 146, 117, 72);
    titleBox->addShadowedText(QStringLiteral("Kobaru"), msPGothic(35, true), {5, 8}, {3, 1}, 104);
    QFont versionFont = msGothic(12, true);
    versionFont.setUnderline(true);
    // The version is read as Latin-1, so other characters in kVersion would come out wrong.
    titleBox->addShadowedText(QStringLiteral("Version ") + QLatin1String(kVersion), versionFont,
                            {9, 50}, {1, 1}, 100);
}

void TMainForm::buildMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    openFilesAction = file->addAction(QStringLiteral("画像ファイルを開く(&O)"));
    openFilesAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addSeparator();
    loadFolderAction = file->addAction(QStringLiteral("読込フォルダの設定(&R)"));
    loadFolderAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    saveFolderAction = file->addAction(QStringLiteral("書込フォルダの設定(&W)"));
    saveFolderAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    file->addSeparator();
    // The lambda captures nothing, so it converts to the plain function pointer optionItem takes.
    subFoldersAction = optionItem(file, QStringLiteral("サブフォルダも含める(&U)"),
                                  [](ToolState& s) -> bool& { return s.includeSubFolders; });
    file->addSeparator();
    quitAction = file->addAction(QStringLiteral("終了(&X)"));

    optionsMenu = menuBar()->addMenu(QStringLiteral("オプション(&O)"));
    sizeSideMenu = optionsMenu->addMenu(QStringLiteral("サイズ変更位置(&P)"));
    // An action group is exclusive by default: ticking one side clears the one ticked before.
    auto* sides = new QActionGroup(this);
    int tag = 0;
    // Loops over the addresses of the members to fill them in. The tag is both the index into
    // captions and the item's data, so the two lists must match in order and length: sideBoxAction
    // is fifth and gets captions[4], "枠内", with data 4.
    for (QAction** item : {&sideHeightAction, &sideWidthAction, &sideLongAction, &sideShortAction,
                           &sideBoxAction, &sideScaleAction}) {
        static const char* const captions[] = {"縦(&V)",   "横(&H)",   "長辺(&L)",
                                               "短辺(&S)", "枠内(&B)", "倍率(&R)"};
        *item = sizeSideMenu->addAction(QString::fromUtf8(captions[tag]));
        (*item)->setCheckable(true);
        (*item)->setData(tag++);
        sides->addAction(*item);
    }
    sizeAction = optionsMenu->addAction(QStringLiteral("サイズ変更(&S)"));
    detailsAction = optionsMenu->addAction(QStringLiteral("詳細設定変更(&C)"));
    // The presets menu reaches the state through two callbacks. The first returns a copy of the
    // state as it is at the call, the second replaces the whole state through setState and so
    // updates the controls as well.
    presetsMenu = new PresetsMenu(
        optionsMenu->addMenu(QStringLiteral("プリセット(&T)")), *registry, this,
        [this] { return toolState; }, [this](const ToolState& state) { setState(state); });
    optionsMenu->addSeparator();
    folderLinkAction = optionsMenu->addAction(QStringLiteral("フォルダの連動(&G)"));
    folderLinkAction->setCheckable(true);
    optionsMenu->addSeparator();
    previewAction = optionsMenu->addAction(QStringLiteral("画像プレビュー(&I)"));
    previewAction->setCheckable(true);
    buildExistingFilesMenu();
    optionsMenu->addSeparator();
    buildConversionOptionsMenu();

    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    helpAction = help->addAction(QStringLiteral("ヘルプ(&H)"));
    help->addSeparator();
    aboutAction = help->addAction(QStringLiteral("Kobaruについて(&A)"));
}

// What a run does with an output file that exists already, remembered:
// ask (the overwrite question), replace every one, or keep every one.
void TMainForm::buildExistingFilesMenu() {
    existingFilesMenu = optionsMenu->addMenu(QStringLiteral("同名のファイルがあるとき(&F)"));
    auto* choices = new QActionGroup(this);
    const std::pair<ExistingFilePolicy, const char*> captions[] = {
        {ExistingFilePolicy::Ask, "確認する(&Q)"},
        {ExistingFilePolicy::ReplaceAll, "全て上書(&A)"},
        {ExistingFilePolicy::KeepAll, "全てスキップ(&S)"}};
    for (const auto& choice : captions) {
        // A plain copy, not a structured binding: clang 14 refuses to capture one.
        const ExistingFilePolicy policy = choice.first;
        QAction* item = checkItem(existingFilesMenu, QString::fromUtf8(choice.second));
        choices->addAction(item);
        // A change of choice toggles two items, and the one switched off must not write. Going
        // from Ask to KeepAll, Ask reports false and is ignored, KeepAll reports true and is
        // stored, whichever signal comes first.
        connect(item, &QAction::toggled, this, [this, policy](bool on) {
            if (on) {
                toolState.existingFiles = policy;
            }
        });
        // Run to show the state: of the three functions the one whose policy matches ticks its
        // item. If that changes the tick, toggled writes back the value just read, so nothing is
        // altered.
        optionItemShows.push_back([this, item, policy] {
            if (toolState.existingFiles == policy) {
                item->setChecked(true);  // the group clears the others
            }
        });
        // The enum value is the index, so the policies must stay within 0 to 2, the size of the
        // array.
        existingFilesActions[static_cast<std::size_t>(policy)] = item;
    }
}

// The options of the conversion that only the menu shows.
void TMainForm::buildConversionOptionsMenu() {
    orientationAction =
        optionItem(optionsMenu, QStringLiteral("EXIFの回転情報に従う(&E)"),
                   [](ToolState& s) -> bool& { return s.options.FollowOrientation; });
    metadataMenu = optionsMenu->addMenu(QStringLiteral("メタデータ(&M)"));
    auto* choices = new QActionGroup(this);
    // Ties the member to fill to its mode and caption, so one loop can build the three items.
    struct Choice {
        QAction** item;
        MetadataMode mode;
        const char* caption;
    };
    for (const Choice& choice :
         {Choice{&metadataNoneAction, MetadataMode::None, "保存しない(&N)"},
          Choice{&metadataProfileAction, MetadataMode::ColourProfile, "色プロファイルのみ(&P)"},
          Choice{&metadataAllAction, MetadataMode::All, "すべて保存(&A)"}}) {
        QAction* item = checkItem(metadataMenu, QString::fromUtf8(choice.caption));
        item->setData(static_cast<int>(choice.mode));
        choices->addAction(item);
        // The mode is copied into the lambda because the list of choices is gone once the loop
        // ends. As with the existing-file choices, the item switched off writes nothing.
        connect(item, &QAction::toggled, this, [this, mode = choice.mode](bool on) {
            if (on) {
                toolState.options.Metadata = mode;
            }
        });
        *choice.item = item;
    }
    metadataMenu->addSeparator();
    // Not made with optionItem, which needs a bool to refer to: this option is stored as a
    // ColourMode. A tick stores Srgb, no tick stores Keep, and the function below translates back.
    convertToSrgbAction = checkItem(metadataMenu, QStringLiteral("sRGBに変換(&R)"));
    connect(convertToSrgbAction, &QAction::toggled, this, [this](bool on) {
        toolState.options.Colour = on ? ColourMode::Srgb : ColourMode::Keep;
    });
    optionItemShows.push_back([this] {
        convertToSrgbAction->setChecked(toolState.options.Colour == ColourMode::Srgb);
    });
    noEnlargeAction = optionItem(optionsMenu, QStringLiteral("拡大しない(&N)"),
                                 [](ToolState& s) -> bool& { return s.options.NoEnlarge; });
    keepDatesAction = optionItem(optionsMenu, QStringLiteral("元の日時を保つ(&D)"),
                                 [](ToolState& s) -> bool& { return s.options.KeepDates; });
}

// Tab goes as the eye reads the window: the convert button, the list's
// buttons and the list, then the options' left column and their right one.
void TMainForm::setTabOrderByLayout() {
    // Uses the finished widgets, so it must run after the build functions. The buttons of both
    // groups are counted at run time, so a button added to a group joins the order by itself.
    QList<QWidget*> order = {convertButton, tickAllButton, untickAllButton, fileList};
    for (int i = 0; i < sizeSideGroup->count(); ++i) {
        order.append(static_cast<QWidget*>(sizeSideGroup->button(i)));
    }
    order.append({sizeField, boxHeightField, suffixBox});
    for (int i = 0; i < turnGroup->count(); ++i) {
        order.append(static_cast<QWidget*>(turnGroup->button(i)));
    }
    order.append({previewCheck, detailsButton});
    // Links neighbours from front to back: first and second, second and third, and so on.
    // setTabOrder moves its second widget behind its first, so linking the pairs in another order
    // would break the chain.
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

// The one accessor serves both directions, since it returns a reference: toggling assigns through
// it, showing reads through it. Ticking "拡大しない", for example, sets toolState.options.NoEnlarge to
// true. It is applied to toolState at each call, so it also holds after setState has replaced the
// contents.
QAction* TMainForm::optionItem(QMenu* menu, const QString& caption,
                               bool& (*field)(ToolState&)) {
    QAction* item = checkItem(menu, caption);
    connect(item, &QAction::toggled, this, [this, field](bool on) { field(toolState) = on; });
    // setChecked emits toggled only when the tick changes, and the handler then stores the value
    // just read, so showing and storing can't chase each other.
    optionItemShows.push_back([this, item, field] { item->setChecked(field(toolState)); });
    return item;
}

}  // namespace kobaru

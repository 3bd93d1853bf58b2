// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/processor_count.h"
#include "settings/state_commands.h"
#include "settings/tool_state.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QToolButton;

namespace platform {
class Registry;
}

namespace kobaru {

struct BatchResult;
class BatchJob;
class FileListModel;
class LatestTask;
class PresetsMenu;
class RunSummaryBox;
class TAboutForm;
class TConfigForm;
class TFileCheckForm;
class TProgressForm;
class TRadioGroup;
class TSaNumEdit;
class TSaveForm;
class TSizeForm;
class TitleBox;

// What the main window needs to start: where the settings live and the
// command line's arguments (without the program).
struct StartUp {
    platform::Registry* registry = nullptr;
    QStringList arguments;
};

// The tool's main window: the file list with its two folders, every
// conversion option, the preview, the menu, and the convert command. It owns
// the tool's state (ToolState) and its dialogs; the controls show the state
// and every change of a control goes into it. A dialog gets a copy of what
// it shows and hands back its result when accepted.
class TMainForm : public QMainWindow {
    Q_OBJECT

  public:
    // Loads the settings and takes the command line; shows nothing.
    explicit TMainForm(const StartUp& startUp, QWidget* parent = nullptr);
    ~TMainForm() override;

    const ToolState& state() const { return toolState; }
    // Replaces the whole state and shows it (the list is not listed again).
    void setState(const ToolState& state);

    // --- controls ---------------------------------------------------------
    QFrame* topBar = nullptr;  // folders, tool buttons, convert
    QLabel* loadFolderLabel = nullptr;
    QLabel* saveFolderLabel = nullptr;
    QToolButton* openFilesButton = nullptr;
    QToolButton* loadFolderButton = nullptr;
    QToolButton* folderLinkButton = nullptr;  // stays pressed
    QToolButton* saveFolderButton = nullptr;
    QPushButton* convertButton = nullptr;  // " 変換"
    QFrame* listButtonsBar = nullptr;
    QPushButton* tickAllButton = nullptr;    // "全選択" (the default button)
    QPushButton* untickAllButton = nullptr;  // "全解除" (the cancel button)
    QListView* fileList = nullptr;           // the file list, each entry with a tick
    QFrame* optionsPanel = nullptr;
    TRadioGroup* sizeSideGroup = nullptr;  // "サイズ変更位置"
    TSaNumEdit* sizeField = nullptr;       // the size in pixels, 8-3999 (a percent under 倍率)
    QLabel* sizeRangeFrom = nullptr;       // the size's range, "(8～" over "3999)"
    QLabel* sizeRangeTo = nullptr;
    QLabel* boxTimesLabel = nullptr;       // "×" before the box's height, under 枠内 only
    TSaNumEdit* boxHeightField = nullptr;  // the box's height under 枠内, 8-3999
    QComboBox* suffixBox = nullptr;        // "付加文字": the file-name suffix
    TRadioGroup* turnGroup = nullptr;      // "画像回転/反転"
    QGroupBox* detailsBox = nullptr;       // "詳細設定内容"
    QCheckBox* progressiveMark = nullptr;  // shows progressive output
    QLabel* sharpnessLabel = nullptr;
    QLabel* qualityLabel = nullptr;  // the quality and "%"
    QPushButton* detailsButton = nullptr;  // "詳細設定変更"
    QCheckBox* previewCheck = nullptr;     // "画像プレビュー"
    QFrame* previewBox = nullptr;          // 117 x 117
    QLabel* previewImage = nullptr;
    TitleBox* titleBox = nullptr;  // product name and version

    // --- menu -------------------------------------------------------------
    QAction* openFilesAction = nullptr;
    QAction* loadFolderAction = nullptr;
    QAction* saveFolderAction = nullptr;
    QAction* subFoldersAction = nullptr;  // list the sub-folders too (check item)
    QAction* quitAction = nullptr;
    QMenu* optionsMenu = nullptr;
    QMenu* sizeSideMenu = nullptr;
    QAction* sideHeightAction = nullptr;
    QAction* sideWidthAction = nullptr;
    QAction* sideLongAction = nullptr;
    QAction* sideShortAction = nullptr;
    QAction* sideBoxAction = nullptr;    // 枠内
    QAction* sideScaleAction = nullptr;  // 倍率
    QAction* sizeAction = nullptr;     // the size dialog
    QAction* detailsAction = nullptr;  // the detail-settings dialog
    PresetsMenu* presetsMenu = nullptr;  // "プリセット(&T)"
    QAction* folderLinkAction = nullptr;
    QAction* previewAction = nullptr;
    // The conversion options that only the menu shows.
    QAction* orientationAction = nullptr;  // follow the EXIF orientation
    QMenu* metadataMenu = nullptr;         // what the outputs keep of the metadata
    QAction* metadataNoneAction = nullptr;
    QAction* metadataProfileAction = nullptr;
    QAction* metadataAllAction = nullptr;
    QAction* convertToSrgbAction = nullptr;  // every picture's colours to sRGB
    QAction* noEnlargeAction = nullptr;
    QAction* keepDatesAction = nullptr;
    // "同名のファイルがあるとき(&F)": ask, replace every one, keep every one,
    // in the order of ExistingFilePolicy.
    QMenu* existingFilesMenu = nullptr;
    std::array<QAction*, 3> existingFilesActions{};
    QAction* helpAction = nullptr;
    QAction* aboutAction = nullptr;

    // --- dialogs (made once, children of this window) ----------------------
    TConfigForm* detailsDialog = nullptr;
    TSizeForm* sizeDialog = nullptr;
    TSaveForm* folderDialog = nullptr;
    TProgressForm* progressDialog = nullptr;
    TFileCheckForm* overwriteDialog = nullptr;
    TAboutForm* aboutDialog = nullptr;
    RunSummaryBox* runSummary = nullptr;  // the last run's summary (not modal)

    // --- operations -------------------------------------------------------
    // The picture the detail dialog takes as its sample: the selected
    // entry in the load folder, or none.
    QString detailsSamplePath() const;
    // Lists the pictures of the load folder, all ticked; with the sub-folders
    // option those of its tree too (platform::listPhotoTree).
    void listLoadFolder();
    // The list is being filled in the background (a drop's addresses read,
    // a folder listed, loose names sorted).
    bool listingInWork() const;
    // Right after a run: a desktop notification when the user is elsewhere
    // and it took long. Once the run's messages are read: its summary.
    void notifyRunEnd(const BatchResult& result);
    void showRunSummary(const BatchResult& result);

    // --- handlers -----------------------------------------------------------
    // The batch run: started as a job, the command returns at once;
    // `runEnded` says when it has ended and the window has shown how.
    void convert();
    // The run in work, or nothing.
    BatchJob* runningJob() const { return batchJob; }
    void tickAllClick();
    void untickAllClick();
    void chooseLoadFolder();
    void chooseSaveFolder();
    void openFiles();
    void folderLinkClick();
    void folderLinkActionClick();
    void subFoldersClick();
    void ticksChanged();
    bool fileListKey(int key);  // true when the key was handled
    void showPreview();
    void sizeFieldEnter();
    void sizeFieldExit();
    void boxHeightFieldExit();
    // The user chose a side (radio group or menu).
    void chooseSizeSide(SizeMode side);
    void sideActionClick(QAction* sender);
    void sizeSideMenuShow();
    void optionsMenuShow();
    void previewActionClick();
    void openDetails();
    void openSize();
    void openHelp();
    void openAbout();

    // Files and folders dropped on the window: every one is taken.
    void dropPaths(const QStringList& paths);
    // The command line's arguments, handed over at the end of creation.
    void takeArguments(const QStringList& arguments);

    // The window's controls and menu take no input during a batch run; its
    // dialogs (progress, overwrite question) stay usable.
    void setInputEnabled(bool enabled);
    bool isEnabledForInput() const;

    // How many files a batch run converts at once.
    int batchJobs = platform::processorCount();

  signals:
    void runEnded();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildTopBar(QWidget* client);
    void buildListSide(QWidget* client);
    void buildOptions(QWidget* client);
    void buildMenu();
    void buildConversionOptionsMenu();
    void buildExistingFilesMenu();
    void connectHandlers();
    void connectStateChanges();
    void setTabOrderByLayout();
    // A check item of the menu that shows and sets one option of the state.
    QAction* optionItem(QMenu* menu, const QString& caption, bool& (*field)(ToolState&));

    void loadState(const StartUp& startUp);
    void storeState();

    // Shows the state's options (all but the folders) in the controls.
    void showOptions();
    void showLoadFolder();
    void showSaveFolder();
    void showDetails();
    // The side, the size field in its unit and range, and the box's height.
    void showSizeSide();
    void showMetadataChoice();
    // The list shows the state's entries again (after they were replaced).
    template <typename Change>
    void showFiles(Change change);
    void applyLink();
    void applyFolderRule();
    // The paths a filling gives the list, read in the background; what
    // names no local file goes to `notFiles`.
    using PathsToList = std::function<QStringList(QStringList* notFiles)>;
    // Fills the list with `paths` (listPaths); a click of
    // "サブフォルダも含める" fills it again with the same paths.
    void fillInBackground(PathsToList paths);
    // A drop's text/uri-list, read in the background.
    void dropAddresses(const QByteArray& uriList);
    // The selected entry's row, or -1.
    int selectedRow() const;
    QString selectedPath() const;
    std::optional<QString> chooseFolder(const QString& caption, const QString& prompt,
                                        const QString& current);
    QString shortenForDisplay(const QString& path, const QLabel* display) const;
    // The run's progress and question shown in the dialogs, their answers
    // sent back; then how it ended.
    void showJobInDialogs(BatchJob* job);
    void endRun();

    ToolState toolState;
    FileListModel* fileListModel = nullptr;
    std::vector<std::function<void()>> optionItemShows;  // each check item shows its option
    platform::Registry* registry;
    std::unique_ptr<LatestTask> previewTask;  // the preview's decode
    std::unique_ptr<LatestTask> listingTask;  // listing the load folder
    // What the list was last filled with: listed again when the sub-folders
    // option changes. Empty: the load folder.
    PathsToList listedPaths;
    bool listFromSeveralFolders = false;  // the load folder is the one that holds them
    BatchJob* batchJob = nullptr;             // the run in work
    bool runActive = false;                   // a batch run is going on
    bool closeAfterRun = false;               // the window was asked to close meanwhile
};

}  // namespace kobaru

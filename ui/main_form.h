#pragma once

#include "core/conversion_settings.h"
#include "core/picture.h"
#include "platform/processor_count.h"
#include "ui/forms.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QToolButton;

namespace kobaru {

class LatestTask;

class TRadioGroup;
class TSaNumEdit;
class TitleBox;

// The tool's main window: the file list with its two folders, every
// conversion option, the preview, the menu, and the convert command. It owns
// the state the dialogs read and write; its controls keep their design
// names so that the dialogs can reach them.
class TMainForm : public QMainWindow {
    Q_OBJECT

  public:
    explicit TMainForm(const StartUp& startUp, QWidget* parent = nullptr);
    ~TMainForm() override;

    // --- state ----------------------------------------------------------
    QString LoadFolder;  // the folder the listed pictures are read from
    QString SaveFolder;  // the folder converted pictures are written to
    QString WorkPath;    // scratch path shared with the folder dialog and the preview
    int Sharp = 3;       // sharpening level 0-5
    int Quality = 70;    // JPEG quality 0-100 (0 written as 1)

    // --- controls ---------------------------------------------------------
    QFrame* Panel2 = nullptr;             // top bar: folders, tool buttons, convert
    QLabel* Panel3 = nullptr;             // load-folder display
    QLabel* Panel4 = nullptr;             // save-folder display
    QToolButton* SpeedButton3 = nullptr;  // open picture files
    QToolButton* SpeedButton1 = nullptr;  // choose the load folder
    QToolButton* RendouButton = nullptr;  // folder link (stays pressed)
    QToolButton* SpeedButton2 = nullptr;  // choose the save folder
    QPushButton* BitBtn1 = nullptr;       // " 変換": convert
    QFrame* Panel7 = nullptr;
    QPushButton* BitBtn2 = nullptr;      // "全選択": tick all (default button)
    QPushButton* BitBtn3 = nullptr;      // "全解除": untick all (cancel button)
    QListWidget* ListBox1 = nullptr;     // the file list, each entry with a tick
    QFrame* Panel1 = nullptr;            // the options
    TRadioGroup* RadioGroup1 = nullptr;  // "サイズ変更位置": the side that gets the size
    TSaNumEdit* SaNumEdit1 = nullptr;    // the size in pixels, 8-3999
    QComboBox* ComboBox1 = nullptr;      // "付加文字": the file-name suffix
    TRadioGroup* RadioGroup2 = nullptr;  // "画像回転/反転": turn or mirror
    QGroupBox* GroupBox1 = nullptr;      // "詳細設定内容"
    QCheckBox* CheckBox1 = nullptr;      // progressive output (changed by the detail dialog)
    QLabel* Label2 = nullptr;            // shows Sharp
    QLabel* Label5 = nullptr;            // shows Quality and "%"
    QPushButton* Button1 = nullptr;      // "詳細設定変更"
    QCheckBox* CheckBox2 = nullptr;      // "画像プレビュー"
    QFrame* Panel6 = nullptr;            // the preview box, 117 x 117
    QLabel* Image1 = nullptr;            // the preview picture
    TitleBox* Panel5 = nullptr;          // product name and version

    // --- menu -------------------------------------------------------------
    QAction* O2 = nullptr;                    // open picture files
    QAction* R1 = nullptr;                    // choose the load folder
    QAction* hozonforudanosettei1 = nullptr;  // choose the save folder
    QAction* SubFolders1 = nullptr;           // list the sub-folders too (check item)
    QAction* syuuryou1 = nullptr;             // quit
    QMenu* O1 = nullptr;                      // options menu
    QMenu* P1 = nullptr;                      // size-side sub-menu
    QAction* V1 = nullptr;
    QAction* H1 = nullptr;
    QAction* L1 = nullptr;
    QAction* S1 = nullptr;
    QAction* S2 = nullptr;       // size dialog
    QAction* C1 = nullptr;       // detail-settings dialog
    QAction* Rendou1 = nullptr;  // folder link
    QAction* Preview1 = nullptr;
    // The conversion options that live only in the menu: each check item
    // and the checked radio item of Metadata1 is the option's state.
    QAction* Orientation1 = nullptr;  // follow the EXIF orientation
    QMenu* Metadata1 = nullptr;       // what the outputs keep of the metadata
    QAction* MetadataNone1 = nullptr;
    QAction* MetadataProfile1 = nullptr;
    QAction* MetadataAll1 = nullptr;
    QAction* ConvertToSrgb1 = nullptr;  // in Metadata1
    QAction* NoEnlarge1 = nullptr;
    QAction* KeepDates1 = nullptr;
    QAction* Help2 = nullptr;
    QAction* KobaruA1 = nullptr;

    // --- operations -------------------------------------------------------
    // Lists the pictures of LoadFolder, all ticked; with SubFolders1 checked
    // those of its sub-folders too (platform::listJpegTree).
    void FileRead();
    // The conversion options the menu holds (FollowOrientation, Metadata,
    // Colour, NoEnlarge, KeepDates); every other field keeps its initial value.
    ConversionSettings menuOptions() const;
    MetadataMode metadataChoice() const;
    void setMetadataChoice(MetadataMode mode);

    // --- handlers -----------------------------------------------------------
    void BitBtn1Click();  // the batch run
    void BitBtn2Click();
    void BitBtn3Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void RendouButtonClick();
    void Rendou1Click();
    void SubFolders1Click();
    void ListBox1ClickCheck();
    bool ListBox1KeyDown(int key);  // true when the key was handled
    void ListBox1Click();
    void SaNumEdit1Enter();
    void SaNumEdit1Exit();
    void SizePosClick(QAction* sender);
    void P1Click();
    void O1Click();
    void Preview1Click();
    void RadioGroup2Click();
    void Button1Click();
    void Button2Click();
    void Help2Click();
    void syuuryou1Click();
    void KobaruA1Click();

    // Files or a folder dropped on the window (the first item decides).
    void WMDropFiles(const QStringList& paths);
    // The command line's arguments, handed over at the end of creation.
    void takeArguments(const QStringList& arguments);

    // The window's controls and menu take no input during a batch run; its
    // dialogs (progress, overwrite question) stay usable.
    void SetInputEnabled(bool enabled);
    bool IsEnabledForInput() const;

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
    void connectHandlers();

    void FormCreate(const StartUp& startUp);
    void FormCloseQuery();

    void showLoadFolder();
    void showSaveFolder();
    void applyLink();
    bool chooseFolder(const QString& caption, const QString& prompt, const QString& current);
    void finishFilling();
    bool folderRuleHolds() const;
    void applyFolderRule();
    QListWidgetItem* currentEntry() const;
    void tickAll(bool ticked);
    void addEntry(const QString& name);
    void appendEntry(const QString& name);
    void clearList();
    QString ShortenForDisplay(const QString& path, const QLabel* display) const;

  public:
    // How many files a batch run converts at once.
    int BatchJobs = platform::processorCount();

  private:
    platform::Registry* registry;
    std::unique_ptr<LatestTask> previewTask;  // the preview's decode
    bool runActive = false;                   // a batch run is going on
    bool closeAfterRun = false;               // the window was asked to close meanwhile
};

}  // namespace kobaru

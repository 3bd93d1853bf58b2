// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/base/picture.h"
#include "settings/tool_state.h"
#include "ui/config_sample.h"

#include <QDialog>

#include <memory>
#include <optional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace kobaru {

class LatestTask;
class TMyTrackBar;
class TRadioGroup;
class TSaNumEdit;
class TSizeForm;

// The detail-settings dialog: the sharpness, the JPEG quality, progressive
// encoding and the file-size limit (and the side and size of the main
// window), set while
// looking at one sample picture converted with exactly those settings, with
// its file size and dimensions before and after. It works on a copy of the
// tool's state; OK gives the copy back with its values, cancel drops them.
class TConfigForm : public QDialog {
    Q_OBJECT

  public:
    // `sizeDialog` is the size dialog its "変更" opens.
    TConfigForm(TSizeForm* sizeDialog, QWidget* parent = nullptr);
    ~TConfigForm() override;

    // Shows the dialog modally over `state`, with the picture at
    // `samplePath` (none when empty) as its sample; the state with the
    // dialog's values on OK, or none on cancel.
    std::optional<ToolState> edit(const ToolState& state, const QString& samplePath);
    // Sets what the next showing starts from (edit does this itself).
    void prepare(const ToolState& state, const QString& samplePath);
    // What OK gave at the last showing.
    ToolState result;

    // --- settings side ------------------------------------------------------
    QFrame* settingsPanel = nullptr;
    TRadioGroup* sizeSideGroup = nullptr;  // "サイズ変更位置"
    TSaNumEdit* sizeField = nullptr;    // the size, changed through sizeButton only
    QPushButton* sizeButton = nullptr;      // "変更": the size dialog
    QLabel* boxHeightLabel = nullptr;       // "高さ:", enabled under 枠内
    TSaNumEdit* boxHeightField = nullptr;   // the box's height, changed through sizeButton only
    QLabel* sharpnessLabel = nullptr;           // the sharpness number
    TMyTrackBar* sharpnessBar = nullptr;  // sharpness 0-5
    QLabel* qualityLabel = nullptr;            // the quality and "%"
    TMyTrackBar* qualityBar = nullptr;  // quality 0-100
    QCheckBox* progressiveCheck = nullptr;      // "プログレッシブJPEG"
    QCheckBox* sizeLimitCheck = nullptr;        // "ファイルサイズ上限"
    TSaNumEdit* sizeLimitField = nullptr;       // the limit in KB (1024 bytes)
    QLabel* chosenQualityLabel = nullptr;       // the quality the limit chose for the sample
    QGroupBox* beforeBox = nullptr;      // "変換前の画像情報"
    TSaNumEdit* fileSizeBefore = nullptr;    // file size before
    TSaNumEdit* widthBefore = nullptr;    // width before
    TSaNumEdit* heightBefore = nullptr;    // height before
    QGroupBox* afterBox = nullptr;      // "変換後の画像情報"
    TSaNumEdit* fileSizeAfter = nullptr;    // file size after
    TSaNumEdit* widthAfter = nullptr;    // width after
    TSaNumEdit* heightAfter = nullptr;   // height after

    // --- preview side -------------------------------------------------------
    QFrame* previewSide = nullptr;
    QScrollArea* sampleScroll = nullptr;
    QLabel* sampleImage = nullptr;  // the converted sample at 1:1
    QFrame* buttonBar = nullptr;
    QToolButton* openSampleButton = nullptr;  // "画像を開く"
    QPushButton* acceptButton = nullptr;       // OK
    QPushButton* rejectButton = nullptr;       // "ｷｬﾝｾﾙ"

    // The open-picture dialog's start folder and last file name; they last
    // as long as the program runs.
    QString openPictureFolder;
    QString openPictureFileName = QStringLiteral("*.jpg");

    // --- operations ---------------------------------------------------------
    // Converts the sample with the dialog's settings and shows the result
    // once it is ready, under `cursor` meanwhile. Throws ConversionError
    // for what fails at once (the size, the header); a later failure goes
    // to the error box.
    void convertSample(Qt::CursorShape cursor = Qt::BusyCursor);
    // A conversion of the sample is in work.
    bool sampleInWork() const;
    // The file the shown sample is: the bytes a batch writes from the sample
    // with the dialog's settings (empty with no sample shown).
    const QByteArray& sampleFile() const { return convertedSampleFile; }

    // --- handlers -----------------------------------------------------------
    void openSample();
    void settingsChanged();
    void qualityChanged();
    void sharpnessChanged();
    void changeSize();
    void sideChosen();
    void sizeLimitChanged();
    void confirm();

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void buildSettings();
    void buildSizeLimit();
    // The side's unit and the box's height as the side needs them.
    void showSide();
    // The limit in bytes as the dialog shows it: 0 when off.
    int shownSizeLimit() const;
    void buildPictureInfo();
    void buildPreviewSide();
    void connectHandlers();

    void beforeShowing();
    void loadSelectedSample(int showing);
    void loadSample(const QString& path);
    // The state with the dialog's values.
    ToolState shownState() const;
    // The conversion of the sample with the dialog's values; throws
    // ConversionError when the size is no number.
    ConversionSettings currentSettings() const;
    // Recomputes the preview, if one is shown and the settings changed,
    // under `cursor`; a failure goes to the error box.
    void recompute(Qt::CursorShape cursor);
    void discardSample();
    void wheelTurned();

    TSizeForm* sizeDialog;
    ToolState editing;
    QString samplePath;
    ConfigSample sample;
    std::optional<ConversionSettings> requested;  // what the preview shows or will show
    QByteArray convertedSampleFile;
    std::unique_ptr<LatestTask> sampleTask;
    int showings = 0;
    SizeMode shownSide = SizeMode::smLongSide;  // the side the size field's unit is for
    SizesAside sizesAside;                       // the sizes of the kinds of side not shown
    QString givenLimitText;                      // the limit's KB as the dialog was given it
    bool wheelRecomputePosted = false;
};

}  // namespace kobaru

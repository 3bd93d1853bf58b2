#pragma once

#include "core/picture.h"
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

// The detail-settings dialog: the sharpness, the JPEG quality and
// progressive encoding (and the side and size of the main window), set while
// looking at one sample picture converted with exactly those settings, with
// its file size and dimensions before and after. OK writes the values into
// the main window; cancel drops them.
class TConfigForm : public QDialog {
    Q_OBJECT

  public:
    explicit TConfigForm(QWidget* parent = nullptr);
    ~TConfigForm() override;

    // --- settings side ------------------------------------------------------
    QFrame* Panel4 = nullptr;
    TRadioGroup* RadioGroup1 = nullptr;  // "サイズ変更位置"
    TSaNumEdit* SaNumEdit1 = nullptr;    // the size, changed through Button1 only
    QPushButton* Button1 = nullptr;      // "変更": the size dialog
    QLabel* Label11 = nullptr;           // the sharpness number
    TMyTrackBar* MyTrackBar2 = nullptr;  // sharpness 0-5
    QLabel* Label6 = nullptr;            // the quality and "%"
    TMyTrackBar* MyTrackBar1 = nullptr;  // quality 0-100
    QCheckBox* CheckBox1 = nullptr;      // "プログレッシブJPEG"
    QGroupBox* GroupBox1 = nullptr;      // "変換前の画像情報"
    TSaNumEdit* SaNumEdit2 = nullptr;    // file size before
    TSaNumEdit* SaNumEdit3 = nullptr;    // width before
    TSaNumEdit* SaNumEdit4 = nullptr;    // height before
    QGroupBox* GroupBox2 = nullptr;      // "変換後の画像情報"
    TSaNumEdit* SaNumEdit8 = nullptr;    // file size after
    TSaNumEdit* SaNumEdit9 = nullptr;    // width after
    TSaNumEdit* SaNumEdit10 = nullptr;   // height after

    // --- preview side -------------------------------------------------------
    QFrame* Panel1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QLabel* Image1 = nullptr;  // the converted sample at 1:1
    QFrame* Panel2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;  // "画像を開く"
    QPushButton* BitBtn1 = nullptr;       // OK
    QPushButton* BitBtn2 = nullptr;       // "ｷｬﾝｾﾙ"

    // The open-picture dialog's start folder and last file name; they last
    // as long as the program runs.
    QString OpenPictureFolder;
    QString OpenPictureFileName = QStringLiteral("*.jpg");

    // --- operations ---------------------------------------------------------
    // Converts the sample with the dialog's settings and shows the result
    // once it is ready, under `cursor` meanwhile. Throws ConversionError
    // for what fails at once (the size, the header); a later failure goes
    // to the error box.
    void View(Qt::CursorShape cursor = Qt::BusyCursor);
    // A conversion of the sample is in work.
    bool SampleInWork() const;

    // --- handlers -----------------------------------------------------------
    void SpeedButton1Click();
    void Change();
    void MyTrackBar1Change();
    void MyTrackBar2Change();
    void Button1Click();
    void BitBtn1Click();

  protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void buildSettings();
    void buildPictureInfo();
    void buildPreviewSide();
    void connectHandlers();

    void FormCreate();
    void FormShow();
    void FormClose();
    void loadSelectedSample(int showing);
    void loadSample(const QString& path);
    ConversionSettings currentSettings() const;
    // Recomputes the preview, if one is shown and the settings changed,
    // under `cursor`; a failure goes to the error box.
    void recompute(Qt::CursorShape cursor);
    void discardSample();
    void wheelTurned();

    ConfigSample sample;
    std::optional<ConversionSettings> requested;  // what the preview shows or will show
    std::unique_ptr<LatestTask> sampleTask;
    int showings = 0;
    bool wheelRecomputePosted = false;
};

}  // namespace kobaru

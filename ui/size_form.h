#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kobaru {

class TSaNumEdit;
class TSpinButton;

// The size dialog: sets the target size (8 to 3999 pixels) with four pairs
// of arrows that step its thousands, hundreds, tens and ones. It takes the
// size from the window that opened it and, on OK, writes it back into that
// window's size field.
class TSizeForm : public QDialog {
    Q_OBJECT

  public:
    explicit TSizeForm(QWidget* parent = nullptr);

    // Which window opens the dialog; the stored byte keeps its values (0, 1).
    enum class Opener : quint8 { MainForm = 0, ConfigForm = 1 };
    // Set by the opener before each showing. With any other value the dialog
    // neither places itself nor exchanges a size.
    Opener OpenedFrom = Opener::MainForm;

    QLabel* Label1 = nullptr;            // the prompt
    QLabel* Label2 = nullptr;            // "(8～3999)"
    TSaNumEdit* SaNumEdit1 = nullptr;    // the size
    TSpinButton* SpinButton1 = nullptr;  // thousands
    TSpinButton* SpinButton2 = nullptr;  // hundreds
    TSpinButton* SpinButton3 = nullptr;  // tens
    TSpinButton* SpinButton4 = nullptr;  // ones
    QPushButton* BitBtn1 = nullptr;      // OK
    QPushButton* BitBtn2 = nullptr;      // "ｷｬﾝｾﾙ"

    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void SpinButton2UpClick();
    void SpinButton2DownClick();
    void SpinButton3UpClick();
    void SpinButton3DownClick();
    void SpinButton4UpClick();
    void SpinButton4DownClick();
    void SaNumEdit1Exit();
    void BitBtn1Click();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FormShow();
    // The opener's window and size field, or null for an unknown opener.
    QWidget* opener() const;
    TSaNumEdit* openerSizeField() const;
    // Reads the field, writes back `rule` of its value, and keeps the focus
    // in the field.
    void arrowClick(int (*rule)(int));
    // Brings the field within 8 to 3999; throws ConversionError when it
    // holds no integer.
    void boundField();

    bool errorPending = false;  // an error of leaving the field is on its way
};

}  // namespace kobaru

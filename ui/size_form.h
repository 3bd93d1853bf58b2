#pragma once

#include <QDialog>

namespace kobaru {

// (being built)
class TSizeForm : public QDialog {
    Q_OBJECT

  public:
    explicit TSizeForm(QWidget* parent = nullptr);
    // 0: opened from the main window, 1: from the detail-settings dialog.
    quint8 OpenedFrom = 0;
};

}  // namespace kobaru

#pragma once

#include <QDialog>

namespace kobaru {

// (being built)
class TConfigForm : public QDialog {
    Q_OBJECT

  public:
    explicit TConfigForm(QWidget* parent = nullptr);
};

}  // namespace kobaru

#pragma once

#include <QDialog>

namespace kobaru {

// (being built)
class TAboutForm : public QDialog {
    Q_OBJECT

  public:
    explicit TAboutForm(QWidget* parent = nullptr);
};

}  // namespace kobaru

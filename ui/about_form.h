// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;
class QPushButton;

namespace kobaru {

class TitleBox;

// The maker's web address, which the maker's name in the About dialog
// opens. Empty while the project has none.
inline constexpr char kMakerWebAddress[] = "";

// What the maker's name opens: the maker's web page, or, while there is no
// web address, the contents page of the installed help.
QUrl makerPageAddress();

// The About dialog: the tool's name and version, the platforms it was made
// for and the maker's name, which opens the maker's web page.
class TAboutForm : public QDialog {
    Q_OBJECT

  public:
    explicit TAboutForm(QWidget* parent = nullptr);

    TitleBox* titleBox = nullptr;  // name and version, white over black
    QLabel* platformsLabel = nullptr;   // the platforms
    QLabel* producedByLabel = nullptr;   // the notice in front of the maker's name
    QLabel* makerLink = nullptr;   // "Tessaline.", a link
    QPushButton* acceptButton = nullptr;

    void makerLinkClick();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void beforeShowing();
};

}  // namespace kobaru

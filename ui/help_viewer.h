// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>

class QTextBrowser;
class QWidget;

namespace kobaru {

// The program's help: HTML pages, one per topic number, shown in a help
// window of the program. Stands in for the help file beside the program.
class HelpViewer {
  public:
    // The contents page.
    void showFinder();
    // The page of a topic number (the controls' help numbers); the contents
    // page when there is no page for it.
    void showTopic(int topic);
    // Closes the help window, if one is open.
    void quit();

    bool isShowing() const;
    QString currentPage() const;

    // The folder the pages are read from: share/kobaru/help beside the
    // programs' folder, in an installation as in the build tree.
    static QString helpFolder();
    // The contents page as a file address, for opening it outside the
    // help window.
    static QUrl contentsPageAddress();

  private:
    void showPage(const QString& file);

    QPointer<QTextBrowser> window;
};

HelpViewer& helpViewer();

// Makes F1 open the help topic of the focused control (its nearest parent
// with a "HelpContext" property), or the contents page.
void installHelpKey();

// Gives a control its help topic number.
void setHelpContext(QWidget* widget, int topic);

}  // namespace kobaru

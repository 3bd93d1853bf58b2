// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help_viewer.h"

#include "kobaru_version.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>

namespace kobaru {
namespace {

// The key that setHelpContext writes and the F1 filter reads; both must use the same name.
const char* const kHelpContext = "HelpContext";
const QString kContentsPage = QStringLiteral("index.html");

class HelpKeyFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A key press also passes through the native window object, which is no widget. Leaving
        // that one out keeps F1 from being answered too early.
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 && watched->isWidgetType()) {
            // The search climbs from the focused widget, and the nearest number wins: a field with
            // 12 inside a box with 30 opens topic 12.
            for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget()) {
                const QVariant topic = w->property(kHelpContext);
                if (topic.isValid()) {
                    helpViewer().showTopic(topic.toInt());
                    return true;
                }
            }
            helpViewer().showFinder();
            // True ends the event here, so no control receives F1.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

HelpViewer& helpViewer() {
    static HelpViewer viewer;
    return viewer;
}

QString HelpViewer::helpFolder() {
    const QDir programs(QCoreApplication::applicationDirPath());
    return QDir::cleanPath(programs.absoluteFilePath(QString::fromUtf8(kHelpFolderFromPrograms)));
}

QUrl HelpViewer::contentsPageAddress() {
    return QUrl::fromLocalFile(helpFolder() + u'/' + kContentsPage);
}

void HelpViewer::showFinder() {
    showPage(kContentsPage);
}

void HelpViewer::showTopic(int topic) {
    const QString page = QStringLiteral("topic-%1.html").arg(topic);
    // Topic 12 looks for topic-12.html; if that file does not exist, the contents page is shown.
    showPage(QFileInfo::exists(helpFolder() + u'/' + page) ? page : kContentsPage);
}

void HelpViewer::showPage(const QString& file) {
    // Closing the window deletes it and the QPointer turns null by itself, so the next request
    // makes a new one. A window still open is used again for the new page.
    if (window.isNull()) {
        window = new QTextBrowser;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(QStringLiteral("Kobaru ヘルプ"));
        // Web links open in the system's browser, not in this window.
        window->setOpenExternalLinks(true);
        window->resize(560, 480);
    }
    window->setSearchPaths({helpFolder()});
    window->setSource(QUrl::fromLocalFile(helpFolder() + u'/' + file));
    window->show();
    window->raise();
    window->activateWindow();
}

void HelpViewer::quit() {
    if (!window.isNull()) {
        window->close();
    }
}

bool HelpViewer::isShowing() const {
    return !window.isNull() && window->isVisible();
}

QString HelpViewer::currentPage() const {
    // The file name alone, such as "topic-12.html"; empty when there is no window.
    return window.isNull() ? QString() : QFileInfo(window->source().toLocalFile()).fileName();
}

void installHelpKey() {
    qApp->installEventFilter(new HelpKeyFilter(qApp));
}

void setHelpContext(QWidget* widget, int topic) {
    widget->setProperty(kHelpContext, topic);
}

}  // namespace kobaru

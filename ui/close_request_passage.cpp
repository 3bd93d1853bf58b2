// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/close_request_passage.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
// The platform's window events before Qt handles them: the one place where
// a close request for a blocked window can still be seen.
#include <qpa/qwindowsysteminterface_p.h>

#include <algorithm>
#include <vector>

namespace kobaru {
namespace {

using WindowSystemEvent = QWindowSystemInterfacePrivate::WindowSystemEvent;
using CloseRequest = QWindowSystemInterfacePrivate::CloseEvent;

// Sees every platform window event first, and delivers the close requests
// for the passages' windows itself; everything else goes on to Qt.
class CloseRequestRouter : public QWindowSystemEventHandler {
  public:
    bool sendEvent(WindowSystemEvent* event) override {
        if (event->type == QWindowSystemInterfacePrivate::Close) {
            auto* request = static_cast<CloseRequest*>(event);
            if (!request->window.isNull() && opensFor(request->window)) {
                // What Qt does for a window that nothing blocks.
                QCloseEvent close;
                QCoreApplication::sendEvent(request->window, &close);
                request->eventAccepted = close.isAccepted();
                return true;
            }
        }
        return QWindowSystemEventHandler::sendEvent(event);
    }

    std::vector<QPointer<QWidget>> windows;

  private:
    bool opensFor(const QWindow* window) const {
        return std::any_of(windows.begin(), windows.end(), [window](const QPointer<QWidget>& w) {
            return !w.isNull() && w->windowHandle() == window;
        });
    }
};

CloseRequestRouter& router() {
    static CloseRequestRouter instance;
    return instance;
}

}  // namespace

CloseRequestPassage::CloseRequestPassage(QWidget* window) {
    if (router().windows.empty()) {
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(&router());
    }
    router().windows.emplace_back(window);
}

CloseRequestPassage::~CloseRequestPassage() {
    router().windows.pop_back();
    if (router().windows.empty()) {
        QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(&router());
    }
}

}  // namespace kobaru

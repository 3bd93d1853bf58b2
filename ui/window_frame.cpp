#include "ui/window_frame.h"

#include <QWidget>

namespace kobaru {

void useFixedFrame(QWidget* window, Qt::WindowType kind) {
    window->setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
}

}  // namespace kobaru

#pragma once

#include <Qt>

class QWidget;

namespace kobaru {

// A fixed border with a caption, the system menu and a close box, and no
// minimise or maximise box: the frame of every window of the tool.
void useFixedFrame(QWidget* window, Qt::WindowType kind = Qt::Dialog);

}  // namespace kobaru

#include "uninstaller/control_panel.h"

#include "platform/process_start.h"

#include <QDir>
#include <QStandardPaths>

#include <array>

namespace qbuninst {
namespace {

// Software centres first (they list and remove applications), then the
// desktops' settings applications.
constexpr std::array<const char*, 8> kCandidates = {
    "gnome-software",    "plasma-discover",        "gnome-control-center", "systemsettings",
    "cinnamon-settings", "xfce4-settings-manager", "mate-control-center",  "lxqt-config",
};

}  // namespace

bool openControlPanel() {
    for (const char* name : kCandidates) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty()) {
            return platform::startProcess(program, {}, QDir::homePath()) > 0;
        }
    }
    return false;
}

}  // namespace qbuninst

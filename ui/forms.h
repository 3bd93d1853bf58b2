#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class Registry;
}

namespace kobaru {

class TMainForm;
class TConfigForm;
class TSizeForm;
class TSaveForm;
class TProgressForm;
class TFileCheckForm;
class TAboutForm;

// The program's seven windows. Each is made once at start-up, in this order,
// and lives until the program ends; the windows reach each other through
// here, as they exchange their values by reading and writing each other's
// controls.
struct Forms {
    TMainForm* MainForm = nullptr;
    TConfigForm* ConfigForm = nullptr;
    TSizeForm* SizeForm = nullptr;
    TSaveForm* SaveForm = nullptr;
    TProgressForm* ProgressForm = nullptr;
    TFileCheckForm* FileCheckForm = nullptr;
    TAboutForm* AboutForm = nullptr;
};

Forms& forms();

// What the main window needs to start: where the settings live and the
// command line's arguments (without the program).
struct StartUp {
    platform::Registry* registry = nullptr;
    QStringList arguments;
};

// Makes the seven windows in order; the main window loads the settings and
// takes the command line while it is made. Shows none of them.
void createForms(const StartUp& startUp);
// Deletes them, last made first.
void destroyForms();

}  // namespace kobaru

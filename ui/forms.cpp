/*
 * Keeps one shared record of the program's windows: the main window is made first because the
 * dialogs take it as their parent, and deleting it ends them all.
 */
#include "ui/forms.h"

#include "ui/about_form.h"
#include "ui/config_form.h"
#include "ui/main_form.h"
#include "ui/message_form.h"
#include "ui/progress_form.h"
#include "ui/save_form.h"
#include "ui/size_form.h"

namespace kobaru {

Forms& forms() {
    static Forms all;
    return all;
}

void createForms(const StartUp& startUp) {
    Forms& f = forms();
    f.MainForm = new TMainForm(startUp);
    f.ConfigForm = new TConfigForm(f.MainForm);
    f.SizeForm = new TSizeForm(f.MainForm);
    f.SaveForm = new TSaveForm(f.MainForm);
    f.ProgressForm = new TProgressForm(f.MainForm);
    f.FileCheckForm = new TFileCheckForm(f.MainForm);
    f.AboutForm = new TAboutForm(f.MainForm);
}

void destroyForms() {
    Forms& f = forms();
    // The dialogs are children of the main window and go with it.
    delete f.MainForm;
    // Every pointer becomes null again, so none is left to a deleted window.
    f = Forms{};
}

}  // namespace kobaru

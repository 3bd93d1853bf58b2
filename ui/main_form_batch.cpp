// The convert command: the batch run over the ticked entries, shown in the
// progress dialog and asking through the overwrite dialog. The files are
// converted on worker threads; the window keeps handling its events.
#include "ui/main_form.h"

#include "controls/sa_num_edit.h"
#include "core/batch_run.h"
#include "core/conversion_error.h"
#include "core/parse_integer.h"
#include "messages/failure_text.h"
#include "ui/background_batch.h"
#include "ui/batch_dialogs_user.h"
#include "ui/file_list_entry.h"
#include "ui/message_box.h"
#include "ui/message_form.h"
#include "ui/progress_form.h"
#include "ui/radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>

namespace kobaru {

void TMainForm::BitBtn1Click() {
    std::vector<BatchItem> items;
    items.reserve(static_cast<std::size_t>(ListBox1->count()));
    for (int i = 0; i < ListBox1->count(); ++i) {
        const QListWidgetItem* item = ListBox1->item(i);
        items.push_back({fileListEntryName(item), item->checkState() == Qt::Checked, {}});
    }
    ConversionSettings settings = menuOptions();
    settings.SizePos = static_cast<SizeMode>(RadioGroup1->ItemIndex());
    settings.Sharp = Sharp;
    settings.Quality = Quality;
    settings.Progressive = CheckBox1->isChecked();
    settings.Rotation = static_cast<RotationMode>(std::max(0, RadioGroup2->ItemIndex()));
    settings.AddName = ComboBox1->currentText();
    std::optional<Failure> sizeError;
    try {
        settings.Size = parseInteger(SaNumEdit1->GetText());
    } catch (const ConversionError& e) {
        sizeError = e.failure();
    }

    BatchRun run(LoadFolder, SaveFolder, std::move(items), settings);
    if (sizeError) {
        run.setSizeError(*sizeError);
    }
    run.setJobs(BatchJobs);
    BatchDialogsUser user([this](bool enabled) { SetInputEnabled(enabled); }, forms().ProgressForm,
                          forms().FileCheckForm);
    runActive = true;
    const BatchResult result = runInBackground(run, user, this);
    runActive = false;
    switch (result.end) {
        case BatchEnd::MissingSaveFolder:
            showMessage(this, {QStringLiteral("エラー"), failureText(*result.failure),
                               QMessageBox::Critical});
            break;
        case BatchEnd::Failed:
            showErrorBox(this, failureText(*result.failure));
            break;
        case BatchEnd::Completed:
        case BatchEnd::Cancelled:
        case BatchEnd::Aborted:
            break;
    }
    if (closeAfterRun) {
        close();
    }
}

void TMainForm::SetInputEnabled(bool enabled) {
    centralWidget()->setEnabled(enabled);
    menuBar()->setEnabled(enabled);
}

bool TMainForm::IsEnabledForInput() const {
    return centralWidget()->isEnabled() && menuBar()->isEnabled();
}

}  // namespace kobaru

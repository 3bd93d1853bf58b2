// The convert command: the batch run over the ticked entries, shown in the
// progress dialog and asking through the overwrite dialog.
#include "ui/main_form.h"

#include "controls/sa_num_edit.h"
#include "core/batch_run.h"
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
    BatchOptions options;
    options.sizePos = static_cast<SizeMode>(RadioGroup1->ItemIndex());
    options.sizeText = SaNumEdit1->GetText();
    options.sharp = Sharp;
    options.quality = Quality;
    options.progressive = CheckBox1->isChecked();
    options.rotation = static_cast<RotationMode>(std::max(0, RadioGroup2->ItemIndex()));
    options.addName = ComboBox1->currentText();

    BatchRun run(LoadFolder, SaveFolder, std::move(items), options);
    BatchDialogsUser user([this](bool enabled) { SetInputEnabled(enabled); }, forms().ProgressForm,
                          forms().FileCheckForm);
    runActive = true;
    const BatchResult result = run.run(user);
    runActive = false;
    switch (result.end) {
        case BatchEnd::MissingSaveFolder:
            showMessage(this, {QStringLiteral("エラー"), result.errorText, QMessageBox::Critical});
            break;
        case BatchEnd::Failed:
            showErrorBox(this, result.errorText);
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

// Start-up and close: the remembered settings applied to the window, the
// command line handed to the list, and the settings stored at every close.
#include "ui/main_form.h"

#include "controls/sa_num_edit.h"
#include "settings/registry_texts.h"
#include "settings/settings.h"
#include "ui/help_viewer.h"
#include "ui/message_box.h"
#include "ui/quality_text.h"
#include "ui/radio_group.h"
#include "ui/window_frame.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace kobaru {
void TMainForm::FormCreate(const StartUp& startUp) {
    SettingsLoad load = loadSettings(*registry);
    const Settings& s = load.settings;
    for (const AppliedSetting& applied : load.applied) {
        switch (applied.value) {
            case SettingsValue::Top:
                moveFrameTo(this, QPoint(x(), s.Top));
                break;
            case SettingsValue::Left:
                moveFrameTo(this, QPoint(s.Left, y()));
                break;
            case SettingsValue::LoadFolder:
                LoadFolder = s.LoadFolder;
                break;
            case SettingsValue::SaveFolder:
                SaveFolder = s.SaveFolder;
                break;
            case SettingsValue::Size:
                SaNumEdit1->SetText(s.Size);
                break;
            case SettingsValue::Sharp:
                Sharp = s.Sharp;
                break;
            case SettingsValue::Quality:
                Quality = s.Quality;
                break;
            case SettingsValue::Prog:
                CheckBox1->setChecked(s.Prog);
                break;
            case SettingsValue::Preview:
                CheckBox2->setChecked(s.Preview);
                break;
            case SettingsValue::Pos:
                RadioGroup1->SetItemIndex(s.Pos);
                break;
            case SettingsValue::AddName:
                ComboBox1->setCurrentText(s.AddName);
                break;
            case SettingsValue::Rendou:
                RendouButton->setChecked(s.Rendou);
                break;
            case SettingsValue::Orientation:
                Orientation1->setChecked(s.Orientation);
                break;
            case SettingsValue::Metadata:
                setMetadataChoice(s.Metadata);
                break;
            case SettingsValue::ConvertToSrgb:
                ConvertToSrgb1->setChecked(s.ConvertToSrgb);
                break;
            case SettingsValue::NoEnlarge:
                NoEnlarge1->setChecked(s.NoEnlarge);
                break;
            case SettingsValue::KeepDates:
                KeepDates1->setChecked(s.KeepDates);
                break;
            case SettingsValue::SubFolders:
                SubFolders1->setChecked(s.SubFolders);
                break;
        }
    }
    bringOntoScreen(this);
    // What the store has to say (a settings file moved aside), and a value
    // of the wrong type, are shown once the window is up.
    for (const platform::RegistryNotice& notice : load.notices) {
        const QString text = registryNoticeText(notice);
        QTimer::singleShot(0, this, [this, text] {
            showMessage(this, {QStringLiteral("Kobaru"), text, QMessageBox::Warning});
        });
    }
    if (load.error) {
        const QString text = *load.error;
        QTimer::singleShot(0, this, [this, text] { showErrorBox(this, text); });
        return;
    }

    Settings folders = s;
    folders.LoadFolder = LoadFolder;
    folders.SaveFolder = SaveFolder;
    fillEmptyFolders(folders, startFoldersFor(startUp.programFolder));
    LoadFolder = folders.LoadFolder;
    SaveFolder = folders.SaveFolder;
    showSaveFolder();
    Label2->setText(QString::number(Sharp));
    Label5->setText(qualityText(Quality));
    takeArguments(startUp.arguments);
}

void TMainForm::FormCloseQuery() {
    helpViewer().quit();
    Settings s;
    s.Top = y();
    s.Left = x();
    s.LoadFolder = LoadFolder;
    s.SaveFolder = SaveFolder;
    s.Size = SaNumEdit1->GetText();
    s.Sharp = Sharp;
    s.Quality = Quality;
    s.Prog = CheckBox1->isChecked();
    s.Preview = CheckBox2->isChecked();
    s.Pos = RadioGroup1->ItemIndex();
    s.AddName = ComboBox1->currentText();
    s.Rendou = RendouButton->isChecked();
    const ConversionSettings options = menuOptions();
    s.Orientation = options.FollowOrientation;
    s.Metadata = options.Metadata;
    s.ConvertToSrgb = options.Colour == ColourMode::Srgb;
    s.NoEnlarge = options.NoEnlarge;
    s.KeepDates = options.KeepDates;
    s.SubFolders = SubFolders1->isChecked();
    saveSettings(*registry, s);  // never keeps the window from closing
}

}  // namespace kobaru

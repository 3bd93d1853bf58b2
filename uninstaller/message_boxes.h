// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

namespace qbuninst {

// The four numbered start-up errors.
enum class ErrorNumber {
    ReadData = 1,   // no uninstall data in the program file
    WriteData = 2,  // no temporary folder, or the data file cannot be written
    Start = 3,      // the second stage cannot be started
    Init = 4,       // no uninstall entry name, or its key cannot be opened
};

QString errorText(ErrorNumber number);

// The boxes, built but not shown, so that they can be inspected.
// Confirmation: "<name> \nのアンインストールを…", Yes/No, warning, No default.
std::unique_ptr<QMessageBox> makeConfirmationBox(const QString& displayName);
// What a direct start says: how Kobaru was installed into the folder above
// the uninstaller's own (`programPath`), and how to remove it. `packed`: the
// program carries an installation's list (scripts/install); else it was
// installed bare by "cmake --install".
QString adviceText(const QString& programPath, bool packed);
// The advice: information, OK, application-modal.
std::unique_ptr<QMessageBox> makeAdviceBox(const QString& text);
// An error text from the table, error icon, OK, owned by `owner` if any.
std::unique_ptr<QMessageBox> makeErrorBox(ErrorNumber number, QWidget* owner);

// Shown and answered.
bool askConfirmation(const QString& displayName);
void showAdvice(const QString& text);
void ShowErrorMessage(ErrorNumber number, QWidget* owner = nullptr);

}  // namespace qbuninst

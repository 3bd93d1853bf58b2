// SPDX-License-Identifier: GPL-3.0-or-later
#include "uninstaller/terminal_view.h"

#include "uninstaller/texts.h"

#include <string>

namespace qbuninst {

bool isYes(const QString& answer) {
    const QString word = answer.trimmed().toLower();
    return word == QLatin1String("y") || word == QLatin1String("yes") || word == texts::kYesWord;
}

void printLine(std::FILE* stream, const QString& text) {
    std::fputs((text + u'\n').toUtf8().constData(), stream);
    std::fflush(stream);
}

bool TerminalView::confirm(const QString& displayName) {
    std::fputs((displayName + texts::kConfirmQuestion + texts::kTerminalAnswers).toUtf8().constData(),
               errors_);
    std::fflush(errors_);
    std::string line;
    if (!std::getline(answers_, line)) {
        std::fputc('\n', errors_);  // no answer (end of input) is No
        return false;
    }
    return isYes(QString::fromUtf8(line));
}

void TerminalView::showError(ErrorNumber number) {
    printLine(errors_, errorText(number));
}

void TerminalView::openProgress(const QString& displayName) {
    displayName_ = displayName;
    // The dialog shows the name and the sentence on two lines; one line
    // needs the blank between them.
    printLine(out_, displayName + u' ' + texts::kWillUninstall);
    printLine(out_, texts::phaseText(0));
}

void TerminalView::setMarker(int phase, MarkerState state) {
    if (state == MarkerState::Current) {
        printLine(out_, texts::phaseText(phase));
    }
}

void TerminalView::AppendLogLine(const QString& prefix, const QString& name,
                                 const QString& resultWord) {
    printLine(out_, prefix + u' ' + name + u' ' + resultWord);
}

void TerminalView::pumpMessagesUntil(const QDeadlineTimer& /*deadline*/) {
    // Nothing is on screen for a minimum time: the lines stay printed.
}

void TerminalView::completeAndWaitForClose() {
    printLine(out_, displayName_ + u' ' + texts::kUninstallDone);
}

}  // namespace qbuninst

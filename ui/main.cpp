// SPDX-License-Identifier: GPL-3.0-or-later
// Kobaru: the desktop batch photo resizer.
#include "files/memory_reuse.h"
#include "files/native_path.h"
#include "store/registry.h"
#include "ui/app_fonts.h"
#include "ui/app_identity.h"
#include "ui/help_viewer.h"
#include "ui/main_form.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

// The class library's own dialogs and buttons speak Japanese.
void installJapaneseTranslations(QApplication& app) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_ja", "qt_ja"}) {
        // The application is the parent, so an installed translator lives as long as it does. One
        // that fails to load is deleted at once, and the loop goes on to the next name.
        auto* translator = new QTranslator(&app);
        if (translator->load(QLatin1String(name), folder)) {
            app.installTranslator(translator);
        } else {
            delete translator;
        }
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // Answered before QApplication exists, so this path needs no window system: it prints the text
    // as UTF-8 and ends with code 0.
    if (const std::optional<QString> answer = kobaru::commandLineAnswer(argc, argv)) {
        std::fputs(answer->toUtf8().constData(), stdout);
        return 0;
    }
    platform::keepFreedMemoryForReuse();
    QApplication app(argc, argv);
    kobaru::setApplicationIdentity();
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    installJapaneseTranslations(app);
    kobaru::installFontSubstitutes();
    kobaru::installHelpKey();

    // Declared before the window, so destroyed after it: the window keeps a plain pointer to the
    // registry.
    platform::Registry registry;
    // argv without the options QApplication took for itself ("-platform", ...).
    const QStringList arguments = platform::argumentsFromNative(argc, argv);
    kobaru::TMainForm mainWindow({&registry, arguments});
    mainWindow.show();
    return app.exec();
}

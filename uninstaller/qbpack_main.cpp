// qbpack: the install side of qbuninst.
//
//   qbpack pack PROGRAM DATA.ini OUTPUT
//       writes OUTPUT: a copy of the uninstaller PROGRAM with the uninstall
//       data DATA.ini appended as its data block
//   qbpack register KEY DISPLAY-NAME UNINSTALL-COMMAND [VERSION]
//       records the system uninstall entry KEY that lists the installation
//       and the command that removes it
#include "uninstaller/block_packer.h"
#include "uninstaller/installation_entry.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace {

int fail(const char* message, const QString& detail = {}) {
    std::fprintf(stderr, "qbpack: %s%s%s\n", message, detail.isEmpty() ? "" : ": ",
                 qPrintable(detail));
    return 1;
}

int pack(const QStringList& arguments) {
    QFile data(arguments.at(1));
    if (!data.open(QIODevice::ReadOnly)) {
        return fail("cannot read the uninstall data", data.fileName());
    }
    switch (qbuninst::packProgram(arguments.at(0), data.readAll(), arguments.at(2))) {
        case qbuninst::PackResult::Packed:
            return 0;
        case qbuninst::PackResult::SourceUnreadable:
            return fail("cannot read the uninstaller", arguments.at(0));
        case qbuninst::PackResult::SourceHasBlock:
            return fail("the uninstaller already carries a data block", arguments.at(0));
        case qbuninst::PackResult::CannotWrite:
            break;
    }
    return fail("cannot write", arguments.at(2));
}

int usage() {
    std::fputs(
        "usage: qbpack pack PROGRAM DATA.ini OUTPUT\n"
        "       qbpack register KEY DISPLAY-NAME UNINSTALL-COMMAND [VERSION]\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (command == QLatin1String("pack") && arguments.size() == 3) {
        return pack(arguments);
    }
    if (command == QLatin1String("register") && (arguments.size() == 3 || arguments.size() == 4)) {
        const qbuninst::InstallationEntry entry{arguments.at(0), arguments.at(1), arguments.at(2),
                                                arguments.value(3)};
        const QString error = qbuninst::registerInstallation(entry);
        return error.isEmpty() ? 0 : fail("cannot record the uninstall entry", error);
    }
    return usage();
}

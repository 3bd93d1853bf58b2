// SPDX-License-Identifier: GPL-3.0-or-later
// qbpack: the install side of qbuninst.
//
//   qbpack pack PROGRAM DATA.ini OUTPUT [EARLIER.ini]
//       writes OUTPUT: a copy of the uninstaller PROGRAM with the uninstall
//       data DATA.ini appended as its data block, joined with the data
//       EARLIER.ini that an earlier installation in the same place recorded
//   qbpack show PROGRAM
//       writes the plain uninstall data of PROGRAM's block to standard output
//   qbpack record-new-keys DATA.ini ROOT KEY-PATH
//       adds to DATA.ini the keys above KEY-PATH below ROOT (such as
//       HKEY_CURRENT_USER) and the registry store's folders that do not exist
//       yet, to be removed when they are empty; run before they are made
//   qbpack register KEY DISPLAY-NAME UNINSTALL-COMMAND [VERSION]
//       records the system uninstall entry KEY that lists the installation
//       and the command that removes it
//   qbpack refresh-caches FILE...
//       refreshes the desktop's caches of the installed desktop entries and
//       icons FILE..., making the MIME cache of their applications folder
//       when it is missing, and prints each cache it made, one a line
#include "store/registry.h"
#include "uninstaller/block_packer.h"
#include "uninstaller/desktop_caches.h"
#include "uninstaller/install_record.h"
#include "uninstaller/installation_entry.h"
#include "uninstaller/uninstall_block.h"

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
    QByteArray earlier;
    if (arguments.size() > 3) {
        QFile earlierData(arguments.at(3));
        if (!earlierData.open(QIODevice::ReadOnly)) {
            return fail("cannot read the earlier uninstall data", earlierData.fileName());
        }
        earlier = earlierData.readAll();
    }
    const QByteArray body = qbuninst::mergeUninstallData(data.readAll(), earlier);
    switch (qbuninst::packProgram(arguments.at(0), body, arguments.at(2))) {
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

int show(const QString& program) {
    std::optional<QByteArray> body = qbuninst::ReadAppendedBlock(program);
    if (!body) {
        return fail("no uninstall data in", program);
    }
    qbuninst::UnscrambleBody(*body);
    return std::fwrite(body->constData(), 1, static_cast<size_t>(body->size()), stdout) ==
                   static_cast<size_t>(body->size())
               ? 0
               : fail("cannot write the uninstall data");
}

int recordNewKeys(const QStringList& arguments) {
    const std::optional<platform::RegistryRoot> root =
        platform::registryRootFromName(arguments.at(1));
    if (!root) {
        return fail("unknown registry root", arguments.at(1));
    }
    platform::Registry registry;
    return qbuninst::recordNewRegistryKeys(arguments.at(0), registry, *root, arguments.at(2))
               ? 0
               : fail("cannot write", arguments.at(0));
}

int usage() {
    std::fputs(
        "usage: qbpack pack PROGRAM DATA.ini OUTPUT [EARLIER.ini]\n"
        "       qbpack show PROGRAM\n"
        "       qbpack record-new-keys DATA.ini ROOT KEY-PATH\n"
        "       qbpack register KEY DISPLAY-NAME UNINSTALL-COMMAND [VERSION]\n"
        "       qbpack refresh-caches FILE...\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (command == QLatin1String("pack") && (arguments.size() == 3 || arguments.size() == 4)) {
        return pack(arguments);
    }
    if (command == QLatin1String("show") && arguments.size() == 1) {
        return show(arguments.at(0));
    }
    if (command == QLatin1String("record-new-keys") && arguments.size() == 3) {
        return recordNewKeys(arguments);
    }
    if (command == QLatin1String("register") && (arguments.size() == 3 || arguments.size() == 4)) {
        const qbuninst::InstallationEntry entry{arguments.at(0), arguments.at(1), arguments.at(2),
                                                arguments.value(3)};
        const QString error = qbuninst::registerInstallation(entry);
        return error.isEmpty() ? 0 : fail("cannot record the uninstall entry", error);
    }
    if (command == QLatin1String("refresh-caches") && !arguments.isEmpty()) {
        for (const QString& cache : qbuninst::refreshDesktopCaches(arguments, true)) {
            std::printf("%s\n", QFile::encodeName(cache).constData());
        }
        return 0;
    }
    return usage();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The uninstaller's data block read from arbitrary program bytes: finding
// the marker, making the body plain and reading every section and list the
// uninstaller uses. Every input ends normally, with lists that end.
#include "store/profile_text.h"
#include "uninstaller/uninstall_block.h"
#include "uninstaller/uninstall_data.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    const qint64 offset = qbuninst::FindBlockOffset(file);
    if (offset == 0) {
        return 0;
    }
    QByteArray body = bytes.mid(offset);
    qbuninst::UnscrambleBody(body);
    const platform::ProfileText text(body);
    for (const char* section : {"Files", "Group", "Registry_CURRENT_USER", "Registry_CLASSES_ROOT",
                                "Registry_LOCAL_MACHINE", "Registry_USERS"}) {
        const QString name = QString::fromLatin1(section);
        qbuninst::readNumberedList([&text, &name](const QString& key) {
            return text.value(name, key).value_or(QString());
        });
    }
    text.value(u"Options", u"UninstallKey");
    platform::parseProfileInteger(text.value(u"Group", u"CommonGroup").value_or(QString()));
    return 0;
}

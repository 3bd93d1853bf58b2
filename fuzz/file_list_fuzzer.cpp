// SPDX-License-Identifier: GPL-3.0-or-later
// The --files-from list parser on arbitrary bytes in arbitrary blocks: every
// entry it gives is one of the list's own fields, in order, never empty,
// never longer than the bound, and a list without a failure gives them all.
#include "cli/file_list.h"

#include <QList>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using kobaru::cli::FileListParser;
using kobaru::cli::ListSeparator;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // The first byte picks the separator and the block size; the rest is the list.
    const ListSeparator separator = (data[0] & 1) ? ListSeparator::Nul : ListSeparator::Newline;
    const qsizetype block = 1 + (data[0] >> 1) * 97;
    const QByteArray list(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    QList<QByteArray> fields = list.split(separator == ListSeparator::Nul ? '\0' : '\n');
    fields.removeAll(QByteArray());

    FileListParser parser(separator);
    qsizetype offset = 0;
    qsizetype taken = 0;
    QByteArray entry;
    for (;;) {
        switch (parser.next(entry)) {
            case FileListParser::Status::Entry:
                if (taken >= fields.size() || entry != fields[taken] || entry.isEmpty() ||
                    entry.size() > kobaru::cli::kMaxListEntryBytes ||
                    (separator == ListSeparator::Newline && entry.contains('\0'))) {
                    std::abort();
                }
                ++taken;
                continue;
            case FileListParser::Status::NeedMore:
                if (offset == list.size()) {
                    parser.endOfInput();
                } else {
                    const qsizetype n = std::min(block, list.size() - offset);
                    parser.append(list.constData() + offset, n);
                    offset += n;
                }
                continue;
            case FileListParser::Status::End:
                if (taken != fields.size()) {
                    std::abort();
                }
                return 0;
            case FileListParser::Status::Failed:
                if (parser.error().isEmpty()) {
                    std::abort();
                }
                return 0;
        }
    }
}

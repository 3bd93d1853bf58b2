#include "cli/file_list.h"

#include <QFile>

#include <cstdio>

namespace kobaru::cli {

QList<QByteArray> splitFileList(const QByteArray& bytes, ListSeparator separator) {
    const char end = separator == ListSeparator::Nul ? '\0' : '\n';
    QList<QByteArray> entries = bytes.split(end);
    entries.removeAll(QByteArray());
    return entries;
}

QString pathFromListEntry(const QByteArray& entry) {
    return QFile::decodeName(entry);
}

std::optional<QStringList> readFileList(const QString& source, ListSeparator separator,
                                        QString& error) {
    QFile file;
    bool opened = false;
    if (source == QLatin1String("-")) {
        opened = file.open(stdin, QIODevice::ReadOnly);
    } else {
        file.setFileName(source);
        opened = file.open(QIODevice::ReadOnly);
    }
    // A pipe (standard input, "<(find …)") is read to its end like a file.
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    if (!opened || file.error() != QFileDevice::NoError) {
        error = QStringLiteral("ファイル一覧 %1 を読めません").arg(source);
        return std::nullopt;
    }
    QStringList paths;
    for (const QByteArray& entry : splitFileList(bytes, separator)) {
        paths.append(pathFromListEntry(entry));
    }
    return paths;
}

}  // namespace kobaru::cli

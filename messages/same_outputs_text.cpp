// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/same_outputs_text.h"

#include "files/native_path.h"
#include "files/path_rules.h"

namespace kobaru {
namespace {

// The inputs of one output: by their names alone when they share a folder.
QString inputsText(const QStringList& inputPaths) {
    // The list must hold at least one path, since first() has nothing to return from an empty one.
    const QString folder = platform::folderPart(inputPaths.first());
    const bool oneFolder = std::all_of(inputPaths.begin(), inputPaths.end(), [&](const QString& p) {
        return platform::folderPart(p) == folder;
    });
    QStringList shown;
    for (const QString& path : inputPaths) {
        shown.append(platform::displayPath(oneFolder ? platform::fileNamePart(path) : path));
    }
    return shown.join(QStringLiteral(", "));
}

}  // namespace

QString sameOutputsText(const std::vector<SameOutput>& same, int maxLines) {
    QStringList lines;
    for (const SameOutput& output : same) {
        // Each earlier pass added one line, so the line count is also the number of outputs shown:
        // with 5 outputs and maxLines 3, the fourth pass adds a line counting 5 - 3 = 2 more.
        if (lines.size() == maxLines) {
            lines.append(QStringLiteral("ほか %1 件").arg(same.size() - lines.size()));
            break;
        }
        // Both texts go in through one arg() call, so a "%2" within a file name stays as it is.
        lines.append(QStringLiteral("%1 → %2").arg(inputsText(output.inputPaths),
                                                  platform::displayPath(output.outputPath)));
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace kobaru

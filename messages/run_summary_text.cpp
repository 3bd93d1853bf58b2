// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/run_summary_text.h"

#include "files/native_path.h"
#include "messages/failure_text.h"

#include <QLocale>

#include <array>

namespace kobaru {
namespace {

// "<source>: <reason>", the reason alone when it names the source itself.
QString failureLine(const FileFailure& failed) {
    // The two paths differ when, say, the output could not be created: the line then starts with
    // the source, and the reason names the other file. A failure with an empty path gets the
    // source in front as well.
    const QString reason = failureText(failed.failure);
    if (failed.failure.path == failed.sourcePath) {
        return reason;
    }
    return QStringLiteral("%1: %2").arg(platform::displayPath(failed.sourcePath), reason);
}

// The heading carries the count, and the lines keep the order of the summary's failures. An empty
// summary would still give a heading, with 0; summaryLists leaves such lists out.
SummaryList failuresList(const BatchSummary& summary) {
    SummaryList list{QStringLiteral("変換できなかったファイル（%1 個）:").arg(summary.failures.size()),
                     {}};
    for (const FileFailure& failed : summary.failures) {
        list.lines.append(failureLine(failed));
    }
    return list;
}

SummaryList cutShortList(const BatchSummary& summary) {
    SummaryList list{
        QStringLiteral("途中で切れています（%1 個、欠けた部分を補って書き出しました）:")
            .arg(summary.cutShort.size()),
        {}};
    for (const QString& path : summary.cutShort) {
        list.lines.append(platform::displayPath(path));
    }
    return list;
}

SummaryList overSizeLimitList(const BatchSummary& summary) {
    SummaryList list{
        QStringLiteral("最低画質でもファイルサイズ上限を超えたファイル（%1 個、最低画質で保存）:")
            .arg(summary.overSizeLimit.size()),
        {}};
    for (const QString& path : summary.overSizeLimit) {
        list.lines.append(platform::displayPath(path));
    }
    return list;
}

}  // namespace

// Readable, and exact for a script: the decimal units, then the bytes.
QString bytesText(qint64 bytes) {
    // The fixed English locale groups digits the same way on every system: 1234567 gives
    // "1,234,567 バイト".
    const QString exact = QStringLiteral("%1 バイト").arg(QLocale(QLocale::English).toString(bytes));
    if (bytes < 1000) {
        return exact;
    }
    // EB is enough for any qint64, whose largest value reads 9.2 EB; the loop's second condition
    // keeps the index inside the table regardless.
    static constexpr std::array<const char*, 6> kUnits = {"KB", "MB", "GB", "TB", "PB", "EB"};
    // Starts in KB, so unit 0 already stands for one division. For 1234567 the value is 1234.567,
    // one more round makes it 1.234567, and the text is "1.2 MB (1,234,567 バイト)".
    double value = static_cast<double>(bytes) / 1000.0;
    std::size_t unit = 0;
    // 999,950 bytes read "1.0 MB", not "1000.0 KB".
    while (value >= 999.95 && unit + 1 < kUnits.size()) {
        value /= 1000.0;
        ++unit;
    }
    return QStringLiteral("%1 %2 (%3)")
        .arg(QString::number(value, 'f', 1), QLatin1String(kUnits[unit]), exact);
}

QString stopText(const BatchSummary& summary) {
    QString stopped;
    switch (summary.stop) {
        case RunStop::None:
            return {};
        case RunStop::ByUser:
            stopped = QStringLiteral("中止しました");
            break;
        case RunStop::ByFault:
            stopped = QStringLiteral("エラーのため中止しました");
            break;
    }
    // A negative count selects the wording without a number; 0 is still printed as a count.
    const QString left = summary.left < 0
                             ? QStringLiteral("残りのファイルは変換していません")
                             : QStringLiteral("残り %1 ファイルは変換していません").arg(summary.left);
    return QStringLiteral("%1（%2）").arg(stopped, left);
}

QString summaryCountsText(const BatchSummary& summary) {
    QString text;
    if (const QString stopped = stopText(summary); !stopped.isEmpty()) {
        text += stopped + u'\n';
    }
    // This fragment brings its own leading comma, so the line reads on without a gap when it is
    // empty. It holds no percent sign, which keeps the later chained arg calls on their own
    // markers.
    const QString cutShort =
        summary.cutShort.isEmpty()
            ? QString()
            : QStringLiteral("、途中で切れたまま書き出し %1").arg(summary.cutShort.size());
    text += QStringLiteral("書き出し %1%2、スキップ %3、失敗 %4 ファイル\n")
                .arg(summary.written)
                .arg(cutShort)
                .arg(summary.skipped)
                .arg(summary.failures.size());
    text += QStringLiteral("合計サイズ: 変換前 %1 → 変換後 %2\n")
                .arg(bytesText(summary.bytesBefore), bytesText(summary.bytesAfter));
    // The elapsed count is divided by 1000 to give seconds: 12345 reads "12.3 秒".
    text += QStringLiteral("時間: %1 秒\n")
                .arg(QString::number(static_cast<double>(summary.elapsed.count()) / 1000.0, 'f', 1));
    return text;
}

// Empty lists are left out, so a run without trouble returns no lists and summaryText is then just
// the counts.
std::vector<SummaryList> summaryLists(const BatchSummary& summary) {
    std::vector<SummaryList> lists;
    if (!summary.failures.empty()) {
        lists.push_back(failuresList(summary));
    }
    if (!summary.cutShort.isEmpty()) {
        lists.push_back(cutShortList(summary));
    }
    if (!summary.overSizeLimit.isEmpty()) {
        lists.push_back(overSizeLimitList(summary));
    }
    return lists;
}

QString summaryText(const BatchSummary& summary) {
    QString text = summaryCountsText(summary);
    for (const SummaryList& list : summaryLists(summary)) {
        text += list.heading + u'\n';
        for (const QString& line : list.lines) {
            text += QStringLiteral("  ") + line + u'\n';
        }
    }
    return text;
}

}  // namespace kobaru

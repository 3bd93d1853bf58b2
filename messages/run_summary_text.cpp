// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/run_summary_text.h"

#include "files/native_path.h"

#include <QLocale>

namespace kobaru {
namespace {

// "12.3 MB (12,912,345 バイト)": readable, and exact for a script.
QString bytesText(qint64 bytes) {
    const QLocale c = QLocale::c();
    return QStringLiteral("%1 (%2 バイト)")
        .arg(c.formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat),
             QLocale(QLocale::English).toString(bytes));
}

}  // namespace

QString summaryCountsText(const BatchSummary& summary) {
    const QString cutShort =
        summary.cutShort.isEmpty()
            ? QString()
            : QStringLiteral("、途中で切れたまま書き出し %1").arg(summary.cutShort.size());
    QString text = QStringLiteral("書き出し %1%2、スキップ %3、失敗 %4 ファイル\n")
                       .arg(summary.written)
                       .arg(cutShort)
                       .arg(summary.skipped)
                       .arg(summary.failed);
    text += QStringLiteral("合計サイズ: 変換前 %1 → 変換後 %2\n")
                .arg(bytesText(summary.bytesBefore), bytesText(summary.bytesAfter));
    text += QStringLiteral("時間: %1 秒\n")
                .arg(QString::number(static_cast<double>(summary.elapsed.count()) / 1000.0, 'f', 1));
    return text;
}

QString overSizeLimitHeading(const BatchSummary& summary) {
    if (summary.overSizeLimit.isEmpty()) {
        return {};
    }
    return QStringLiteral("最低画質でもファイルサイズ上限を超えたファイル（%1 個、最低画質で保存）:")
        .arg(summary.overSizeLimit.size());
}

QString cutShortHeading(const BatchSummary& summary) {
    if (summary.cutShort.isEmpty()) {
        return {};
    }
    return QStringLiteral("途中で切れています（%1 個、欠けた部分を補って書き出しました）:")
        .arg(summary.cutShort.size());
}

QString summaryText(const BatchSummary& summary) {
    QString text = summaryCountsText(summary);
    if (!summary.cutShort.isEmpty()) {
        text += cutShortHeading(summary) + u'\n';
        for (const QString& path : summary.cutShort) {
            text += QStringLiteral("  ") + platform::displayPath(path) + u'\n';
        }
    }
    if (!summary.overSizeLimit.isEmpty()) {
        text += overSizeLimitHeading(summary) + u'\n';
        for (const QString& path : summary.overSizeLimit) {
            text += QStringLiteral("  ") + platform::displayPath(path) + u'\n';
        }
    }
    return text;
}

}  // namespace kobaru

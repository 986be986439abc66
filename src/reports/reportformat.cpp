// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/reportformat.h"

#include "util/textformat.h"

#include <QFile>
#include <QLocale>

QString ReportSeparator()
{
    return QString(120, QLatin1Char('-'));
}

// leftJustified pads but does not truncate: "Started:" with width 22 gets 14 spaces, and a label
// longer than width is followed directly by the value.
QString ReportSummaryLine(const QString& label, const QString& value, int width)
{
    return label.leftJustified(width, QLatin1Char(' ')) + value;
}

QString ReportArchiveLine(qint64 photos, const QString& path)
{
    // The leading space and the 20-column count field line the paths up, whatever the count.
    return QLatin1Char(' ') + FormatCountWithNoun(photos, QStringLiteral("Photo"), true).leftJustified(20)
        + path;
}

QString FormatReportDateTime(const QDateTime& time)
{
    // The C locale keeps day and month names and AM/PM in English whatever the
    // user's locale.
    return QLocale::c().toString(time.toLocalTime(), QStringLiteral("dddd, MMMM dd, yyyy '@'hh:mm:ss AP"));
}

QString FormatElapsed(qint64 seconds)
{
    // A negative duration (finish before start) prints as 0:00:00. Hours do not wrap: 3725 gives
    // 1:02:05 and 90000 gives 25:00:00.
    if (seconds < 0)
        seconds = 0;
    return QString::asprintf("%d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
}

QString ProposedReportName(const QString& prefix, const QDateTime& started)
{
    // The round trip through quint32 keeps the low 32 bits and reads them as signed, so the number
    // always fits 32 bits.
    const qint32 seconds = qint32(quint32(started.toSecsSinceEpoch()));
    return prefix + QLatin1Char(' ')
        + QLocale::c().toString(started.toLocalTime(), QStringLiteral("MM-dd-yyyy"))
        + QStringLiteral(" (%1).txt").arg(seconds);
}

void RemoveExistingReport(const QString& path)
{
    // The result is ignored: a missing file is not an error here.
    QFile::remove(path);
}

QString ReportPath(const QString& path)
{
    QString result;
    result.reserve(path.size());
    // Only forward slashes are merged: "a//b///c" becomes "a/b/c", and backslashes stay as they
    // are.
    for (const QChar c : path) {
        if (c == QLatin1Char('/') && result.endsWith(QLatin1Char('/')))
            continue;
        result += c;
    }
    return result;
}

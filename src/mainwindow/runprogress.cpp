// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/runprogress.h"

#include "util/textformat.h"

#include <QCoreApplication>

// The byte count leads. 12,000,000 of 30,000,000 bytes gives 40. Integer division truncates, so
// 39.9% shows as 39, and qMin holds the result at 100 if bytesDone passes bytesTotal. The archive
// count is used only when no bytes are known, and 0 is returned when neither total is known.
int RunProgress::Percent() const
{
    if (bytesTotal > 0)
        return int(qMin<quint64>(100, bytesDone * 100 / bytesTotal));
    if (archivesTotal > 0)
        return qMin(100, archivesDone * 100 / archivesTotal);
    return 0;
}

qint64 RunProgress::SecondsLeft() const
{
    // Without any bytes done, any known total or any elapsed time there is no speed to go by, so
    // -1 marks no estimate.
    if (bytesDone == 0 || bytesTotal == 0 || elapsedSeconds <= 0)
        return -1;
    // The estimate assumes the speed so far holds. For example, 20 s for 12 MB of 30 MB gives 20 *
    // 18 / 12 = 30 s. bytesDone is clamped to bytesTotal so the unsigned subtraction cannot wrap.
    const double left
        = double(elapsedSeconds) * double(bytesTotal - qMin(bytesDone, bytesTotal)) / double(bytesDone);
    // Adding 0.5 before truncating rounds to the nearest second.
    return qint64(left + 0.5);
}

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("RunProgress", text);
}

// "0:45", "12:05", "1:02:03".
QString DurationText(qint64 seconds)
{
    // Under an hour the minutes are unpadded and the seconds are two digits, so 125 gives 2:05.
    // From 3600 on, hours lead and 3723 gives 1:02:03.
    if (seconds < 3600)
        return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString RunProgress::Text() const
{
    QString text = Tr("%1 of %2 archives, %3 of %4 photos, %5 of %6")
                       .arg(FormatCount(archivesDone), FormatCount(archivesTotal), FormatCount(photosDone),
                           FormatCount(photosTotal), FormatByteSize(bytesDone), FormatByteSize(bytesTotal));
    const qint64 left = SecondsLeft();
    // The time-left part appears only once SecondsLeft gives an estimate.
    if (left >= 0) {
        text += Tr(", about %1 left").arg(DurationText(left));
    }
    return text;
}

QString RunProgress::ScanText(int examined, int found)
{
    return Tr("Examined %1 of %2 archives").arg(FormatCount(examined), FormatCount(found));
}

QString RunProgress::RowText(qint64 photosDone, qint64 photosTotal)
{
    return Tr("%1/%2 photos").arg(FormatCount(photosDone), FormatCount(photosTotal));
}

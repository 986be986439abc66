// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/runprogress.h"

#include "util/textformat.h"

#include <QCoreApplication>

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
    if (bytesDone == 0 || bytesTotal == 0 || elapsedSeconds <= 0)
        return -1;
    const double left
        = double(elapsedSeconds) * double(bytesTotal - qMin(bytesDone, bytesTotal)) / double(bytesDone);
    return qint64(left + 0.5);
}

QString RunProgress::Text() const
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("RunProgress", text); };
    QString text = tr("%1 of %2 archives, %3 of %4 photos, %5 of %6")
                       .arg(FormatCount(archivesDone), FormatCount(archivesTotal), FormatCount(photosDone),
                           FormatCount(photosTotal), FormatByteSize(bytesDone), FormatByteSize(bytesTotal));
    const qint64 left = SecondsLeft();
    if (left >= 0) {
        text += tr(", about %1:%2 left").arg(left / 60).arg(left % 60, 2, 10, QLatin1Char('0'));
    }
    return text;
}

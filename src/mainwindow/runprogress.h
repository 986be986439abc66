// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How far an unpack run has come: the archives done, and the photos and
// bytes done of what the scan found in the checked archives.
struct RunProgress
{
    int archivesDone = 0;
    int archivesTotal = 0;
    qint64 photosDone = 0;
    qint64 photosTotal = 0;
    quint64 bytesDone = 0;
    quint64 bytesTotal = 0;
    qint64 elapsedSeconds = 0;

    // 0-100, by bytes (by archives when the archives hold no bytes).
    int Percent() const;
    // Seconds left at the speed so far; -1 while nothing is done yet.
    qint64 SecondsLeft() const;
    // "2 of 5 archives, 80 of 200 photos, 12.0 MB of 30.0 MB, about 0:45 left"
    QString Text() const;

    // The scan's progress: "Examined 12 of 40 archives".
    static QString ScanText(int examined, int found);
    // The Result cell of the archive being unpacked: "12/40 photos".
    static QString RowText(qint64 photosDone, qint64 photosTotal);
};

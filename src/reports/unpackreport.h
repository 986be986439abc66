// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/cxarchiveitem.h"
#include "catalogue/cxselitem.h"

#include "settings/settingtypes.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class CXArchiveList;

// What an unpack report shows: the run's summary, the archives with errors,
// the photos written under another name and the processed archives.
struct UnpackReportData
{
    struct ErrorArchive
    {
        QString path;
        QList<CXArchiveItem> results;
    };
    struct ProcessedArchive
    {
        QString path;
        qint64 photos = 0; // the photo count of the scan, not the photos extracted
    };
    QString scanPath;
    QDateTime started;
    QDateTime finished;
    QString elapsed; // "%d:%02d:%02d"
    QString validation; // ValidationLevelText of the run's level
    qint64 archivesProcessed = 0;
    qint64 photosExtracted = 0;
    quint64 sizeOnDisk = 0;
    qint64 numberSkipped = 0;
    qint64 numberOfErrors = 0;
    QList<ErrorArchive> errorArchives; // catalogue order, the failed photos only
    QList<ErrorArchive> renamedArchives; // catalogue order, photos written beside an existing file
    QList<ProcessedArchive> processed; // selection order
    // Archives with a message of their own (not read, or kept although they
    // were to be removed): path and message, in selection order.
    QList<QPair<QString, QString>> archiveMessages;
};

// The sums and lists of a finished run: the counters summed over the
// selection, the archives with failed or renamed photos in catalogue order,
// the selection in its order. The texts, times and processed count are left
// to the caller.
UnpackReportData CollectUnpackReport(const CXArchiveList& catalogue, const CXSelection& selection);

// The validation level in words; "" for a value outside 0-2.
QString ValidationLevelText(Validation level);

// The message printed for a photo that failed: why the extraction refused it
// (an unsafe name, a symbolic link in the way...), else its cause code's text,
// else why it failed; "" when its record names no reason. For a photo written
// under another name: "Written as" that name.
QString UnpackErrorMessage(const CXArchiveItem& item);
// Its stable reason key ("crc-mismatch", "unsafe-path", ...), for scripts.
QString UnpackErrorReason(const CXArchiveItem& item);

// Writes the unpack report to path, replacing an existing file. step is called
// after the summary, after the errors heading and after each processed
// archive (for a progress bar). Returns true when the file exists afterwards.
bool WriteUnpackReport(
    const QString& path, const UnpackReportData& data, const std::function<void()>& step = {});

// "PTV-UNPACK %m-%d-%Y (N).txt"
QString ProposedUnpackReportName(const QDateTime& started);

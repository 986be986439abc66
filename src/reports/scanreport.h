// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What a scan report shows: the run's summary and its three lists.
struct ScanReportData
{
    struct ValidArchive
    {
        QString path;
        qint64 photos = 0;
    };
    QString scanPath;
    QDateTime started;
    QDateTime finished;
    QString elapsed; // "%d:%02d:%02d"
    qint64 zipCount = 0;
    qint64 rarCount = 0;
    qint64 totalPhotos = 0;
    quint64 sizeOnDisk = 0;
    QStringList invalidArchives;
    QStringList skippedArchives;
    QList<ValidArchive> validArchives; // in catalogue order
    // Why an invalid or skipped path was filed so, where known.
    QHash<QString, QString> reasons;
    // Symbolic links to folders the folder search did not follow; shown when any.
    qint64 linksNotFollowed = 0;

    // "path  (reason)", or the path alone.
    QString WithReason(const QString& path) const;

    qint64 TotalFound() const { return validArchives.size() + invalidArchives.size(); }
};

class CXArchiveList;

// The report of a finished scan: every catalogued archive, its lists and counters.
ScanReportData ScanReportFromCatalogue(const CXArchiveList& catalogue, const QString& scanPath,
    const QDateTime& started, const QDateTime& finished);

// Writes the scan report to path, replacing an existing file. step is called
// after the summary and after each listed archive (for a progress bar).
// Returns true when the file exists afterwards.
bool WriteScanReport(const QString& path, const ScanReportData& data, const std::function<void()>& step = {});

// "PTV-SCAN %m-%d-%Y (N).txt"
QString ProposedScanReportName(const QDateTime& started);

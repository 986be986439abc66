// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/scanoutput.h"

#include "archive/archivetype.h"
#include "catalogue/archiverow.h"
#include "catalogue/cxarchivefile.h"
#include "catalogue/cxarchivelist.h"
#include "runs/scanrun.h"
#include "util/textformat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <vector>

namespace {

// Left for the name, centred columns shown left, the numbers right.
bool RightAligned(int column)
{
    return column == kColumnLastModified || column == kColumnSize || column == kColumnPhotos;
}

QString FormatRow(const QStringList& cells, const std::vector<qsizetype>& widths)
{
    QStringList padded;
    for (int column = 0; column < cells.size(); ++column) {
        const int width = int(widths[column]);
        padded << (RightAligned(column) ? cells[column].rightJustified(width)
                                        : cells[column].leftJustified(width));
    }
    return padded.join(QStringLiteral("  ")).trimmed() + QLatin1Char('\n');
}

QString PathList(const QString& title, const QStringList& paths, const ScanRun& run)
{
    if (paths.isEmpty())
        return QString();
    QString text = QStringLiteral("\n%1\n").arg(title);
    for (const QString& path : paths) {
        const QString reason = run.InvalidReason(path);
        text += QStringLiteral("  ") + path
            + (reason.isEmpty() ? QString() : QStringLiteral("  (%1)").arg(reason)) + QLatin1Char('\n');
    }
    return text;
}

} // namespace

QString ScanTable(const CXArchiveList& catalogue, const CXSettings& settings, const ScanRun& run,
    const QString& sourceFolder)
{
    const QStringList titles = ArchiveColumnTitles(settings);
    std::vector<QStringList> rows;
    qint64 photos = 0;
    quint64 photoBytes = 0;
    for (int i = 0; i < catalogue.Count(); ++i) {
        const CXArchiveFile* record = catalogue.At(i);
        rows.push_back(ArchiveRowTexts(*record, settings, sourceFolder));
        photos += record->GetPhotos();
        photoBytes += record->GetPhotoBytes();
    }
    std::vector<qsizetype> widths(titles.size());
    for (int column = 0; column < titles.size(); ++column) {
        widths[column] = titles[column].size();
        for (const QStringList& row : rows)
            widths[column] = std::max(widths[column], row[column].size());
    }

    QString text;
    if (!rows.empty()) {
        text += FormatRow(titles, widths);
        for (const QStringList& row : rows)
            text += FormatRow(row, widths);
    }
    text += PassedOverText(catalogue, run);
    text += QStringLiteral("\nPhoto Archives Found: %1 (%2 ZIP, %3 RAR), %4, %5 on disk\n")
                .arg(FormatCount(catalogue.Count()), FormatCount(catalogue.GetZipCount()),
                    FormatCount(catalogue.GetRarCount()),
                    FormatCountWithNoun(photos, QStringLiteral("Photo"), false), FormatByteSize(photoBytes));
    text += QStringLiteral("Invalid Archives: %1, Skipped Archives: %2, Links to Folders Not Followed: %3\n")
                .arg(FormatCount(catalogue.GetInvalidArchives().size()),
                    FormatCount(catalogue.GetSkippedArchives().size()), FormatCount(run.LinksNotFollowed()));
    return text;
}

QString PassedOverText(const CXArchiveList& catalogue, const ScanRun& run)
{
    return PathList(QStringLiteral("Invalid Archive Files:"), catalogue.GetInvalidArchives(), run)
        + PathList(
            QStringLiteral("Files Skipped - No matching image/documents found in the following archive(s)."),
            catalogue.GetSkippedArchives(), run);
}

QJsonObject PassedOverJson(const CXArchiveList& catalogue, const ScanRun& run)
{
    QJsonObject reasons;
    QJsonObject reasonKeys;
    for (const QStringList* paths : { &catalogue.GetInvalidArchives(), &catalogue.GetSkippedArchives() }) {
        for (const QString& path : *paths) {
            if (const QString reason = run.InvalidReason(path); !reason.isEmpty())
                reasons.insert(path, reason);
            if (const QString key = run.InvalidReasonKey(path); !key.isEmpty())
                reasonKeys.insert(path, key);
        }
    }
    return { { "invalid", QJsonArray::fromStringList(catalogue.GetInvalidArchives()) },
        { "skipped", QJsonArray::fromStringList(catalogue.GetSkippedArchives()) }, { "reasons", reasons },
        { "reasonKeys", reasonKeys }, { "linksNotFollowed", run.LinksNotFollowed() } };
}

QString ScanJson(const CXArchiveList& catalogue, const ScanRun& run, const QString& sourceFolder)
{
    QJsonArray archives;
    for (int i = 0; i < catalogue.Count(); ++i) {
        const CXArchiveFile* record = catalogue.At(i);
        archives.append(QJsonObject {
            { "path", record->GetPath() },
            { "type", record->GetArchiveType() == kArchiveZip ? "zip" : "rar" },
            { "size", qint64(record->GetFileSize()) },
            { "created", qint64(record->GetCreated()) },
            { "photos", record->GetPhotos() },
            { "folders", record->GetFolderCount() },
            { "photoBytes", qint64(record->GetPhotoBytes()) },
            { "photoPackedBytes", qint64(record->GetPhotoPackedBytes()) },
            { "extractTo", int(record->GetExtractTo()) },
            { "mergeMatched", record->GetMergeMatched() == 1 },
            { "autoMerge", record->GetAutoMerge() == 1 },
            { "mergeFolders", QJsonArray::fromStringList(record->GetMergeFolders()) },
        });
    }
    QJsonObject document = PassedOverJson(catalogue, run);
    document.insert("source", sourceFolder);
    document.insert("archives", archives);
    document.insert("zipCount", catalogue.GetZipCount());
    document.insert("rarCount", catalogue.GetRarCount());
    document.insert("totalSize", qint64(catalogue.GetTotalSize()));
    return QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented));
}

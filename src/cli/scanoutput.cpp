// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/scanoutput.h"

#include "catalogue/archiverow.h"
#include "catalogue/archivetype.h"
#include "catalogue/cxarchivefile.h"
#include "catalogue/cxarchivelist.h"
#include "catalogue/scanrun.h"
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

QString PathList(const QString& title, const QStringList& paths, const ScanRun* run)
{
    if (paths.isEmpty())
        return QString();
    QString text = QStringLiteral("\n%1\n").arg(title);
    for (const QString& path : paths) {
        const QString reason = run ? run->InvalidReason(path) : QString();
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
    for (int i = 0; i < catalogue.GetCount(); ++i) {
        const CXArchiveFile* record = catalogue.GetAt(i);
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
    text += PathList(QStringLiteral("Invalid Archive Files:"), catalogue.GetInvalidArchives(), &run);
    text += PathList(
        QStringLiteral("Files Skipped - No matching image/documents found in the following archive(s)."),
        catalogue.GetSkippedArchives(), nullptr);
    text += QStringLiteral("\nPhoto Archives Found: %1 (%2 ZIP, %3 RAR), %4, %5 on disk\n")
                .arg(FormatCount(catalogue.GetCount()), FormatCount(catalogue.GetZipCount()),
                    FormatCount(catalogue.GetRarCount()),
                    FormatCountWithNoun(photos, QStringLiteral("Photo"), false), FormatByteSize(photoBytes));
    text += QStringLiteral("Invalid Archives: %1, Skipped Archives: %2\n")
                .arg(FormatCount(catalogue.GetInvalidArchives().size()),
                    FormatCount(catalogue.GetSkippedArchives().size()));
    return text;
}

QString ScanJson(const CXArchiveList& catalogue, const QString& sourceFolder)
{
    QJsonArray archives;
    for (int i = 0; i < catalogue.GetCount(); ++i) {
        const CXArchiveFile* record = catalogue.GetAt(i);
        archives.append(QJsonObject {
            { "path", record->GetPath() },
            { "type", record->GetArchiveType() == kArchiveZip ? "zip" : "rar" },
            { "size", qint64(record->GetSize()) },
            { "created", qint64(record->GetCreated()) },
            { "photos", record->GetPhotos() },
            { "folders", record->GetFolderCount() },
            { "photoBytes", qint64(record->GetPhotoBytes()) },
            { "photoPackedBytes", qint64(record->GetPhotoPackedBytes()) },
            { "extractTo", record->GetExtractTo() },
            { "mergeMatched", record->GetMergeMatched() == 1 },
            { "autoMerge", record->GetAutoMerge() == 1 },
            { "mergeFolders", QJsonArray::fromStringList(record->GetMergeFolders()) },
        });
    }
    const QJsonObject document {
        { "source", sourceFolder },
        { "archives", archives },
        { "invalid", QJsonArray::fromStringList(catalogue.GetInvalidArchives()) },
        { "skipped", QJsonArray::fromStringList(catalogue.GetSkippedArchives()) },
        { "zipCount", catalogue.GetZipCount() },
        { "rarCount", catalogue.GetRarCount() },
        { "totalSize", qint64(catalogue.GetTotalSize()) },
    };
    return QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/archiverow.h"

#include "archive/archivetype.h"
#include "catalogue/cxarchivefile.h"
#include "settings/cxsettings.h"
#include "util/textformat.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <ctime>

// The name column's title follows the display setting, and a value outside 0-2 falls back to the
// full-pathname title. The last title depends on whether the extract target is Analysis.
QStringList ArchiveColumnTitles(const CXSettings& settings)
{
    static const char* const kNameTitles[]
        = { "Archive (Full Pathname)", "Archive (Relative Pathname)", "Archive (Filename)" };
    const int displayAs = int(settings.DisplayArchiveNameAs());
    const QString nameTitle
        = QString::fromLatin1(kNameTitles[displayAs >= 0 && displayAs <= 2 ? displayAs : 0]);
    return { nameTitle, QStringLiteral("Type"), QStringLiteral("Last Modified"), QStringLiteral("Size"),
        QStringLiteral("Photos"), QStringLiteral("Folders"), QStringLiteral("Merge Folders"),
        settings.ExtractTo() == ExtractTarget::Analysis ? QStringLiteral("Zeziz Edaridezoz™")
                                                        : QStringLiteral("Extract To...") };
}

QString ArchiveDisplayName(
    const CXArchiveFile& record, ArchiveNameDisplay displayAs, const QString& sourceFolder)
{
    if (displayAs == ArchiveNameDisplay::FullPath)
        return record.GetPath();
    if (displayAs != ArchiveNameDisplay::RelativePath)
        return record.GetFileName();
    // The folder is compared without its trailing "/", so "/photos" and
    // "/photos/" both show "../2019/a.zip"; with no folder the path stays whole.
    QString folder = sourceFolder;
    // "/photos//" is trimmed to "/photos"; "/" stays as it is, because the loop stops at one
    // character.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    // An empty or root folder gives nothing to shorten, so the full path is shown.
    if (folder.isEmpty() || folder == QLatin1String("/"))
        return record.GetPath();
    QString name = record.GetPath();
    // With folder "/photos" and path "/photos/2019/a.zip", the result is "../2019/a.zip".
    return name.replace(folder, QStringLiteral(".."));
}

// Checked in order: a whole extraction, then a stop, then the recorded results.
QString UnpackResultText(const CXArchiveFile& record, bool extractedWhole)
{
    if (extractedWhole)
        return QStringLiteral("extracted");
    if (record.GetStopped())
        return QStringLiteral("stopped");
    const QList<CXArchiveItem>& results = record.GetResults();
    // A result with an empty file name stands for a failure of the archive as a whole.
    const bool archiveFailed = std::any_of(
        results.begin(), results.end(), [](const CXArchiveItem& item) { return item.fileName.isEmpty(); });
    const bool photoFailed = std::any_of(
        results.begin(), results.end(), [](const CXArchiveItem& item) { return item.IsError(); });
    // "errors" only when some photo failed and there is no archive-level failure. An archive-level
    // failure, or no failed photo at all, gives "failed".
    return archiveFailed || !photoFailed ? QStringLiteral("failed") : QStringLiteral("errors");
}

QString VerdictText(ExtractTarget extractTo)
{
    if (extractTo == ExtractTarget::Here)
        return QStringLiteral("Extract to Here");
    if (extractTo == ExtractTarget::Folder)
        return QStringLiteral("Extract to Folder");
    // Analysis, or any other target, gives an empty cell.
    return QString();
}

QString FormatListDateTime(qint64 secondsSinceEpoch)
{
    // Written from the C library's local time: a list of thousands of rows
    // spent most of its texts' time in QDateTime's zone conversion and
    // QLocale's reading of the format. Years without four digits take the
    // slow way, which writes them as it always did.
    const time_t seconds = time_t(secondsSinceEpoch);
    struct tm local = {};
    // Takes the fast path only when the seconds fit time_t unchanged, localtime_r succeeds and the
    // year is 1000-9999.
    if (qint64(seconds) == secondsSinceEpoch && localtime_r(&seconds, &local) && local.tm_year >= 1000 - 1900
        && local.tm_year <= 9999 - 1900) {
        // Converts to a 12-hour clock: hour 0 shows as 12 AM, 12 as 12 PM and 13 as 1 PM.
        const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
        char text[64];
        // Month-day-year, two spaces, then the time with AM or PM, with fields zero-padded to
        // match the slow path's format.
        std::snprintf(text, sizeof text, "%02d-%02d-%04d  %02d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday,
            local.tm_year + 1900, hour, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
        return QString::fromLatin1(text);
    }
    // Uses the C locale so the AM/PM text does not depend on the user's language.
    return QLocale::c().toString(
        QDateTime::fromSecsSinceEpoch(secondsSinceEpoch), QStringLiteral("MM-dd-yyyy  hh:mm:ss AP"));
}

QStringList ArchiveRowTexts(
    const CXArchiveFile& record, const CXSettings& settings, const QString& sourceFolder)
{
    QString merge = QStringLiteral("N/A");
    // Yes or No is shown only when auto-merge is enabled or the record matched; otherwise the cell
    // is N/A.
    if (settings.EnableAutoMergeFolders() || record.GetMergeMatched() == 1)
        merge = record.GetAutoMerge() == 1 ? QStringLiteral("Yes") : QStringLiteral("No");
    // Any type other than zip shows as "RAR Archive". The verdict uses the global target unless
    // that is Analysis, in which case it uses the record's own target.
    return { ArchiveDisplayName(record, settings.DisplayArchiveNameAs(), sourceFolder),
        record.GetArchiveType() == kArchiveZip ? QStringLiteral("Zip File") : QStringLiteral("RAR Archive"),
        FormatListDateTime(record.GetModified()), FormatByteSize(record.GetPhotoBytes()),
        FormatCount(record.GetPhotos()), FormatCount(record.GetFolderCount()), merge,
        VerdictText(
            settings.ExtractTo() != ExtractTarget::Analysis ? settings.ExtractTo() : record.GetExtractTo()) };
}

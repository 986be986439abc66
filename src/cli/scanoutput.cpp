// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/scanoutput.h"

#include "archive/archivetype.h"
#include "catalogue/archiverow.h"
#include "catalogue/cxarchivefile.h"
#include "catalogue/cxarchivelist.h"
#include "runs/scanrun.h"
#include "util/textformat.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Left for the name, centred columns shown left, the numbers right.
bool RightAligned(int column)
{
    return column == kColumnLastModified || column == kColumnSize || column == kColumnPhotos;
}

// Pads each cell to its column's width and joins the cells with two spaces. widths must have an
// entry for every cell. Justifying never cuts a longer text. For example, "12" in a right-aligned
// column of width 6 becomes "    12". trimmed() removes the padding of the last column, so no line
// ends in spaces.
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

// Returns an empty string for an empty list, so the title of a list with no paths never appears.
// Otherwise it starts with a blank line, then gives one line per path, indented two spaces, with
// the run's reason in parentheses when the run has one.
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

// Builds every row and sums the photo counts and bytes in a single pass over the catalogue. The
// sums are 64-bit so that many large archives add up without wrapping.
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
    // Each column is as wide as its longest text, title included. For example, a title "Size" (4)
    // over cells "1.2 MB" (6) and "900 KB" (6) gives 6. Every row must have at least as many cells
    // as there are titles.
    std::vector<qsizetype> widths(titles.size());
    for (int column = 0; column < titles.size(); ++column) {
        widths[column] = titles[column].size();
        for (const QStringList& row : rows)
            widths[column] = std::max(widths[column], row[column].size());
    }

    QString text;
    // An empty catalogue prints no header line at all. The passed-over lists and the two totals
    // lines below are still written.
    if (!rows.empty()) {
        text += FormatRow(titles, widths);
        for (const QStringList& row : rows)
            text += FormatRow(row, widths);
    }
    text += PassedOverText(catalogue, run);
    // The archive count is shown beside its ZIP and RAR parts, then the summed photos and their
    // bytes, all taken from the loop above.
    text += QStringLiteral("\nPhoto Archives Found: %1 (%2 ZIP, %3 RAR), %4, %5 on disk\n")
                .arg(FormatCount(catalogue.Count()), FormatCount(catalogue.GetZipCount()),
                    FormatCount(catalogue.GetRarCount()),
                    FormatCountWithNoun(photos, QStringLiteral("Photo"), false), FormatByteSize(photoBytes));
    // The invalid and skipped counts are the sizes of the same lists that PassedOverText prints in
    // full.
    text += QStringLiteral("Invalid Archives: %1, Skipped Archives: %2, Links to Folders Not Followed: %3\n")
                .arg(FormatCount(catalogue.GetInvalidArchives().size()),
                    FormatCount(catalogue.GetSkippedArchives().size()), FormatCount(run.LinksNotFollowed()));
    return text;
}

// Gives the invalid block first, then the skipped block. Each block is empty when its list is, so
// the result is an empty string when the scan passed nothing over.
QString PassedOverText(const CXArchiveList& catalogue, const ScanRun& run)
{
    return PathList(QStringLiteral("Invalid Archive Files:"), catalogue.GetInvalidArchives(), run)
        + PathList(
            QStringLiteral("Files Skipped - No matching image/documents found in the following archive(s)."),
            catalogue.GetSkippedArchives(), run);
}

namespace {

// The reason and the reason key of each invalid or skipped path, by path
// (a later list's wins), sorted as JSON objects keep their keys.
struct PassedOverReasons
{
    // Path to the run's readable reason; only paths with a non-empty reason are entered.
    std::map<QString, QString> reasons;
    // Path to the run's reason key. It is filled independently of reasons, so a path may appear in
    // one map and not the other.
    std::map<QString, QString> reasonKeys;
};

PassedOverReasons ReasonsByPath(const CXArchiveList& catalogue, const ScanRun& run)
{
    PassedOverReasons found;
    // Walks the invalid list, then the skipped list.
    for (const QStringList* paths : { &catalogue.GetInvalidArchives(), &catalogue.GetSkippedArchives() }) {
        for (const QString& path : *paths) {
            // An empty reason means the run has none, so no member is written for that path and
            // the JSON never holds an empty reason.
            if (const QString reason = run.InvalidReason(path); !reason.isEmpty())
                found.reasons[path] = reason;
            if (const QString key = run.InvalidReasonKey(path); !key.isEmpty())
                found.reasonKeys[path] = key;
        }
    }
    return found;
}

// Inserted in key order, each member lands at the object's end: no moves.
QJsonObject JsonObjectOf(const std::map<QString, QString>& map)
{
    QJsonObject object;
    for (const auto& [key, value] : map)
        object.insert(key, value);
    return object;
}

} // namespace

// "invalid" and "skipped" keep the catalogue's order. "reasons" and "reasonKeys" are objects keyed
// by path. "linksNotFollowed" is the run's count.
QJsonObject PassedOverJson(const CXArchiveList& catalogue, const ScanRun& run)
{
    const PassedOverReasons found = ReasonsByPath(catalogue, run);
    const QJsonObject reasons = JsonObjectOf(found.reasons);
    const QJsonObject reasonKeys = JsonObjectOf(found.reasonKeys);
    return { { "invalid", QJsonArray::fromStringList(catalogue.GetInvalidArchives()) },
        { "skipped", QJsonArray::fromStringList(catalogue.GetSkippedArchives()) }, { "reasons", reasons },
        { "reasonKeys", reasonKeys }, { "linksNotFollowed", run.LinksNotFollowed() } };
}

// The writer needs every Begin matched by its End, and each Key followed by exactly one value,
// array or object. Keys are written alphabetically both inside each archive object and at the top
// level.
void WriteScanJson(const CXArchiveList& catalogue, const ScanRun& run, const QString& sourceFolder,
    const JsonStreamWriter::Sink& out)
{
    // Written archive by archive, each object's members in key order, so
    // that the text is the one the whole document would give.
    const PassedOverReasons found = ReasonsByPath(catalogue, run);
    // An empty list is written as [], never left out.
    const auto writeStrings = [](JsonStreamWriter& json, const QStringList& list) {
        json.BeginArray();
        for (const QString& text : list)
            json.Value(text);
        json.EndArray();
    };
    // An empty map is written as {}, so "reasons" and "reasonKeys" are always present.
    const auto writeMap = [](JsonStreamWriter& json, const std::map<QString, QString>& map) {
        json.BeginObject();
        for (const auto& [key, value] : map) {
            json.Key(key);
            json.Value(value);
        }
        json.EndObject();
    };

    JsonStreamWriter json(out);
    json.BeginObject();
    json.Key(u"archives");
    json.BeginArray();
    // One object per archive, in the catalogue's order.
    for (int i = 0; i < catalogue.Count(); ++i) {
        const CXArchiveFile* record = catalogue.At(i);
        json.BeginObject();
        json.Key(u"autoMerge");
        // Only the value 1 is written as true; any other value gives false.
        json.Value(record->GetAutoMerge() == 1);
        json.Key(u"created");
        json.Value(qint64(record->GetCreated()));
        json.Key(u"extractTo");
        json.Value(int(record->GetExtractTo()));
        json.Key(u"folders");
        json.Value(record->GetFolderCount());
        json.Key(u"mergeFolders");
        writeStrings(json, record->GetMergeFolders());
        json.Key(u"mergeMatched");
        json.Value(record->GetMergeMatched() == 1);
        json.Key(u"path");
        json.Value(record->GetPath());
        json.Key(u"photoBytes");
        json.Value(qint64(record->GetPhotoBytes()));
        json.Key(u"photoPackedBytes");
        json.Value(qint64(record->GetPhotoPackedBytes()));
        json.Key(u"photos");
        json.Value(record->GetPhotos());
        json.Key(u"size");
        json.Value(qint64(record->GetFileSize()));
        json.Key(u"type");
        // The type is "zip" for kArchiveZip and "rar" for every other type.
        json.Value(record->GetArchiveType() == kArchiveZip ? "zip" : "rar");
        json.EndObject();
    }
    // The top-level members that follow the archives array run in alphabetical order, from
    // "invalid" to "zipCount".
    json.EndArray();
    json.Key(u"invalid");
    writeStrings(json, catalogue.GetInvalidArchives());
    json.Key(u"linksNotFollowed");
    json.Value(run.LinksNotFollowed());
    json.Key(u"rarCount");
    json.Value(catalogue.GetRarCount());
    json.Key(u"reasonKeys");
    writeMap(json, found.reasonKeys);
    json.Key(u"reasons");
    writeMap(json, found.reasons);
    json.Key(u"skipped");
    writeStrings(json, catalogue.GetSkippedArchives());
    json.Key(u"source");
    json.Value(sourceFolder);
    json.Key(u"totalSize");
    json.Value(qint64(catalogue.GetTotalSize()));
    json.Key(u"zipCount");
    json.Value(catalogue.GetZipCount());
    json.EndObject();
}

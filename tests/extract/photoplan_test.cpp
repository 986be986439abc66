// SPDX-License-Identifier: GPL-3.0-or-later
#include "extracttest.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <utime.h>

namespace {

// A file or link in the folder before the run.
struct ExistingFile
{
    // A subfolder in this path is made first, as in "1.jpg/keep.txt", which puts a folder where a
    // photo's name would go.
    QString path; // relative to the folder
    // A link is made with this exact target. A relative target such as "../elsewhere" resolves
    // from the link's folder to Elsewhere().
    QByteArray data; // a link's target when link is set
    // Set with utime. It decides whether same bytes count as a copy.
    qint64 modified = 0; // 0: the default entry time
    bool link = false;
};

struct PlanCase
{
    const char* title;
    QList<ExistingFile> existing;
    // One archive per list, named a, b, ... and unpacked in that order.
    QList<QList<TestEntry>> archives;
    // Folder puts photos in a folder named after the archive's title ("a" for the first), so its
    // destinations read "a/1.jpg".
    ExtractTarget extractTo = ExtractTarget::Here;
    bool autoMerge = false;
    bool overwrite = false;
    // "entry -> destination action" in run order; destinations relative to the folder.
    QStringList plan;
};

// One hour before the entries' time, so bytes that match still make no copy.
const qint64 kOtherTime = DefaultEntryTime() - 3600;

// Each plan line is built as Describe() builds it. For example, in "the second name taken too",
// 1.jpg and "1 (2).jpg" both hold other bytes, so the next free name, "1 (3).jpg", is planned.
const PlanCase kPlanCases[] = {
    { "free name", {}, { { { "1.jpg", "one" } } }, ExtractTarget::Here, false, false,
        { "1.jpg -> 1.jpg new" } },
    { "name taken by a different file", { { "1.jpg", "other" } }, { { { "1.jpg", "one" } } },
        ExtractTarget::Here, false, false, { "1.jpg -> 1 (2).jpg renamed" } },
    { "same bytes but another time is not a copy", { { "1.jpg", "one", kOtherTime } },
        { { { "1.jpg", "one" } } }, ExtractTarget::Here, false, false, { "1.jpg -> 1 (2).jpg renamed" } },
    { "name taken by an identical copy", { { "1.jpg", "one" } }, { { { "1.jpg", "one" } } },
        ExtractTarget::Here, false, false, { "1.jpg -> 1.jpg duplicate" } },
    { "the second name taken too", { { "1.jpg", "x" }, { "1 (2).jpg", "y" } }, { { { "1.jpg", "one" } } },
        ExtractTarget::Here, false, false, { "1.jpg -> 1 (3).jpg renamed" } },
    { "identical copy under the second name", { { "1.jpg", "x" }, { "1 (2).jpg", "one" } },
        { { { "1.jpg", "one" } } }, ExtractTarget::Here, false, false, { "1.jpg -> 1 (2).jpg duplicate" } },
    { "name taken by a folder", { { "1.jpg/keep.txt", "k" } }, { { { "1.jpg", "one" } } },
        ExtractTarget::Here, false, false, { "1.jpg -> 1 (2).jpg renamed" } },
    { "two entries of one archive meet in a new folder", {},
        { { { "A/1.jpg", "one" }, { "B/1.jpg", "two" }, { "C/1.jpg", "one" } } }, ExtractTarget::Folder, true,
        false,
        { "A/1.jpg -> a/1.jpg new", "B/1.jpg -> a/1 (2).jpg renamed", "C/1.jpg -> a/1.jpg duplicate" } },
    { "two archives into one folder", {},
        { { { "1.jpg", "one" } }, { { "1.jpg", "two" }, { "2.jpg", "2" } } }, ExtractTarget::Here, false,
        false, { "1.jpg -> 1.jpg new", "1.jpg -> 1 (2).jpg renamed", "2.jpg -> 2.jpg new" } },
    { "a second archive with the same photo", {}, { { { "1.jpg", "one" } }, { { "1.jpg", "one" } } },
        ExtractTarget::Here, false, false, { "1.jpg -> 1.jpg new", "1.jpg -> 1.jpg duplicate" } },
    { "overwrite replaces the user's file", { { "1.jpg", "old" } }, { { { "1.jpg", "one" } } },
        ExtractTarget::Here, false, true, { "1.jpg -> 1.jpg replace" } },
    { "overwrite never replaces what the run wrote", { { "1.jpg", "old" } },
        { { { "1.jpg", "one" } }, { { "1.jpg", "two" } } }, ExtractTarget::Here, false, true,
        { "1.jpg -> 1.jpg replace", "1.jpg -> 1 (2).jpg renamed" } },
    { "overwrite leaves a folder of the name alone", { { "1.jpg/keep.txt", "k" } },
        { { { "1.jpg", "one" } } }, ExtractTarget::Here, false, true, { "1.jpg -> 1 (2).jpg renamed" } },
    { "overwrite leaves a link of the name alone", { { "1.jpg", "../elsewhere/x.jpg", 0, true } },
        { { { "1.jpg", "one" } } }, ExtractTarget::Here, false, true, { "1.jpg -> 1 (2).jpg renamed" } },
    { "unsafe entry", {}, { { { "../evil.jpg", "e" }, { "ok.jpg", "o" } } }, ExtractTarget::Here, false,
        false, { "../evil.jpg -> ../evil.jpg refused: Unsafe path in archive", "ok.jpg -> ok.jpg new" } },
    { "hidden photo", {}, { { { ".secret.jpg", "s" }, { "ok.jpg", "o" } } }, ExtractTarget::Here, false,
        false,
        { ".secret.jpg -> .secret.jpg refused: Left in the archive (hidden)", "ok.jpg -> ok.jpg new" } },
    { "target folder is a symbolic link", { { "a", "../elsewhere", 0, true } }, { { { "1.jpg", "one" } } },
        ExtractTarget::Folder, false, false, { "1.jpg -> a/1.jpg refused: Symbolic link in the way" } },
    { "a file stands where a folder goes", { { "a", "not a folder" } }, { { { "1.jpg", "one" } } },
        ExtractTarget::Folder, false, false, { "1.jpg -> a/1.jpg refused: Not a directory." } },
};

// Everything below a folder, links not followed: each entry's kind, bytes
// and time, so that any change shows.
QMap<QString, QString> Snapshot(const QString& folder)
{
    // Each value holds a file's bytes in hex with its modification time in seconds, so rewriting
    // identical bytes still shows as a change. A link keeps its target and is not followed.
    QMap<QString, QString> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QString value;
        if (info.isSymLink())
            value = "link " + info.symLinkTarget();
        else if (info.isDir())
            value = "folder";
        else
            value = QString::fromLatin1(ReadFile(info.filePath()).toHex()) + " "
                + QString::number(info.lastModified().toSecsSinceEpoch());
        entries.insert(QDir(folder).relativeFilePath(info.filePath()), value);
    }
    return entries;
}

class PhotoPlan : public ExtractTest
{
protected:
    void Prepare(const PlanCase& planCase)
    {
        // Clears both folders so nothing from the previous case remains, including what an earlier
        // case put through a link.
        QDir(Folder()).removeRecursively();
        QDir(Elsewhere()).removeRecursively();
        QDir().mkpath(Folder());
        QDir().mkpath(Elsewhere());
        for (const ExistingFile& file : planCase.existing) {
            const QString path = PathIn(file.path);
            QDir().mkpath(QFileInfo(path).absolutePath());
            // The link is made before any file write, and the loop moves on; utime is not applied
            // to it.
            if (file.link) {
                ASSERT_TRUE(QFile::link(QString::fromUtf8(file.data), path));
                continue;
            }
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(file.data);
            out.close();
            const qint64 time = file.modified ? file.modified : DefaultEntryTime();
            // Access and modification time both take the case time, or the entry default when none
            // is given.
            const struct utimbuf times = { time_t(time), time_t(time) };
            ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
        }
        m_records.clear();
        for (int i = 0; i < planCase.archives.size(); ++i) {
            // Archive i is titled 'a' + i, so the first is "a", the second "b", and so on.
            const QString title = QString(QChar('a' + i));
            m_records.append(Record(WriteArchive(title, planCase.archives[i]), int(planCase.extractTo),
                planCase.autoMerge ? 1 : 0));
        }
        m_settings->SetOverwritePhotos(planCase.overwrite);
        // Read after SetOverwritePhotos so the options carry this case's overwrite setting.
        m_context.options = ExtractionOptionsFrom(*m_settings);
    }

    // One run over every archive, as an unpack run goes: the files it wrote
    // and, in a dry run, the files it would have written, shared.
    QList<QList<PlannedPhoto>> Run(bool dryRun)
    {
        // A fresh WrittenFiles and PlannedFiles for each Run. Both are shared by every archive of
        // the run, so a later archive sees what earlier ones wrote or would write, and the dry and
        // real runs start alike.
        QList<QList<PlannedPhoto>> plans;
        WrittenFiles written;
        PlannedFiles planned;
        m_context.writtenFiles = &written;
        m_context.plannedFiles = &planned;
        m_context.dryRun = dryRun;
        for (const CXArchiveFile& original : m_records) {
            // Extracts from a copy, so m_records stays untouched for the second Run over the same
            // case.
            CXArchiveFile record = original;
            plans.append(QList<PlannedPhoto>());
            // Each PlannedPhoto goes into the list last appended, which belongs to the archive now
            // being extracted.
            m_context.planned = [&plans](const PlannedPhoto& photo) { plans.last().append(photo); };
            ExtractArchive(m_context, record, m_running);
        }
        return plans;
    }

    QString Describe(const PlannedPhoto& photo) const
    {
        // The destination is shown relative to the photo folder. A refused photo adds its reason
        // after a colon.
        QString text = photo.entryName + " -> " + QDir(Folder()).relativeFilePath(photo.destination) + " "
            + PlannedActionName(photo.action);
        if (!photo.reason.isEmpty())
            text += ": " + photo.reason;
        return text;
    }

    // Where the symbolic link of a case points: outside the folder.
    QString Elsewhere() const { return m_dir.path() + QStringLiteral("/elsewhere"); }

    QList<CXArchiveFile> m_records;
};

TEST_P(PhotoPlan, DryRunPlansWhatTheRealRunThenWrites)
{
    // Cases with overwrite move the user's file to the Trash, which is cleared after each case.
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash");
    for (const PlanCase& planCase : kPlanCases) {
        SCOPED_TRACE(planCase.title);
        Prepare(planCase);
        const QMap<QString, QString> before = Snapshot(Folder());

        const QList<QList<PlannedPhoto>> plans = Run(true);
        QStringList described;
        for (const QList<PlannedPhoto>& plan : plans)
            for (const PlannedPhoto& photo : plan)
                described.append(Describe(photo));
        // Joined into one string so that a mismatch shows the whole plan at once.
        EXPECT_EQ(described.join("\n").toStdString(), planCase.plan.join("\n").toStdString());
        // The dry run wrote, made and tidied nothing.
        EXPECT_EQ(Snapshot(Folder()), before);

        // The real run, with the same records and fresh shared lists.
        Run(false);
        const QMap<QString, QString> after = Snapshot(Folder());
        QMap<QString, QString> expected = before;
        for (int i = 0; i < plans.size(); ++i) {
            for (const PlannedPhoto& photo : plans[i]) {
                // A refused photo must leave nothing, so only the snapshot comparison below checks
                // it.
                if (photo.action == PlannedAction::Refused)
                    continue;
                // The photo is on disk under the name the plan gave, byte for byte.
                const QString relative = QDir(Folder()).relativeFilePath(photo.destination);
                QByteArray data;
                // The entry is found by name within its own archive; when a name repeats, the last
                // entry wins.
                for (const TestEntry& entry : planCase.archives[i])
                    if (entry.name == photo.entryName)
                        data = entry.data;
                EXPECT_EQ(ReadFile(photo.destination), data) << relative.toStdString();
                // A duplicate's file was already there and unchanged, so the expected snapshot
                // stays as it was.
                if (photo.action == PlannedAction::Duplicate)
                    continue;
                // Adds every parent folder the photo needed, up to the folder itself; "a/1.jpg"
                // adds "a" as a folder.
                for (QString folder = QFileInfo(relative).path(); folder != ".";
                     folder = QFileInfo(folder).path())
                    expected.insert(folder, "folder");
                // The bytes were checked above, so the written file's value, time included, is
                // taken from the snapshot.
                expected.insert(relative, after.value(relative));
            }
        }
        // Nothing but the planned photos appeared or changed.
        EXPECT_EQ(after, expected);
        // Nothing was written through a link into the folder outside.
        EXPECT_TRUE(QDir(Elsewhere()).isEmpty());
        QDir(trash).removeRecursively();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PhotoPlan, ::testing::Values(ArchiveFormat::Zip, ArchiveFormat::Rar), FormatName);

} // namespace

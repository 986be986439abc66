// SPDX-License-Identifier: GPL-3.0-or-later
#include "extract/photofilewriter.h"
#include "journal/runjournal.h"
#include "platform/trash.h"
#include "undo/runundo.h"
#include "undotesthelpers.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace {

// The event a run that really wrote the file at path would have written.
QJsonObject PhotoAt(const QString& path, const QString& recordedPath)
{
    // lstat gives size and mtime without following a link, while open follows it for the CRC, so
    // the event matches the real file's contents even when recordedPath names another path.
    struct stat info = {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    quint32 crc = 0;
    EXPECT_TRUE(FileCrc32(fd, crc));
    ::close(fd);
    // The CRC goes in as a double because JSON numbers are doubles; a quint32 fits without loss.
    // mtime is whole seconds.
    return { { "event", "photo" }, { "path", recordedPath }, { "size", qint64(info.st_size) },
        { "crc", double(crc) }, { "mtime", qint64(info.st_mtim.tv_sec) } };
}

QJsonObject Trashed(const QString& path, const QString& inTrash)
{
    // A "trashed" event for an archive, pairing where it was with where it is in the trash.
    return { { "event", "trashed" }, { "kind", "archive" }, { "path", path }, { "trash", inTrash } };
}

// A journal is outside input: a hand-edited one must never make undo remove,
// move or write anything outside the run's folder, nor follow a link.
class HandEditedJournal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Cleared before and after, so no journal or trash entry from another test changes what
        // undo finds.
        ClearJournalsAndTrash();
        m_run = m_root.filePath("run");
        // run and outside are sibling folders under the temporary root, so "run/../outside"
        // reaches the other folder.
        m_outside = m_root.filePath("outside");
        QDir().mkpath(m_run);
        QDir().mkpath(m_outside);
    }
    void TearDown() override { ClearJournalsAndTrash(); }

    UndoOutcome Undo(const QString& source, const QList<QJsonObject>& events)
    {
        // The journal is a "started" line naming the source folder, followed by one compact JSON
        // line per event.
        QByteArray text = QJsonDocument(QJsonObject { { "event", "started" }, { "source", source } })
                              .toJson(QJsonDocument::Compact)
            + '\n';
        for (const QJsonObject& event : events)
            text += QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n';
        const QString path = m_root.filePath("edited.jsonl");
        WriteFile(path, text);
        RunRecord record;
        EXPECT_TRUE(ReadRunRecord(path, record));
        // The "started" line is not counted, so equal counts mean every given event was parsed and
        // none was dropped.
        EXPECT_EQ(record.events.size(), size_t(events.size()));
        return UndoRun(record, false);
    }

    QTemporaryDir m_root;
    QString m_run;
    QString m_outside;
};

struct Attack
{
    // Used as the test name suffix by the instantiation below.
    const char* name;
    // Prepares the files and gives the source folder and the journal's events.
    std::function<QList<QJsonObject>(const QString& run, const QString& outside, QString& source)> make;
};

// Contents no run wrote; the tree comparison shows if undo removed or changed the file.
const QByteArray kVictim = "a file of the user's that no run wrote";

const Attack kAttacks[] = {
    { "PhotoOutsideTheFolder",
        [](const QString&, const QString& outside, QString&) {
            WriteFile(outside + "/victim.jpg", kVictim);
            // The photo event matches the real file outside the run folder.
            return QList<QJsonObject> { PhotoAt(outside + "/victim.jpg", outside + "/victim.jpg") };
        } },
    { "PhotoStepsOutWithDotDot",
        [](const QString& run, const QString& outside, QString&) {
            WriteFile(outside + "/victim.jpg", kVictim);
            // The path starts with the run folder but resolves outside it.
            return QList<QJsonObject> { PhotoAt(outside + "/victim.jpg", run + "/../outside/victim.jpg") };
        } },
    { "PhotoBehindALinkedFolder",
        [](const QString& run, const QString& outside, QString&) {
            WriteFile(outside + "/victim.jpg", kVictim);
            QFile::link(outside, run + "/linked");
            // The path goes through a link inside the run folder that points at the outside
            // folder.
            return QList<QJsonObject> { PhotoAt(outside + "/victim.jpg", run + "/linked/victim.jpg") };
        } },
    { "RelativeSourceFolder",
        [](const QString& run, const QString&, QString& source) {
            WriteFile(run + "/victim.jpg", kVictim);
            // A relative source: the file really is in the run folder, but undo must not resolve a
            // relative path against the working directory.
            source = QStringLiteral("run");
            return QList<QJsonObject> { PhotoAt(run + "/victim.jpg", "run/victim.jpg") };
        } },
    { "FolderOutside",
        [](const QString&, const QString& outside, QString&) {
            QDir().mkpath(outside + "/empty");
            // An empty folder outside; undoing a folder event would remove it.
            return QList<QJsonObject> { { { "event", "folder" }, { "path", outside + "/empty" } } };
        } },
    { "FolderThatIsALink",
        [](const QString& run, const QString& outside, QString&) {
            QDir().mkpath(outside + "/empty");
            // The folder event names a link in the run folder that points to an empty folder
            // outside it.
            QFile::link(outside + "/empty", run + "/empty");
            return QList<QJsonObject> { { { "event", "folder" }, { "path", run + "/empty" } } };
        } },
    { "TrashPathThatIsNoTrash",
        [](const QString& run, const QString& outside, QString&) {
            WriteFile(outside + "/files/victim.jpg", kVictim);
            // The trash path points to an ordinary folder named "files", not the trash.
            return QList<QJsonObject> { Trashed(run + "/victim.jpg", outside + "/files/victim.jpg") };
        } },
    { "TrashEntryOfAnotherPlace",
        [](const QString& run, const QString& outside, QString&) {
            WriteFile(outside + "/victim.jpg", kVictim);
            QString inTrash;
            // A genuine trash entry, but of a file from outside, claimed as coming from the run
            // folder; restoring it would bring a foreign file in.
            EXPECT_TRUE(MoveToTrash(outside + "/victim.jpg", &inTrash));
            return QList<QJsonObject> { Trashed(run + "/victim.jpg", inTrash) };
        } },
    { "TrashEntryThatIsALink",
        [](const QString& run, const QString& outside, QString&) {
            WriteFile(outside + "/victim.jpg", kVictim);
            // The archive in the run folder is a link to the outside file, so the trash entry is
            // the link itself.
            QFile::link(outside + "/victim.jpg", run + "/a.zip");
            QString inTrash;
            EXPECT_TRUE(MoveToTrash(run + "/a.zip", &inTrash));
            return QList<QJsonObject> { Trashed(run + "/a.zip", inTrash) };
        } },
};

class Attacks : public HandEditedJournal, public ::testing::WithParamInterface<Attack>
{
};

TEST_P(Attacks, NothingOutsideTheRunsFolderIsTouched)
{
    QString source = m_run;
    const QList<QJsonObject> events = GetParam().make(m_run, m_outside, source);
    const QMap<QString, QByteArray> before = TreeOf(m_root.path());
    // Taken after make, so trash entries a case made itself are part of the baseline; "/.." takes
    // in the trash's neighbouring folders too.
    const QMap<QString, QByteArray> trashBefore = TreeOf(TrashFilesFolder() + "/..");

    const UndoOutcome outcome = Undo(source, events);

    ASSERT_EQ(outcome.steps.size(), size_t(events.size()));
    for (const UndoStep& step : outcome.steps)
        EXPECT_EQ(step.result, UndoStep::Kept) << step.path.toStdString();
    EXPECT_EQ(outcome.NotUndone().size(), events.size());
    QMap<QString, QByteArray> after = TreeOf(m_root.path());
    // The journal file written by Undo after the snapshot is the only expected change.
    after.remove("edited.jsonl");
    EXPECT_EQ(TreeDifferences(before, after), QStringList());
    EXPECT_EQ(TreeOf(TrashFilesFolder() + "/.."), trashBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, Attacks, ::testing::ValuesIn(kAttacks),
    [](const ::testing::TestParamInfo<Attack>& info) { return std::string(info.param.name); });

// The same journal lines about files the run did write are undone: the
// attacks above fail for their paths, not for their form.
TEST_F(HandEditedJournal, GenuineEventsAreUndone)
{
    // The photo sits in a subfolder that the journal's folder event also names.
    WriteFile(m_run + "/sub/photo.jpg", "photo bytes");
    WriteFile(m_run + "/a.zip", "archive bytes");
    QString inTrash;
    ASSERT_TRUE(MoveToTrash(m_run + "/a.zip", &inTrash));
    const UndoOutcome outcome = Undo(m_run,
        { { { "event", "folder" }, { "path", m_run + "/sub" } },
            PhotoAt(m_run + "/sub/photo.jpg", m_run + "/sub/photo.jpg"),
            Trashed(m_run + "/a.zip", inTrash) });
    EXPECT_EQ(outcome.NotUndone(), QStringList());
    // The photo and its folder are gone and the archive is back with its original bytes.
    EXPECT_EQ(TreeOf(m_run), (QMap<QString, QByteArray> { { "a.zip", "archive bytes" } }));
    // Restoring empties the trash's files folder and its info sibling.
    EXPECT_EQ(QDir(TrashFilesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(TrashFilesFolder() + "/../info").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList());
}

} // namespace

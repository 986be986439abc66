// SPDX-License-Identifier: GPL-3.0-or-later
#include "extracttest.h"

#include "archive/rar/rarhandle.h"
#include "archive/rar/rarresult.h"
#include "catalogue/cxarchivelist.h"
#include "fixtures/archivelistings.h"
#include "fixtures/rar4writer.h"
#include "fixtures/testenvironment.h"
#include "runs/archivedisposal.h"
#include "runs/unpackrun.h"

#include <QDir>
#include <QFile>

#include <QtEndian>

#include <zlib.h>

namespace {

// RAR photos are listed and extracted in one walk over the headers.
class RarExtraction : public ExtractTest
{
protected:
    static Rar4Entry Entry(const QString& name, const QByteArray& data)
    {
        Rar4Entry entry;
        entry.name = name;
        entry.data = data;
        return entry;
    }

    // Counts how often the extraction opens an archive.
    void CountOpens()
    {
        m_context.openArchive
            = [this](const QString& path, ArchiveError& error, const QString& nameEncoding) {
                  ++m_opens;
                  return OpenArchive(path, error, nameEncoding);
              };
    }
    int m_opens = 0;
};

TEST_P(RarExtraction, OpensTheArchiveOnce)
{
    Rar4Archive archive;
    archive.entries
        = { Entry("b.jpg", "bb"), Entry("notes.doc", "dd"), Entry("Set/a.jpg", "aa"), Entry("c.jpg", "cc") };
    ASSERT_TRUE(WriteRar4(PathIn("set.rar"), archive));
    CXArchiveFile record = Record(PathIn("set.rar"));

    CountOpens();
    EXPECT_TRUE(Extract(record));
    EXPECT_EQ(m_opens, 1);
    EXPECT_EQ(FilesBelow(Folder()), QStringList({ "Set/a.jpg", "b.jpg", "c.jpg" }));
    EXPECT_EQ(record.GetPhotosExtracted(), 3);

    // Photos left out as duplicates are skipped in the same walk.
    CXArchiveFile again = Record(PathIn("set.rar"));
    EXPECT_TRUE(Extract(again));
    EXPECT_EQ(m_opens, 2);
    EXPECT_EQ(again.GetDuplicatesSkipped(), 3);
}

TEST_P(RarExtraction, ExtractsEveryVolumeOfASet)
{
    const char* names[] = { "set.part1.rar", "set.part2.rar", "set.part3.rar" };
    for (int i = 0; i < 3; ++i) {
        Rar4Archive volume;
        volume.volume = true;
        volume.firstVolume = i == 0;
        volume.moreVolumes = i < 2;
        volume.entries = { Entry(QStringLiteral("p%1.jpg").arg(i + 1), QByteArray(1000 + i, 'a' + i)) };
        ASSERT_TRUE(WriteRar4(PathIn(names[i]), volume));
    }
    CXArchiveFile record = Record(PathIn(names[0]));
    CountOpens();
    EXPECT_TRUE(Extract(record));
    EXPECT_EQ(m_opens, 1);
    EXPECT_EQ(FilesBelow(Folder()), QStringList({ "p1.jpg", "p2.jpg", "p3.jpg" }));
    EXPECT_EQ(ReadFile(PathIn("p3.jpg")), QByteArray(1002, 'c'));
}

TEST_P(RarExtraction, AWalkThatBreaksOffFails)
{
    Rar4Archive archive;
    archive.entries = { Entry("a.jpg", "aa"), Entry("b.jpg", QByteArray(500, 'b')) };
    QByteArray bytes = BuildRar4(archive);
    bytes.chop(300); // b.jpg's data runs past the end of the file
    ASSERT_TRUE(WriteBytes(PathIn("cut.rar"), bytes));
    CXArchiveFile record = Record(PathIn("cut.rar"));
    EXPECT_FALSE(Extract(record));
    EXPECT_EQ(ReadFile(PathIn("a.jpg")), "aa");
    EXPECT_FALSE(QFile::exists(PathIn("b.jpg")));
}

TEST_P(RarExtraction, AnEntryRepeatingTheNameBeforeItIsWrittenBesideIt)
{
    // libarchive takes a header that repeats the name of the one before it
    // for the next part of that entry; single RAR 4 archives are read whole.
    Rar4Archive archive;
    archive.entries = { Entry("a.jpg", "first"), Entry("a.jpg", "second"), Entry("c.jpg", "cc") };
    ASSERT_TRUE(WriteRar4(PathIn("twice.rar"), archive));
    CXArchiveFile record = Record(PathIn("twice.rar"));
    EXPECT_TRUE(Extract(record));
    EXPECT_EQ(FilesBelow(Folder()), QStringList({ "a (2).jpg", "a.jpg", "c.jpg" }));
    EXPECT_EQ(ReadFile(PathIn("a.jpg")), "first");
    EXPECT_EQ(ReadFile(PathIn("a (2).jpg")), "second");

    AnalysisResult analysis;
    AnalyzeArchiveAt(AnalysisRules(), PathIn("twice.rar"), ".jpg;", nullptr, analysis);
    EXPECT_EQ(analysis.invalidReason, QString());
}

QByteArray CorpusBytes(const QString& relative)
{
    QFile file(CorpusFolder() + QLatin1Char('/') + relative);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// RAR 5 stores an identical file once: later entries redirect to it as a hard
// link or a file copy, and are written by copying the photo already written.
TEST_P(RarExtraction, HardLinksAndFileCopiesAreWrittenFromTheirTarget)
{
    SKIP_WITHOUT_CORPUS("that RAR 5 hard links and file copies are written from their target");
    const QByteArray hardLink = CorpusBytes("rar5/test_read_format_rar5_hardlink.rar");
    ASSERT_FALSE(hardLink.isEmpty());
    // The same archive with its redirection record (size 12, type 5, hard link 4)
    // made a file copy (5); the header's CRC-32, of its size field and body, mended.
    QByteArray fileCopy = hardLink;
    const qsizetype record = fileCopy.indexOf(QByteArray("\x0c\x05\x04\x00\x08"
                                                         "file.txt",
        13));
    constexpr qsizetype kCrcAt = 0x3f;
    constexpr qsizetype kHeaderAt = 0x43;
    const auto headerCrc = [&] {
        const auto* header = reinterpret_cast<const Bytef*>(fileCopy.constData() + kHeaderAt);
        return quint32(crc32(0, header, uInt(1 + fileCopy[kHeaderAt])));
    };
    const auto storedCrc = [&] { return qFromLittleEndian<quint32>(fileCopy.constData() + kCrcAt); };
    ASSERT_GT(record, kHeaderAt);
    ASSERT_EQ(headerCrc(), storedCrc());
    fileCopy[record + 2] = 5;
    qToLittleEndian(headerCrc(), fileCopy.data() + kCrcAt);

    m_context.photoExtensions = ".txt;";
    for (const QByteArray& bytes : { hardLink, fileCopy }) {
        QDir(Folder()).removeRecursively();
        QDir().mkpath(Folder());
        ASSERT_TRUE(WriteBytes(PathIn("links.rar"), bytes));
        // A dry run plans the copy as a photo of its own, as it is written.
        QStringList planned;
        m_context.dryRun = true;
        m_context.planned = [&planned](const PlannedPhoto& photo) {
            planned.append(photo.entryName + " " + PlannedActionName(photo.action));
        };
        CXArchiveFile planRecord = Record(PathIn("links.rar"));
        EXPECT_TRUE(Extract(planRecord));
        m_context.dryRun = false;
        EXPECT_EQ(planned, QStringList({ "file.txt new", "hardlink.txt new" }));
        EXPECT_EQ(FilesBelow(Folder()), QStringList());

        CXArchiveFile record = Record(PathIn("links.rar"));
        EXPECT_TRUE(Extract(record));
        EXPECT_EQ(FilesBelow(Folder()), QStringList({ "file.txt", "hardlink.txt" }));
        EXPECT_EQ(ReadFile(PathIn("file.txt")), "1234\n");
        EXPECT_EQ(ReadFile(PathIn("hardlink.txt")), "1234\n");
        EXPECT_EQ(record.GetPhotosExtracted(), 2);
    }
}

// Where each header of a RAR 5 archive starts, and where the archive ends.
QList<qsizetype> Rar5HeaderStarts(const QByteArray& bytes)
{
    const auto vint = [&](qsizetype& pos) {
        quint64 value = 0;
        for (int shift = 0; pos < bytes.size(); shift += 7) {
            const quint8 byte = quint8(bytes[pos++]);
            value |= quint64(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                break;
        }
        return value;
    };
    QList<qsizetype> starts;
    for (qsizetype pos = 8; pos < bytes.size();) {
        starts << pos;
        qsizetype at = pos + 4;
        const qsizetype size = qsizetype(vint(at));
        const qsizetype end = at + size;
        vint(at); // type
        const quint64 flags = vint(at);
        if (flags & 0x1)
            vint(at);
        pos = end + ((flags & 0x2) ? qsizetype(vint(at)) : 0);
    }
    return starts;
}

struct CutArchive
{
    QString name;
    QByteArray bytes;
    QString scanReason; // "" when the listing cannot tell
    int archiveRecord;
};

// An archive is extracted whole only when its reading reached its
// end-of-archive block: an archive cut anywhere, even at an entry boundary
// where libarchive reports a clean end, stays on disk with the reason.
TEST_P(RarExtraction, CutArchivesAreNeverRemoved)
{
    SKIP_WITHOUT_CORPUS("that a real solid RAR 5 archive cut anywhere is never removed");
    const QByteArray solid = CorpusBytes("rar5/test_read_format_rar5_solid.rar");
    ASSERT_FALSE(solid.isEmpty());
    const QString incomplete = RarResultText(kRarIncomplete);
    QList<CutArchive> cuts;
    QList<qsizetype> points = Rar5HeaderStarts(solid).mid(2); // every entry boundary after the main header
    points << solid.size() * 7 / 10 << solid.size() - 1;
    for (qsizetype cut = 200; cut < solid.size(); cut += 150)
        points << cut;
    for (const qsizetype cut : points)
        cuts.append(
            { QStringLiteral("solid-%1.rar").arg(cut), solid.left(cut), incomplete, kArchiveIncomplete });

    Rar4Archive rar4;
    rar4.entries = { Entry("a.jpg", "first"), Entry("b.jpg", "second") };
    const QByteArray whole = BuildRar4(rar4);
    const qsizetype afterFirst = whole.indexOf("first") + 5;
    // At an entry boundary a RAR 4 archive may be one written without an end
    // block: it is listed and its photos are written, but it is kept.
    cuts.append({ "rar4-after-first.rar", whole.left(afterFirst), "", kArchiveNoEndBlock });
    cuts.append({ "rar4-inside-second.rar", whole.left(afterFirst + 10), incomplete, kArchiveIncomplete });

    CXSettingsPaths paths;
    paths.storeFile = m_dir.filePath("settings.conf");
    CXSettings settings(paths, CXSettings::Access::ReadOnly);
    settings.SetAfterExtraction(AfterExtractionAction::Delete);
    settings.SetWhenToDelete(DeleteWhen::AfterEach);
    settings.SetConfirmDeleteArchive(false);
    settings.SetExtractTo(ExtractTarget::Folder);
    settings.SetAutoRenameContainer(false);
    CXArchiveList catalogue;
    catalogue.SetPhotoExtensions(".bin;.jpg;");
    for (const CutArchive& cut : cuts) {
        SCOPED_TRACE(cut.name.toStdString());
        ASSERT_TRUE(WriteBytes(PathIn(cut.name), cut.bytes));
        catalogue.Add(CXArchiveFile(PathIn(cut.name)));
        AnalysisResult analysis;
        AnalyzeArchiveAt(AnalysisRules(), PathIn(cut.name), ".bin;.jpg;", nullptr, analysis);
        EXPECT_EQ(analysis.invalidReason, cut.scanReason);
    }
    // The whole archive shows that the run does remove what it read whole.
    ASSERT_TRUE(WriteBytes(PathIn("solid-whole.rar"), solid));
    catalogue.Add(CXArchiveFile(PathIn("solid-whole.rar")));
    CXSelection selection;
    for (int index = 0; index < catalogue.Count(); ++index)
        selection.push_back({ index, index });

    UnpackRunSetup setup;
    setup.catalogue = &catalogue;
    setup.selection = selection;
    setup.options = UnpackOptionsFrom(settings);
    setup.sourceFolder = Folder();
    UnpackRun run(setup);
    ASSERT_TRUE(run.Start());
    run.WaitForEnd();

    EXPECT_FALSE(QFile::exists(PathIn("solid-whole.rar")));
    EXPECT_EQ(run.ExtractedWhole().size(), 1u);
    for (const CutArchive& cut : cuts) {
        SCOPED_TRACE(cut.name.toStdString());
        EXPECT_EQ(ReadFile(PathIn(cut.name)), cut.bytes);
        const CXArchiveFile& record = *catalogue.At(catalogue.Find(PathIn(cut.name)));
        EXPECT_EQ(record.GetRemoved(), 0);
        ASSERT_FALSE(record.GetResults().isEmpty());
        EXPECT_EQ(record.GetResults().last().refusal, cut.archiveRecord);
    }
    EXPECT_EQ(ReadFile(PathIn("rar4-after-first/a.jpg")), "first");
}

INSTANTIATE_TEST_SUITE_P(Rar, RarExtraction, ::testing::Values(ArchiveFormat::Rar), FormatName);

} // namespace

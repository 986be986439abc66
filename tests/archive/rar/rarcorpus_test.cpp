// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/rar/rarhandle.h"
#include "archive/rar/rarresult.h"
#include "archive/rar/rarvolumes.h"
#include "fixtures/archivelistings.h"
#include "fixtures/testenvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every RAR archive of the shared corpus, checked against its manifest (the
// facts in the corpus README). Where libarchive 3.6 cannot do what the README
// lists, the tables below say what this program does instead.

namespace {

QJsonArray CorpusArchives()
{
    // Missing manifest gives an empty array, which the first test turns into a failed assertion
    // naming the folder.
    QFile file(CorpusFolder() + "/manifest.json");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value("archives").toArray();
}

bool IsRar(const QJsonObject& archive)
{
    const QString file = archive.value("file").toString();
    // A RAR archive is known only by the folder its path starts with.
    return file.startsWith("rar4/") || file.startsWith("rar5/");
}

// Archives that do not open, with the reason.
int ExpectedOpen(const QString& id)
{
    // libarchive stops after the first entry of a solid RAR 4 archive.
    if (id == "rar4_solid_encrypted")
        return kRarSolidUnsupported;
    // Encrypted headers or names cannot be listed without a password, so these fail at open.
    if (id == "rar4_encryption_header" || id == "rar5_encrypted_filenames")
        return kRarMissingPassword;
    // Its first header needs a block that is not there: the file ends first.
    if (id == "rar5_truncated_huff")
        return kRarIncomplete;
    return kRarSuccess;
}

// Entries whose data cannot be read, with the reason.
int ExpectedData(const QString& id, const QString& name)
{
    // Only b.txt and d.txt of these two archives are encrypted; their other entries read.
    if ((id == "rar4_encrypted" || id == "rar5_encrypted") && (name == "b.txt" || name == "d.txt"))
        return kRarMissingPassword;
    // libarchive 3.6 decodes this large PPMd/LZSS text wrongly (CRC error, short).
    if (id == "rar4_multivolume" && name == "ppmd_lzss_conversion_test.txt")
        return kRarBadData;
    // A damaged entry of a damaged archive.
    if (id == "rar4_invalid1")
        return kRarBadData;
    return kRarSuccess;
}

// The manifest lists what libarchive reads with every format enabled; this
// program enables RAR alone, which matters for the RAR that holds a ZIP.
QJsonArray ExpectedEntries(const QJsonObject& archive)
{
    // The entries read with RAR formats alone, under libarchive_api.formats_rar_rar5_only; when
    // that list is absent the general entries apply.
    const QJsonValue rarOnly = archive.value("libarchive_api")
                                   .toObject()
                                   .value("formats_rar_rar5_only")
                                   .toObject()
                                   .value("entries");
    return rarOnly.isArray() ? rarOnly.toArray() : archive.value("entries").toArray();
}

TEST(RarCorpus, EveryArchiveListsAndReadsAsItsManifestSays)
{
    SKIP_WITHOUT_CORPUS("every RAR archive of the corpus against its manifest");
    const QJsonArray archives = CorpusArchives();
    ASSERT_FALSE(archives.isEmpty()) << "no corpus manifest in " << CorpusFolder().toStdString();
    int checked = 0;
    for (const QJsonValue& value : archives) {
        const QJsonObject archive = value.toObject();
        if (!IsRar(archive))
            continue;
        ++checked;
        const QString id = archive.value("id").toString();
        const QString path = CorpusFolder() + "/" + archive.value("file").toString();
        SCOPED_TRACE(id.toStdString());

        int code = -1;
        // TestArchive must pass exactly when the open is expected to succeed, and it fills code
        // for the comparison below.
        EXPECT_EQ(TestArchive(path, code, &RarBackend()), ExpectedOpen(id) == kRarSuccess);
        int openResult = -1;
        auto handle = RarHandle::Open(path, openResult);
        // The open code must match the expected reason even when it is success.
        EXPECT_EQ(openResult, ExpectedOpen(id));
        if (!handle) {
            // When the open fails, the code TestArchive gave must be the same one.
            EXPECT_EQ(code, openResult);
            continue;
        }

        const QJsonArray expected = ExpectedEntries(archive);
        RarHeader header;
        int read = kRarSuccess;
        int n = 0;
        // Headers are read until any other result; read keeps that last code for the check after
        // the loop.
        while ((read = handle->ReadHeader(header)) == kRarSuccess) {
            // Stops before indexing past the manifest when more headers come than it lists.
            ASSERT_LT(n, expected.size()) << header.name.toStdString();
            const QJsonObject entry = expected[n++].toObject();
            const QString type = entry.value("type").toString();
            EXPECT_EQ(header.name, entry.value("name").toString());
            EXPECT_EQ(header.directory, type == "dir") << header.name.toStdString();
            EXPECT_EQ(header.regularFile, type == "file") << header.name.toStdString();
            if (!header.regularFile) {
                // Folders and other entries that are not regular files are skipped, not read, and
                // the skip must succeed.
                EXPECT_EQ(handle->Skip(), kRarSuccess);
                continue;
            }
            // Entries with no exact size use the size the manifest records as reported.
            const qint64 size = entry.contains("size") ? entry.value("size").toInteger()
                                                       : entry.value("size_reported").toInteger();
            EXPECT_EQ(header.unpackedSize, size) << header.name.toStdString();
            QCryptographicHash hash(QCryptographicHash::Sha256);
            const int data = handle->ReadData([&](const char* bytes, qsizetype count) {
                hash.addData(QByteArrayView(bytes, count));
                return true;
            });
            EXPECT_EQ(data, ExpectedData(id, header.name)) << header.name.toStdString();
            // The digest is compared only for a read that succeeded and a manifest entry that has
            // one.
            if (data == kRarSuccess && entry.contains("sha256")) {
                EXPECT_EQ(hash.result().toHex(), entry.value("sha256").toString().toLatin1());
            }
        }
        // The damaged archive, cut inside its one entry, ends after that entry
        // as incomplete; every other one at its end-of-archive block.
        EXPECT_EQ(read, id == "rar4_invalid1" ? kRarIncomplete : kRarEndArchive);
        EXPECT_EQ(n, id == "rar4_invalid1" ? 1 : expected.size());
    }
    // The count of RAR archives in the manifest; it fails when archives are added or lost.
    EXPECT_EQ(checked, 23);
}

TEST(RarCorpus, LaterVolumesAreNotArchivesOfTheirOwn)
{
    SKIP_WITHOUT_CORPUS("that later volumes of real RAR sets are not archives of their own");
    for (const QJsonValue& value : CorpusArchives()) {
        const QJsonArray volumes = value.toObject().value("volumes").toArray();
        // Only RAR archives listed with volumes are sets.
        if (!IsRar(value.toObject()) || volumes.isEmpty())
            continue;
        QStringList paths;
        for (const QJsonValue& volume : volumes)
            paths.append(CorpusFolder() + "/" + volume.toObject().value("file").toString());
        for (qsizetype i = 0; i < paths.size(); ++i) {
            SCOPED_TRACE(paths[i].toStdString());
            // Classifying any volume gives the same full list of volumes, and only the first is
            // the first.
            const RarVolumeSet set = ClassifyRarVolume(paths[i]);
            EXPECT_EQ(set.role, i == 0 ? RarVolumeRole::First : RarVolumeRole::Later);
            EXPECT_EQ(set.volumes, paths);
            EXPECT_TRUE(set.complete);
            int code = 0;
            // Only the first volume tests as an archive; each later one fails with the
            // not-first-volume code.
            EXPECT_EQ(TestArchive(paths[i], code, &RarBackend()), i == 0);
            if (i > 0) {
                EXPECT_EQ(code, kRarNotFirstVolume);
            }
        }
    }
}

// Without one of its volumes a set fails its test, whichever volume is gone:
// libarchive would read an entry that runs into a missing volume as empty.
TEST(RarCorpus, ASetWithAMissingVolumeFailsItsTest)
{
    SKIP_WITHOUT_CORPUS("that a real RAR set with a missing volume fails its test");
    const QStringList sets = { "rar4/test_read_format_rar_multivolume.part%1.rar",
        "rar5/test_read_format_rar5_multiarchive.part%1.rar" };
    for (const QString& pattern : sets) {
        // Volume numbers are padded: rar4 sets use four digits and four volumes (part0001), rar5
        // sets two digits and eight volumes (part01), so arg(3, 4, 10, '0') gives part0003.
        const int width = pattern.startsWith("rar4") ? 4 : 2;
        const int count = pattern.startsWith("rar4") ? 4 : 8;
        for (int missing = 1; missing <= count; ++missing) {
            QTemporaryDir dir;
            QString first;
            for (int i = 1; i <= count; ++i) {
                const QString name = pattern.arg(i, width, 10, QLatin1Char('0'));
                const QString copy = dir.filePath(QFileInfo(name).fileName());
                // The first path is kept even when that volume is the one left out, so testing it
                // then fails to open.
                if (i == 1)
                    first = copy;
                if (i != missing) {
                    ASSERT_TRUE(QFile::copy(CorpusFolder() + "/" + name, copy));
                }
            }
            SCOPED_TRACE(pattern.arg(missing).toStdString());
            int code = 0;
            EXPECT_FALSE(TestArchive(first, code, &RarBackend()));
            EXPECT_EQ(code, missing == 1 ? kRarOpenError : kRarMissingVolume);
            // With a later volume missing the set must not count as complete; with the first one
            // missing this asserts nothing.
            EXPECT_FALSE(ClassifyRarVolume(first).complete && missing > 1);
        }
    }
}

TEST(RarCorpus, FolderSetsOfRealArchives)
{
    SKIP_WITHOUT_CORPUS("the folder sets of real RAR archives");
    const struct
    {
        const char* file;
        const char* types;
        QStringList items;
        QStringList folders;
    } cases[] = {
        { "rar4/test_read_format_rar_windows.rar", ".txt;", { "test.txt", "testdir/test.txt" },
            { "testdir", "testemptydir" } },
        { "rar4/test_read_format_rar_unicode.rar", ".txt;",
            { QString::fromUtf8("abcdefghijklmnopqrsテスト.txt"),
                QString::fromUtf8("表だよ/新しいフォルダ/新規テキスト ドキュメント.txt"),
                QString::fromUtf8("表だよ/漢字長いファイル名long-filename-in-漢字.txt") },
            { QString::fromUtf8("表だよ"), QString::fromUtf8("表だよ/新しいフォルダ") } },
        { "rar4/test_read_format_rar_multivolume.part0001.rar", ".txt;.html;",
            { "LibarchiveAddingTest.html", "ppmd_lzss_conversion_test.txt",
                "testdir/LibarchiveAddingTest.html", "testdir/test.txt" },
            { "testdir", "testemptydir" } },
        { "rar5/test_read_format_rar5_multiarchive_solid.part01.rar", ".bin;",
            { "test.bin", "test1.bin", "test2.bin", "test3.bin", "test4.bin", "test5.bin", "test6.bin" },
            {} },
        { "rar5/test_read_format_rar5_zip_in_rar.rar", ".zip;.txt;",
            { "payload/inner.zip", "payload/real_after.txt" }, { "payload" } },
    };
    for (const auto& c : cases) {
        ArchiveContents contents;
        // Types are a semicolon-separated list of extensions; the listed items and folders must
        // come out exactly as given.
        ASSERT_TRUE(ListContents(CorpusFolder() + "/" + c.file, c.types, contents, &RarBackend()));
        EXPECT_EQ(EntryNames(contents.photos), c.items) << c.file;
        EXPECT_EQ(contents.folders, c.folders) << c.file;
    }
}

} // namespace

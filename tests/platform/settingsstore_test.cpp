// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/knownfolders.h"
#include "platform/settingsstore.h"

#include "fixtures/imagebuilder.h"
#include "fixtures/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Fixture: each test gets its own folder under TestHomeFolder and a store path inside it, and
// TearDown deletes that folder with everything written there.
class SettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Id128 UUID makes the folder name unique, so tests never read a file that another
        // test or an earlier run left behind.
        m_folder = TestHomeFolder() + QStringLiteral("/store-") + QUuid::createUuid().toString(QUuid::Id128);
        m_path = m_folder + QStringLiteral("/Lumenfold/Pictrove.conf");
    }
    // removeRecursively also removes the per-case files that UseFile names, since they all sit
    // below m_folder.
    void TearDown() override { QDir(m_folder).removeRecursively(); }

    // QSettings keeps a parsed copy of each file and only notices a rewrite that
    // changes the size or the time stamp: each case that rewrites gets its own file.
    void UseFile(const QString& name) { m_path = m_folder + QStringLiteral("/Lumenfold/") + name; }
    // Puts the given lines under a [General] group, so a line such as "V=dword:12" is read as key
    // V. An ASSERT inside this void helper ends only the helper, not the calling test.
    void WriteRawFile(const QByteArray& text)
    {
        // The Lumenfold folder does not exist before the first write, so it is made here.
        QDir().mkpath(m_folder + QStringLiteral("/Lumenfold"));
        ASSERT_TRUE(WriteBytesToFile(m_path, "[General]\n" + text + "\n"));
    }
    // Returns an empty array when the file cannot be opened, so a later contains() check fails
    // instead of reading nothing silently.
    QByteArray RawFile() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString m_folder;
    QString m_path;
};

// Expected answer of each typed read for one file line; nullopt means that read must refuse the
// value.
struct TypedReadCase
{
    const char* line;
    std::optional<quint32> asUInt;
    std::optional<qint32> asInt;
    std::optional<const char*> asString;
    std::optional<const char*> asBinary;
};

TEST_F(SettingsStoreTest, TypedReadsAcceptOnlyTheirOwnKind)
{
    // Example: "dword:4294967295" reads as unsigned 4294967295 and as signed -1 (the same 32
    // bits); INT_MIN is written as -2147483647 - 1 because 2147483648 does not fit in an int
    // literal. 4294967296 needs 33 bits, so every read refuses it. Untagged "12" and "-1" are only
    // strings, "sz:" lets a string start with a tag, and "W=" leaves key V missing.
    const TypedReadCase cases[] = {
        { "V=dword:12", 12u, 12, std::nullopt, std::nullopt },
        { "V=12", std::nullopt, std::nullopt, "12", std::nullopt },
        { "V=dword:0", 0u, 0, std::nullopt, std::nullopt },
        { "V=dword:4294967295", 4294967295u, -1, std::nullopt, std::nullopt },
        { "V=dword:2147483648", 2147483648u, -2147483647 - 1, std::nullopt, std::nullopt },
        { "V=dword:4294967296", std::nullopt, std::nullopt, std::nullopt, std::nullopt },
        { "V=dword:99999999999", std::nullopt, std::nullopt, std::nullopt, std::nullopt },
        { "V=dword:-1", std::nullopt, std::nullopt, std::nullopt, std::nullopt },
        { "V=dword:+1", std::nullopt, std::nullopt, std::nullopt, std::nullopt },
        { "V=dword:", std::nullopt, std::nullopt, std::nullopt, std::nullopt },
        { "V=dword:0x10", std::nullopt, std::nullopt, std::nullopt, std::nullopt },
        { "V=-1", std::nullopt, std::nullopt, "-1", std::nullopt },
        { "V=@ByteArray(abc)", std::nullopt, std::nullopt, std::nullopt, "abc" },
        { "V=@ByteArray()", std::nullopt, std::nullopt, std::nullopt, "" },
        { "V=@ByteArray(12)", std::nullopt, std::nullopt, std::nullopt, "12" },
        { "V=sz:dword:5", std::nullopt, std::nullopt, "dword:5", std::nullopt },
        { "V=\"pic, medium\"", std::nullopt, std::nullopt, "pic, medium", std::nullopt },
        { "V=pic, medium", std::nullopt, std::nullopt, std::nullopt, std::nullopt },
        { "V=", std::nullopt, std::nullopt, "", std::nullopt },
        { "W=dword:1", std::nullopt, std::nullopt, std::nullopt, std::nullopt },
    };
    int index = 0;
    for (const TypedReadCase& c : cases) {
        SCOPED_TRACE(c.line);
        UseFile(QStringLiteral("case%1.conf").arg(++index));
        WriteRawFile(c.line);
        // Opened only after the case's file is written, so the store parses this case's content.
        const SettingsStore store(m_path);
        const QString name = QStringLiteral("V");
        EXPECT_EQ(store.ReadUInt32(name), c.asUInt);
        EXPECT_EQ(store.ReadInt32(name), c.asInt);
        const std::optional<QString> text = store.ReadString(name);
        // Compares presence first and content only when both sides hold a value, so a mismatch
        // never dereferences an empty optional.
        EXPECT_EQ(text.has_value(), c.asString.has_value());
        if (text && c.asString) {
            EXPECT_EQ(*text, QString::fromUtf8(*c.asString));
        }
        const std::optional<QByteArray> bytes = store.ReadBinary(name);
        EXPECT_EQ(bytes.has_value(), c.asBinary.has_value());
        if (bytes && c.asBinary) {
            EXPECT_EQ(*bytes, QByteArray(*c.asBinary));
        }
    }
}

TEST_F(SettingsStoreTest, WrittenValuesReadBackWithTheirKinds)
{
    // The explicit length of 8 keeps the leading zero byte; built from the pointer alone the array
    // would stop there.
    const QByteArray binary("\x00\xff\x01\xfe(@)\n", 8);
    {
        // The writer lives in its own scope, so it is gone before the raw file and a fresh reader
        // look at the result.
        SettingsStore store(m_path);
        SettingsRecord record;
        record.AddInt32(QStringLiteral("Signed"), -1);
        record.AddUInt32(QStringLiteral("Unsigned"), 4000000000u);
        record.AddString(QStringLiteral("Tagged"), QStringLiteral("dword:7"));
        record.AddString(QStringLiteral("Escaped"), QStringLiteral("sz:x"));
        record.AddString(QStringLiteral("Path"), QStringLiteral("/home/ü/Pictures, 2021; @x"));
        record.AddBinary(QStringLiteral("Bytes"), binary);
        ASSERT_TRUE(store.Write(record));
    }
    // AddInt32 with -1 lands on disk as dword 4294967295, the same form an unsigned value of those
    // bits takes.
    EXPECT_TRUE(RawFile().contains("Signed=dword:4294967295"));

    const SettingsStore store(m_path);
    EXPECT_EQ(store.ReadInt32(QStringLiteral("Signed")), -1);
    EXPECT_EQ(store.ReadUInt32(QStringLiteral("Unsigned")), 4000000000u);
    EXPECT_EQ(store.ReadString(QStringLiteral("Tagged")), QStringLiteral("dword:7"));
    // A string that looks like a tagged number stays a string: the unsigned read refuses it.
    EXPECT_EQ(store.ReadUInt32(QStringLiteral("Tagged")), std::nullopt);
    EXPECT_EQ(store.ReadString(QStringLiteral("Escaped")), QStringLiteral("sz:x"));
    EXPECT_EQ(store.ReadString(QStringLiteral("Path")), QStringLiteral("/home/ü/Pictures, 2021; @x"));
    EXPECT_EQ(store.ReadBinary(QStringLiteral("Bytes")), binary);
    // Binary data is not readable as a string.
    EXPECT_EQ(store.ReadString(QStringLiteral("Bytes")), std::nullopt);
}

TEST_F(SettingsStoreTest, WritesMergeIntoTheFile)
{
    // Keys the record below does not touch, including a hand-edited one, must survive the write.
    WriteRawFile("OSCheck=dword:0\nA=old\nHandEdited=kept");
    SettingsStore store(m_path);
    SettingsRecord record;
    record.AddString(QStringLiteral("A"), QStringLiteral("new"));
    record.AddUInt32(QStringLiteral("B"), 5);
    ASSERT_TRUE(store.Write(record));

    const SettingsStore reader(m_path);
    EXPECT_EQ(reader.ReadUInt32(QStringLiteral("OSCheck")), 0u);
    EXPECT_EQ(reader.ReadString(QStringLiteral("HandEdited")), QStringLiteral("kept"));
    EXPECT_EQ(reader.ReadString(QStringLiteral("A")), QStringLiteral("new"));
    EXPECT_EQ(reader.ReadUInt32(QStringLiteral("B")), 5u);
    // The untouched key keeps its on-disk form, not just its value.
    EXPECT_TRUE(RawFile().contains("OSCheck=dword:0"));
}

// Both stores are built before the write; the second must see the first's change without being
// reopened.
TEST_F(SettingsStoreTest, SeesChangesMadeByAnotherWriter)
{
    SettingsStore first(m_path);
    SettingsStore second(m_path);
    SettingsRecord record;
    record.AddUInt32(QStringLiteral("N"), 1);
    ASSERT_TRUE(first.Write(record));
    EXPECT_EQ(second.ReadUInt32(QStringLiteral("N")), 1u);
}

// The path's folders do not exist yet; Create must make them and leave an empty file.
TEST_F(SettingsStoreTest, CreatesTheFileAndItsFolders)
{
    SettingsStore store(m_path);
    EXPECT_FALSE(store.Exists());
    ASSERT_TRUE(store.Create());
    EXPECT_TRUE(store.Exists());
    EXPECT_TRUE(RawFile().isEmpty());
}

// The parent "folder" is a regular file, so no folder can be made: Exists, Create and Write must
// all report failure.
TEST_F(SettingsStoreTest, FailsBelowARegularFile)
{
    QDir().mkpath(m_folder);
    ASSERT_TRUE(WriteBytesToFile(m_folder + QStringLiteral("/plainfile"), "x"));
    SettingsStore store(m_folder + QStringLiteral("/plainfile/Pictrove.conf"));
    EXPECT_FALSE(store.Exists());
    EXPECT_FALSE(store.Create());
    SettingsRecord record;
    record.AddUInt32(QStringLiteral("N"), 1);
    EXPECT_FALSE(store.Write(record));
}

// Relies on the test main having set XDG_DATA_HOME and XDG_CONFIG_HOME; the ASSERT stops early
// when the first is empty.
TEST(KnownFolders, FollowTheXdgFolders)
{
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    ASSERT_FALSE(data.isEmpty());
    EXPECT_EQ(DataFolder(), data + QStringLiteral("/Lumenfold/Pictrove"));
    EXPECT_EQ(DataTempFolder(), data + QStringLiteral("/Lumenfold/Pictrove/Temp"));
    EXPECT_EQ(OldVersionFolder(), data + QStringLiteral("/PTV"));
    EXPECT_EQ(SettingsStore::DefaultFilePath(),
        qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Lumenfold/Pictrove.conf"));
    EXPECT_FALSE(PicturesFolder().isEmpty());
    EXPECT_EQ(QLatin1String(kOldSettingsFileName), QLatin1String("Settings.dat"));
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "extracttest.h"
#include "fixtures/settingspaths.h"

#include "fixtures/rar4writer.h"
#include "fixtures/rawzip.h"
#include "fixtures/zipbuilder.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <sys/stat.h>
#include <zlib.h>

// The suffix that names each parameterized run.
std::string FormatName(const ::testing::TestParamInfo<ArchiveFormat>& info)
{
    return info.param == ArchiveFormat::Zip ? "Zip" : "Rar";
}

qint64 DefaultEntryTime()
{
    // Entries without their own time get this one. It is a local time, so the DOS date and time
    // written into ZIP entries, which carry no zone, read back as the same seconds.
    return LocalTime(2021, 3, 15, 14, 5, 8);
}

// The text is recorded before the hook runs, so a hook that stops the run still leaves its trigger
// text in texts.
void RecordingObserver::StatusText(int which, const QString& text)
{
    texts.append({ which, text });
    if (which == kStatusSecondText && onSecondText)
        onSecondText(text);
}

ExtractTest::ExtractTest()
{
    // Settings are read-only and stored below the temporary folder. Tests start with an
    // analysis-chosen target, no renaming and size checks, and change these as they need.
    m_settings = std::make_unique<CXSettings>(SettingsPathsBelow(m_dir), CXSettings::Access::ReadOnly);
    m_settings->SetExtractTo(ExtractTarget::Analysis);
    m_settings->SetAutoRenameContainer(false);
    m_settings->SetValidationLevel(Validation::SizeMatches);
    m_settings->SetImageFilters(QStringLiteral(".jpg;.jpeg;.png;.gif;.bmp;"));
    m_settings->SetOtherTypes(QStringLiteral(".txt;"));
    // .txt is listed with the photo extensions to match OtherTypes, so text files are extracted
    // and counted like photos.
    m_context.photoExtensions = QStringLiteral(".jpg;.jpeg;.png;.gif;.bmp;.txt;");
    m_context.observer = &m_observer;
    m_context.notices = &m_notices;
    QDir().mkpath(Folder());
}

namespace {

qint64 TimeOf(const TestEntry& entry)
{
    // A modified value of 0 means "not set", so an entry cannot ask for the epoch itself.
    return entry.modified ? entry.modified : DefaultEntryTime();
}

quint32 UnixModeOf(const TestEntry& entry)
{
    switch (entry.kind) {
    case TestEntry::Kind::FolderAttributes:
        return 040755;
    case TestEntry::Kind::SymbolicLink:
        return 0120777;
    default:
        return 0100644;
    }
}

// libzip writes neither a repeated name nor a size the data does not have.
bool NeedsRawZip(const QList<TestEntry>& entries)
{
    QSet<QString> names;
    for (const TestEntry& entry : entries) {
        // A forced size (declaredSize >= 0) or a repeated name both need the raw writer. Finding
        // either one is enough to switch.
        if (entry.declaredSize >= 0 || names.contains(entry.name))
            return true;
        names.insert(entry.name);
    }
    return false;
}

bool WriteRawZip(const QString& path, const QList<TestEntry>& entries)
{
    RawZip zip;
    for (const TestEntry& entry : entries) {
        const QDateTime time = QDateTime::fromSecsSinceEpoch(TimeOf(entry));
        RawZipEntry raw;
        raw.name = entry.name.toUtf8();
        raw.data = entry.data;
        // ZIP keeps the Unix mode in the high 16 bits of the external attributes.
        raw.externalAttributes = UnixModeOf(entry) << 16;
        // DOS time halves the seconds. For 14:05:08: 14<<11 | 5<<5 | 4 = 28672 + 160 + 4 = 28836.
        // An odd second loses one.
        raw.dosTime
            = quint16(time.time().hour() << 11 | time.time().minute() << 5 | time.time().second() / 2);
        // DOS years count from 1980. 2021-03-15 gives 41<<9 | 3<<5 | 15 = 20992 + 96 + 15 = 21103.
        raw.dosDate
            = quint16((time.date().year() - 1980) << 9 | time.date().month() << 5 | time.date().day());
        raw.crc = quint32(
            crc32(0, reinterpret_cast<const Bytef*>(entry.data.constData()), uInt(entry.data.size())));
        raw.declaredSize = entry.declaredSize;
        zip.Add(raw);
    }
    return zip.Write(path, false);
}

} // namespace

QString ExtractTest::WriteArchive(const QString& title, const QList<TestEntry>& entries) const
{
    const bool zip = Format() == ArchiveFormat::Zip;
    const QString path = PathIn(title + (zip ? QStringLiteral(".zip") : QStringLiteral(".rar")));
    if (zip && NeedsRawZip(entries)) {
        EXPECT_TRUE(WriteRawZip(path, entries));
    } else if (zip) {
        ZipBuilder builder;
        for (const TestEntry& entry : entries) {
            ZipBuilder::Entry& added = builder.File(entry.name, entry.data).Stored().DosTime(TimeOf(entry));
            // Plain files keep the builder's default mode; only folders and links get an explicit
            // Unix mode.
            if (entry.kind != TestEntry::Kind::File)
                added.UnixMode(UnixModeOf(entry));
        }
        EXPECT_TRUE(builder.Write(path));
    } else {
        Rar4Archive archive;
        for (const TestEntry& entry : entries) {
            Rar4Entry rar;
            rar.name = entry.name;
            rar.data = entry.data;
            rar.modified = TimeOf(entry);
            rar.declaredSize = entry.declaredSize;
            if (entry.kind == TestEntry::Kind::FolderAttributes)
                rar.attributes = 0x30;
            if (entry.kind == TestEntry::Kind::SymbolicLink) {
                rar.hostOs = kRar4HostUnix;
                rar.unixMode = UnixModeOf(entry);
            }
            archive.entries.append(rar);
        }
        // EXPECT rather than ASSERT, so the path is still returned and the test goes on to show
        // what the extraction does.
        EXPECT_TRUE(WriteRar4(path, archive));
    }
    return path;
}

CXArchiveFile ExtractTest::Record(const QString& path, int extractTo, int autoMerge)
{
    CXArchiveFile record(path);
    record.SetExtractTo(ExtractTarget(extractTo));
    record.SetAutoMerge(autoMerge);
    return record;
}

bool ExtractTest::Extract(CXArchiveFile& record)
{
    // Options are rebuilt on each call, so settings changed between calls, as in the looping
    // tests, take effect.
    m_context.options = ExtractionOptionsFrom(*m_settings);
    return ExtractArchive(m_context, record, m_running);
}

QStringList ExtractTest::FilesBelow(const QString& folder) const
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The test archives are written into the same folder, so they are left out to list only
        // what was extracted.
        if (!path.endsWith(QLatin1String(".zip")) && !path.endsWith(QLatin1String(".rar")))
            files.append(QDir(folder).relativeFilePath(path));
    }
    // Sorting makes the list independent of directory iteration order.
    files.sort();
    return files;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as an existing empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "extracttest.h"
#include "fixtures/settingspaths.h"

#include "fixtures/rar4writer.h"
#include "fixtures/zipbuilder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

std::string FormatName(const ::testing::TestParamInfo<ArchiveFormat>& info)
{
    return info.param == ArchiveFormat::Zip ? "Zip" : "Rar";
}

qint64 DefaultEntryTime()
{
    return LocalTime(2021, 3, 15, 14, 5, 8);
}

void RecordingObserver::StatusText(int which, const QString& text)
{
    texts.append({ which, text });
    if (which == kStatusSecondText && onSecondText)
        onSecondText(text);
}

ExtractTest::ExtractTest()
{
    m_settings = std::make_unique<CXSettings>(SettingsPathsBelow(m_dir), CXSettings::Access::ReadOnly);
    m_settings->SetExtractTo(0);
    m_settings->SetAutoRenameContainer(false);
    m_settings->SetValidationLevel(1);
    m_settings->SetImageFilters(QStringLiteral(".jpg;.jpeg;.png;.gif;.bmp;"));
    m_settings->SetOtherTypes(QStringLiteral(".txt;"));
    m_context.settings = m_settings.get();
    m_context.photoExtensions = QStringLiteral(".jpg;.jpeg;.png;.gif;.bmp;.txt;");
    m_context.observer = &m_observer;
    m_context.notices = &m_notices;
    QDir().mkpath(Folder());
}

QString ExtractTest::WriteArchive(const QString& title, const QList<TestEntry>& entries) const
{
    const bool zip = Format() == ArchiveFormat::Zip;
    const QString path = PathIn(title + (zip ? QStringLiteral(".zip") : QStringLiteral(".rar")));
    if (zip) {
        ZipBuilder builder;
        for (const TestEntry& entry : entries)
            builder.File(entry.name, entry.data)
                .Stored()
                .DosTime(entry.modified ? entry.modified : DefaultEntryTime());
        EXPECT_TRUE(builder.Write(path));
    } else {
        Rar4Archive archive;
        for (const TestEntry& entry : entries) {
            Rar4Entry rar;
            rar.name = entry.name;
            rar.data = entry.data;
            rar.modified = entry.modified ? entry.modified : DefaultEntryTime();
            archive.entries.append(rar);
        }
        EXPECT_TRUE(WriteRar4(path, archive));
    }
    return path;
}

CXArchiveFile ExtractTest::Record(const QString& path, int extractTo, int autoMerge)
{
    CXArchiveFile record(path);
    record.SetExtractTo(extractTo);
    record.SetAutoMerge(autoMerge);
    return record;
}

bool ExtractTest::Extract(CXArchiveFile& record)
{
    return ExtractArchive(m_context, record, m_running);
}

QStringList ExtractTest::FilesBelow(const QString& folder) const
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String(".zip")) && !path.endsWith(QLatin1String(".rar")))
            files.append(QDir(folder).relativeFilePath(path));
    }
    files.sort();
    return files;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

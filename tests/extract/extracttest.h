// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/cxarchivefile.h"
#include "extract/photoextraction.h"
#include "runs/runobserver.h"
#include "settings/cxsettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

enum class ArchiveFormat
{
    Zip,
    Rar,
};

std::string FormatName(const ::testing::TestParamInfo<ArchiveFormat>& info);

// One entry of a test archive; times are seconds since 1970 (even, as a DOS
// time keeps them).
struct TestEntry
{
    enum class Kind
    {
        File,
        FolderAttributes, // a file entry whose attributes say folder
        SymbolicLink, // a Unix symbolic link; data is its target
    };
    QString name;
    QByteArray data;
    qint64 modified = 0; // 0: the default entry time
    Kind kind = Kind::File;
    qint64 declaredSize = -1; // the size the headers declare, when not data.size()
};

qint64 DefaultEntryTime();

// Keeps what the extraction reports.
class RecordingObserver : public RunObserver
{
public:
    void StatusText(int which, const QString& text) override;
    void StatusState(int state) override { states.append(state); }
    void ScanFolder(const QString&) override { }

    QList<QPair<int, QString>> texts;
    QList<int> states;
    std::function<void(const QString&)> onSecondText;
};

class RecordingNotices : public ExtractionNotices
{
public:
    void ShowError(const QString& message) override { messages.append(message); }
    QStringList messages;
};

// A folder "photos" holding the test's archive, settings for the run and the
// context the extraction is called with.
class ExtractTest : public ::testing::TestWithParam<ArchiveFormat>
{
protected:
    ExtractTest();

    ArchiveFormat Format() const { return GetParam(); }
    QString Folder() const { return m_dir.path() + QStringLiteral("/photos"); }
    QString PathIn(const QString& relative) const { return Folder() + QLatin1Char('/') + relative; }

    // Writes title.zip or title.rar into the folder; entries are stored. A ZIP
    // with a repeated name or a declared size is written record by record.
    QString WriteArchive(const QString& title, const QList<TestEntry>& entries) const;
    static CXArchiveFile Record(const QString& path, int extractTo = 1, int autoMerge = 0);
    // Extracts with the options m_settings gives.
    bool Extract(CXArchiveFile& record);

    // The files below the folder (relative paths, sorted), archives left out.
    QStringList FilesBelow(const QString& folder) const;

    QTemporaryDir m_dir;
    std::unique_ptr<CXSettings> m_settings;
    RecordingObserver m_observer;
    RecordingNotices m_notices;
    ExtractionContext m_context;
    std::atomic<int> m_running { 1 };
};

QByteArray ReadFile(const QString& path);

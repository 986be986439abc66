// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QString DataFile(const QString& name)
{
    // PICTROVE_SOURCE_DIR is pasted in as a string literal at compile time. The path is built
    // without checking that the file exists, so a missing file shows up only in the check that
    // reads it.
    return QStringLiteral(PICTROVE_SOURCE_DIR "/data/") + name;
}

// Runs a validator of the desktop's tools; its output goes into the failure
// message so a rejected file says why.
void ExpectValidates(const QString& program, const QStringList& arguments)
{
    // ASSERT inside a void helper returns from the helper only. A missing tool records a fatal
    // failure and skips the run, instead of letting QProcess fail with a less clear message.
    ASSERT_FALSE(QStandardPaths::findExecutable(program).isEmpty())
        << program.toStdString() << " is missing: run scripts/packages.sh";
    QProcess process;
    // Merged channels let readAll() return stdout and stderr together, so the validator's
    // complaints reach the failure message whichever stream it uses.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A validator that hangs fails after 60 s instead of blocking the whole run.
    ASSERT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
}

TEST(DesktopFiles, DesktopEntryPassesDesktopFileValidate)
{
    ExpectValidates(
        QStringLiteral("desktop-file-validate"), { DataFile(QStringLiteral("pictrove.desktop")) });
}

TEST(DesktopFiles, MetainfoPassesAppstreamValidate)
{
    ExpectValidates(QStringLiteral("appstreamcli"),
        { QStringLiteral("validate"), QStringLiteral("--no-net"),
            DataFile(QStringLiteral("com.lumenfold.Pictrove.metainfo.xml")) });
}

// The keys of a desktop entry file (key=value lines; comments and groups left out).
QHash<QString, QString> ReadDesktopEntry(const QString& path)
{
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // equals > 0 drops lines without '=' (such as group headers like [Desktop Entry]) and
        // lines that begin with '='. A later line with the same key replaces the earlier one,
        // because QHash::insert overwrites. Example: "Exec = pictrove %f" gives key "Exec" and
        // value "pictrove %f".
        if (equals > 0 && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

TEST(DesktopFiles, DesktopEntryOpensFoldersWithTheProgram)
{
    const QHash<QString, QString> entry = ReadDesktopEntry(DataFile(QStringLiteral("pictrove.desktop")));
    // value() returns an empty string for an absent key, so a missing key fails the comparison
    // instead of crashing.
    EXPECT_EQ(entry.value(QStringLiteral("Exec")), QStringLiteral("pictrove %f"));
    EXPECT_EQ(entry.value(QStringLiteral("Icon")), QStringLiteral("pictrove"));
    EXPECT_EQ(entry.value(QStringLiteral("MimeType")), QStringLiteral("inode/directory;"));
}

TEST(DesktopFiles, IconExistsInEveryHicolorSize)
{
    EXPECT_TRUE(QFileInfo::exists(DataFile(QStringLiteral("icons/hicolor/scalable/apps/pictrove.svg"))));
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        // A PNG that is missing or cannot be read gives a null QImage whose size is 0x0, so the
        // size check below catches it too.
        const QImage icon(DataFile(QStringLiteral("icons/hicolor/%1x%1/apps/pictrove.png").arg(size)));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "packagingtesthelpers.h"

#include "fixtures/testenvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// No quoting is handled: every space starts a new word.
QStringList Words(const char* commandLine)
{
    // A trailing blank is the empty word being completed.
    return QString::fromUtf8(commandLine).split(QLatin1Char(' '));
}

QStringList Sorted(QStringList list)
{
    // Complete must return its proposals sorted. The expected lists are sorted here, so the table
    // may list them in any order.
    list.sort();
    return list;
}

struct CompletionCase
{
    const char* commandLine;
    QStringList offered;
};

// Each row holds a command line up to the cursor and the words expected for its last word. An
// empty list means nothing is proposed.
const CompletionCase kCases[] = {
    { "pictrove-cli ", { "--help", "--version", "scan", "undo", "unpack" } },
    { "pictrove-cli un", { "undo", "unpack" } },
    { "pictrove-cli unp", { "unpack" } },
    { "pictrove-cli scan /p -", { "--json", "--report", "--set" } },
    { "pictrove-cli unpack /p -", { "--dry-run", "--json", "--only", "--report", "--set", "--yes" } },
    { "pictrove-cli unpack /p --d", { "--dry-run" } },
    { "pictrove-cli undo -", { "--dry-run", "--list", "--yes" } },
    { "pictrove-cli scan /p --set ExtractT", { "ExtractTo=" } },
    { "pictrove-cli scan /p --set AfterEx", { "AfterExtraction=" } },
    // Bash hands "Name=Value" over as three words when "=" breaks words (its default) ...
    { "pictrove-cli unpack /p --set ValidationLevel = ", { "0", "1", "2" } },
    { "pictrove-cli unpack /p --set ValidationLevel = 2", { "2" } },
    { "pictrove-cli unpack /p --set OverwritePhotos = ", { "0", "1" } },
    // ... and as one word when it does not.
    { "pictrove-cli unpack /p --set ExtractTo=", { "ExtractTo=0", "ExtractTo=1", "ExtractTo=2" } },
    { "pictrove-cli unpack /p --set ExtractTo=1", { "ExtractTo=1" } },
    // Free values, unknown names and patterns get no proposal.
    { "pictrove-cli unpack /p --set WindowWidth = ", {} },
    { "pictrove-cli unpack /p --set NoSuchSetting = ", {} },
    { "pictrove-cli unpack /p --set $(touch${IFS}pwned) = ", {} },
    { "pictrove-cli unpack /p --only ", {} },
};

TEST(Completion, OffersCommandsOptionsSettingsAndValues)
{
    QTemporaryDir empty;
    for (const CompletionCase& row : kCases)
        EXPECT_EQ(Complete(Words(row.commandLine), empty.path()), Sorted(row.offered)) << row.commandLine;
    EXPECT_TRUE(QDir(empty.path()).isEmpty()) << "a word typed is never run";
}

TEST(Completion, OffersFoldersForTheFolderAndFilesForTheReport)
{
    QTemporaryDir tree;
    // The folder names include a space and shell syntax. They must be offered verbatim, and none
    // of them may be run.
    for (const char* folder : { "Summer photos", "b", "$(touch pwned)" })
        ASSERT_TRUE(QDir(tree.path()).mkdir(QString::fromUtf8(folder)));
    QFile file(tree.filePath("report.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_EQ(Complete(Words("pictrove-cli scan "), tree.path()),
        Sorted({ "Summer photos", "b", "$(touch pwned)" }));
    // Only folders are offered in the folder position. After --report, files are offered instead,
    // which is why "report.txt" appears only in the last call.
    EXPECT_EQ(Complete(Words("pictrove-cli unpack S"), tree.path()), QStringList({ "Summer photos" }));
    EXPECT_EQ(Complete(Words("pictrove-cli scan /p --report r"), tree.path()), QStringList({ "report.txt" }));
    EXPECT_FALSE(QFileInfo::exists(tree.filePath("pwned"))) << "a folder's name is never run";
}

// Every option of the usage text can be completed, and nothing else.
TEST(Completion, OffersExactlyTheOptionsOfHelp)
{
    // The built command-line program's usage text supplies the option list. HelpOptions picks the
    // options out of it.
    const ProgramRun help = RunProgram(QStringLiteral(PICTROVE_CLI_PATH), { QStringLiteral("--help") });
    ASSERT_TRUE(help.finished);
    // The options offered after a command and with no command at all are merged and deduplicated.
    // Together they must equal the usage text's options exactly.
    QStringList offered = Complete(Words("pictrove-cli unpack /p --"));
    offered << Complete(Words("pictrove-cli undo --")) << Complete(Words("pictrove-cli --"));
    offered.removeDuplicates();
    EXPECT_EQ(Sorted(offered), Sorted(HelpOptions(help.out)));
}

} // namespace

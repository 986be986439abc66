// SPDX-License-Identifier: GPL-3.0-or-later
#include "packagingtesthelpers.h"

#include "fixtures/testenvironment.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Takes the list by value and sorts the copy, so the comparisons below ignore order but keep
// duplicates: an option listed twice in one place and once in the other still fails.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

struct PageCase
{
    const char* program;
    const char* page;
};

// One case per program: the GUI program from the build folder and the command-line program at
// PICTROVE_CLI_PATH, each paired with its page's path below the source tree.
const PageCase kPages[] = {
    { PICTROVE_BUILD_DIR "/pictrove", "docs/man/pictrove.1" },
    { PICTROVE_CLI_PATH, "docs/man/pictrove-cli.1" },
};

class ManPage : public ::testing::TestWithParam<PageCase>
{
};

// Both sides are long options only: HelpOptions reads lines of the help text that start with
// blanks and then "--name", and ManTagOptions reads the tag line of each ".TP" paragraph in
// OPTIONS once "\-" has become "-".
TEST_P(ManPage, DescribesExactlyTheOptionsOfHelp)
{
    const ProgramRun help = RunProgram(QString::fromUtf8(GetParam().program), { QStringLiteral("--help") });
    ASSERT_TRUE(help.finished);
    ASSERT_EQ(help.exitCode, 0) << help.err.toStdString();
    const QStringList helpOptions = Sorted(HelpOptions(help.out));
    // Without this guard, help text that yields no options would match an empty or missing OPTIONS
    // section and pass.
    ASSERT_FALSE(helpOptions.isEmpty()) << help.out.toStdString();
    const QString page = SourceFile(QString::fromUtf8(GetParam().page));
    EXPECT_EQ(Sorted(ManTagOptions(ManSection(page, QStringLiteral("OPTIONS")))), helpOptions)
        << "the OPTIONS section of " << GetParam().page;
}

// As lintian checks a manual page: man's own warnings while it formats it.
TEST_P(ManPage, FormatsWithoutWarnings)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("man")).isEmpty())
        << "man is missing: run scripts/packages.sh";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A fixed locale and an 80-column width keep the formatted text, and so any warnings, the same
    // on every machine.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    // -l makes man read the page's source file rather than look a page up by name, and --warnings
    // asks the formatter to report problems on standard error.
    const ProgramRun run = RunProgram(QStringLiteral("man"),
        { QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"), QStringLiteral("-l"),
            QStringLiteral("-Tutf8"), QStringLiteral("-Z"), SourceFile(QString::fromUtf8(GetParam().page)) },
        {}, environment);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    // Warnings go to standard error even when man exits with 0, so the exit code alone would not
    // catch them.
    EXPECT_EQ(run.err, QString());
}

// Runs each TEST_P once for every entry of kPages.
INSTANTIATE_TEST_SUITE_P(BothPrograms, ManPage, ::testing::ValuesIn(kPages));

// The commands listed under "Commands:" in the usage text.
QStringList HelpCommands(const QString& helpText)
{
    QStringList commands;
    bool inside = false;
    for (const QString& line : helpText.split(QLatin1Char('\n'))) {
        // A blank line ends the block. Inside it, each line gives its first word, so "  scan
        // Looks for archives" yields "scan". Only a line that is exactly "Commands:" starts the
        // block.
        if (line.trimmed().isEmpty())
            inside = false;
        else if (inside)
            commands << line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        else if (line == QLatin1String("Commands:"))
            inside = true;
    }
    return commands;
}

TEST(CliManPage, DescribesExactlyTheCommandsOfHelp)
{
    const ProgramRun help = RunProgram(QStringLiteral(PICTROVE_CLI_PATH), { QStringLiteral("--help") });
    ASSERT_TRUE(help.finished);
    const QStringList commands = Sorted(HelpCommands(help.out));
    // Pins the help text to three named commands, so the page cannot pass merely by drifting
    // together with a help text that lost its commands.
    ASSERT_EQ(
        commands, QStringList({ QStringLiteral("scan"), QStringLiteral("undo"), QStringLiteral("unpack") }))
        << help.out.toStdString();
    const QString page = SourceFile(QStringLiteral("docs/man/pictrove-cli.1"));
    // ManTagWords takes the second word of each tag line, after the macro, so ".B scan" gives
    // "scan".
    EXPECT_EQ(Sorted(ManTagWords(ManSection(page, QStringLiteral("COMMANDS")))), commands);
}

} // namespace

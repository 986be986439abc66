// SPDX-License-Identifier: GPL-3.0-or-later
#include "packagingtesthelpers.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

// 240000 ms is four minutes.
const int kGuardMs = 240000; // a guard against a hang, never a measure

QString ReadText(const QString& path)
{
    // Opening in text mode turns CRLF into LF before the split on '\n'. A file that cannot be
    // opened reads as empty, so its sections come out empty and comparisons fail rather than
    // crash.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

// troff writes a minus sign as "\-".
QString PlainDashes(QString text)
{
    return text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
}

// The first line of each ".TP" paragraph.
QStringList TagLines(const QStringList& sectionLines)
{
    QStringList tags;
    // The bound stops one line short of the end, so a ".TP" on the last line has no tag and is
    // skipped.
    for (qsizetype i = 0; i + 1 < sectionLines.size(); ++i) {
        if (sectionLines[i].trimmed() == QLatin1String(".TP"))
            tags << sectionLines[i + 1];
    }
    return tags;
}

} // namespace

ProgramRun RunProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
    const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    ProgramRun run;
    // Counts as finished only if the process ended within the guard and did not crash. A program
    // that fails to start also leaves finished false, and exitCode is then not meaningful.
    run.finished = process.waitForFinished(kGuardMs) && process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    // Output is read only after the process ended and is decoded as UTF-8.
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString SourceFile(const QString& relativePath)
{
    // PICTROVE_SOURCE_DIR is a string literal joined to "/" at compile time, so "docs/man/x.1"
    // becomes that folder plus "/docs/man/x.1".
    return QStringLiteral(PICTROVE_SOURCE_DIR "/") + relativePath;
}

QStringList HelpOptions(const QString& helpText)
{
    // The option must come right after the leading blanks, and only that first option of a line is
    // taken. So "  -h, --help" gives nothing, while "  --help, -h" gives "--help".
    static const QRegularExpression option(QStringLiteral("^\\s+(--[a-z][a-z-]*)"));
    QStringList options;
    for (const QString& line : helpText.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = option.match(line);
        if (match.hasMatch())
            options << match.captured(1);
    }
    return options;
}

QStringList ManSection(const QString& pagePath, const QString& title)
{
    QStringList lines;
    bool inside = false;
    for (const QString& line : ReadText(pagePath).split(QLatin1Char('\n'))) {
        // Every ".SH " line decides anew whether the following lines are kept. Quotes are
        // stripped, so `.SH "OPTIONS"` matches "OPTIONS", and the next heading ends the section.
        // Two sections with the same title are both collected.
        if (line.startsWith(QLatin1String(".SH ")))
            inside = line.mid(4).remove(QLatin1Char('"')).trimmed() == title;
        else if (inside)
            lines << line;
    }
    return lines;
}

QStringList ManTagOptions(const QStringList& sectionLines)
{
    // globalMatch finds every long option on a tag line, so a tag naming two options contributes
    // both. Single-dash options never match.
    static const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
    QStringList options;
    for (const QString& tag : TagLines(sectionLines)) {
        for (const QRegularExpressionMatch& match : option.globalMatch(PlainDashes(tag)))
            options << match.captured();
    }
    return options;
}

QStringList ManTagWords(const QStringList& sectionLines)
{
    QStringList words;
    // Field 1 with SectionSkipEmpty is the second word, ignoring repeated spaces, so ".B  undo"
    // still gives "undo".
    for (const QString& tag : TagLines(sectionLines))
        words << tag.section(QLatin1Char(' '), 1, 1, QString::SectionSkipEmpty);
    return words;
}

QMap<QString, ManSetting> ManSettings(const QString& pagePath)
{
    // Captures the name, the text after " = ", and the default. The two spaces before "(default"
    // are required, so a tag with one space does not match.
    static const QRegularExpression entry(
        QStringLiteral("^\\.BR (\\w+) \" = (.*)  \\(default ([^)]*)\\)\"$"));
    // Values are kept only for a "|"-separated list of numbers. For "0 | 1" that is ["0", "1"];
    // "\fIpixels\fR" leaves values empty.
    static const QRegularExpression numbers(QStringLiteral("^\\d+( \\| \\d+)*$"));
    QMap<QString, ManSetting> settings;
    for (const QString& tag : TagLines(ManSection(pagePath, QStringLiteral("SETTINGS")))) {
        const QRegularExpressionMatch match = entry.match(tag);
        if (!match.hasMatch()) {
            // An unmatched tag is not dropped but becomes a key starting "unreadable line: ", so
            // any comparison of names shows it.
            settings.insert(QStringLiteral("unreadable line: ") + tag, {});
            continue;
        }
        ManSetting setting;
        if (numbers.match(match.captured(2)).hasMatch())
            setting.values = match.captured(2).split(QStringLiteral(" | "));
        setting.defaultValue = match.captured(3);
        // QMap::insert replaces, so a name listed twice keeps its last entry and counts once.
        settings.insert(match.captured(1), setting);
    }
    return settings;
}

QStringList Complete(const QStringList& words, const QString& workingFolder)
{
    // compopt only works while bash itself completes; here it does nothing.
    const QString script = QStringLiteral("source \"$0\" || exit 3\n"
                                          "compopt() { :; }\n"
                                          "COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1))\n"
                                          "_pictrove_cli\n"
                                          "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    // With bash -c, the argument after the script becomes $0, which the script sources, and the
    // words become $1 onward. For { "pictrove-cli", "scan", "/p", "--set", "" } COMP_CWORD is 4,
    // pointing at the empty word.
    const ProgramRun run = RunProgram(QStringLiteral("bash"),
        QStringList {
            QStringLiteral("-c"), script, SourceFile(QStringLiteral("data/completion/pictrove-cli.bash")) }
            + words,
        workingFolder);
    // Any failure, including any text on standard error, becomes a one-entry list carrying the
    // error, so an equality check fails and shows why.
    if (!run.finished || run.exitCode != 0 || !run.err.isEmpty())
        return { QStringLiteral("completion failed: ") + run.err };
    // Empty lines are dropped, so no offers gives an empty list, which equals the empty values of
    // a free setting.
    QStringList offered = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    offered.sort();
    return offered;
}

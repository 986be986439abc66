// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/updatecheck.h"

#include "platform/desktoplauncher.h"
#include "update/updateserver.h"
#include "update/webfile.h"
#include "util/appinfo.h"
#include "util/buildinfo.h"

#include <QCoreApplication>

#include <climits>

namespace {

// The check's messages, translated in the context "UpdateCheck".
struct UpdateCheckText
{
    // Turns the update server's answer into a result the GUI can show. TaggedValue cuts the
    // answer's <VERSION> and <LASTUPDATED> values out, the version is parsed into four numbers and
    // written back in the fixed %d.%d.%d.%02d form, and the local and remote texts are then
    // compared as text with their dots removed. CheckForUpdates fetches the answer through WebFile
    // and hands it to EvaluateUpdateAnswer; only for a newer version does it ask the callback and
    // open the download page. The local version defaults to the build's own numbers.
    Q_DECLARE_TR_FUNCTIONS(UpdateCheck)
};

// Reads one "%d" at pos: blanks, an optional sign, then digits. A value too
// large for an int is held at the int's limit.
bool ReadNumber(const QString& text, qsizetype& pos, int& value)
{
    // Leading blanks are skipped the way %d skips them, and pos ends after the last digit so that
    // ParseVersion can look for the dot that follows.
    while (pos < text.size() && text.at(pos).isSpace())
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == QLatin1Char('-') || text.at(pos) == QLatin1Char('+'))) {
        negative = text.at(pos) == QLatin1Char('-');
        ++pos;
    }
    const qsizetype first = pos;
    qint64 number = 0;
    while (pos < text.size() && text.at(pos) >= QLatin1Char('0') && text.at(pos) <= QLatin1Char('9')) {
        // The running value is capped at INT_MAX + 1, so a long digit run cannot overflow the
        // 64-bit total: "99999999999" stops at 2147483648, which the clamp below turns into
        // INT_MAX, or into INT_MIN when negative.
        number = qMin<qint64>(number * 10 + (text.at(pos).unicode() - '0'), qint64(INT_MAX) + 1);
        ++pos;
    }
    // A sign or blanks with no digit after them is not a number, and value is left untouched.
    if (pos == first)
        return false;
    value = int(negative ? qMax<qint64>(-number, INT_MIN) : qMin<qint64>(number, INT_MAX));
    return true;
}

QString StripVersion(const QString& text)
{
    QString stripped = text;
    stripped.remove(QLatin1Char('.'));
    return stripped.trimmed();
}

} // namespace

VersionNumbers ProgramVersion()
{
    // The four build-setting parts fill major, minor, build and revision in that order.
    return { PICTROVE_VERSION_MAJOR, PICTROVE_VERSION_MINOR, PICTROVE_VERSION_PATCH, PICTROVE_VERSION_TWEAK };
}

QString FormatVersion(const VersionNumbers& version)
{
    return QString::asprintf("%d.%d.%d.%02d", version.major, version.minor, version.build, version.revision);
}

VersionNumbers ParseVersion(const QString& text)
{
    VersionNumbers version;
    // Pointers to the four fields let one loop fill them in order, and a field the loop does not
    // reach keeps its default of 0.
    int* parts[] = { &version.major, &version.minor, &version.build, &version.revision };
    qsizetype pos = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            // Each part after the first must start with a dot, so "3.4x" yields 3.4.0.0.
            if (pos >= text.size() || text.at(pos) != QLatin1Char('.'))
                break;
            ++pos;
        }
        if (!ReadNumber(text, pos, *parts[i]))
            break;
    }
    return version;
}

QString TaggedValue(const QString& text, const QString& tag)
{
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    // The first opening tag is used, and the closing tag is searched from the end of it, so a
    // closing tag that comes earlier is ignored.
    const qsizetype start = text.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype valueStart = start + open.size();
    const qsizetype end = text.indexOf(close, valueStart);
    if (end < 0)
        return {};
    return text.mid(valueStart, end - valueStart);
}

int CompareVersionTexts(const QString& local, const QString& remote)
{
    return StripVersion(local).compare(StripVersion(remote), Qt::CaseInsensitive);
}

UpdateCheckResult EvaluateUpdateAnswer(const QString& answer, const VersionNumbers& local)
{
    const QString trimmed = answer.trimmed();
    UpdateCheckResult result;
    result.caption = UpdateCheckText::tr("Check for Updates - %1").arg(kAppDisplayName);
    result.localVersion = FormatVersion(local);
    result.remoteNumbers = ParseVersion(TaggedValue(trimmed, QStringLiteral("VERSION")));
    result.remoteVersion = FormatVersion(result.remoteNumbers);
    result.releaseDate = TaggedValue(trimmed, QStringLiteral("LASTUPDATED"));
    result.downloadUrl = DownloadPageUrl();

    // No answer, or one without a version, says nothing about versions.
    if (TaggedValue(trimmed, QStringLiteral("VERSION")).trimmed().isEmpty()) {
        result.kind = UpdateCheckResult::Kind::Unreachable;
        result.message
            = UpdateCheckText::tr("The update server could not be reached, or gave no version. Please check "
                                  "the network connection and try again later.");
        return result;
    }
    // The comparison uses the reformatted texts rather than the server's own text, so both sides
    // have the same padding.
    const int order = CompareVersionTexts(result.localVersion, result.remoteVersion);
    if (order == 0) {
        result.kind = UpdateCheckResult::Kind::Latest;
        result.message = UpdateCheckText::tr("You have the latest version of %1! (Version: %2, Released: %3)")
                             .arg(kAppDisplayName, result.remoteVersion, result.releaseDate);
    } else if (order < 0) {
        result.kind = UpdateCheckResult::Kind::NewVersion;
        result.message = UpdateCheckText::tr("A new version of %1 is available (Version: %2, Released: %3).\n"
                                             "Would you like to download the latest version?")
                             .arg(kAppDisplayName, result.remoteVersion, result.releaseDate);
    } else {
        // The local text sorts above the server's. The remote parts are inserted as plain numbers,
        // so the revision is not padded in this message.
        const VersionNumbers& r = result.remoteNumbers;
        result.kind = UpdateCheckResult::Kind::DevelopmentBuild;
        result.message
            = UpdateCheckText::tr("You must be running a development build (%1) > (%2.%3.%4.%5) of %6")
                  .arg(result.localVersion)
                  .arg(r.major)
                  .arg(r.minor)
                  .arg(r.build)
                  .arg(r.revision)
                  .arg(kAppDisplayName);
    }
    return result;
}

UpdateCheckResult CheckForUpdates(const AskToDownload& ask, const VersionNumbers& local)
{
    QString answer;
    WebFile webFile;
    // A failed read leaves the answer empty: the server could not be reached.
    webFile.ReadText(QString(), nullptr, VersionQueryUrl().toString(QUrl::FullyEncoded), answer);

    // EvaluateUpdateAnswer asks nothing, so any question happens only here.
    UpdateCheckResult result = EvaluateUpdateAnswer(answer, local);
    // An empty callback counts as No, and ask runs only for NewVersion.
    if (result.kind == UpdateCheckResult::Kind::NewVersion && ask && ask(result)) {
        result.downloadAccepted = true;
        // downloadAccepted is set whatever the launcher returns, while downloadPageOpened holds
        // the launcher's own result.
        result.downloadPageOpened = CurrentDesktopLauncher().OpenUrl(result.downloadUrl);
    }
    return result;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "packagingtesthelpers.h"

#include "fixtures/settingspaths.h"
#include "fixtures/testenvironment.h"
#include "platform/settingsstore.h"
#include "settings/cxsettings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The settings that --set takes are named in three places besides the
// settings record: the manual page, the bash completion and their values.
// These tests hold all of them to the record.

namespace {

const QString kPage = SourceFile(QStringLiteral("docs/man/pictrove-cli.1"));

// The names to add to and to remove from a list so that it names the
// program's settings; empty when it does.
std::string Drift(const QStringList& listed)
{
    const QStringList program = SettingNames();
    QStringList missing;
    QStringList unknown;
    for (const QString& name : program) {
        if (!listed.contains(name))
            missing << name;
    }
    for (const QString& name : listed) {
        if (!program.contains(name))
            unknown << name;
    }
    if (missing.isEmpty() && unknown.isEmpty() && listed.size() == program.size())
        return {};
    return QStringLiteral("missing: %1; not settings of the program: %2; %3 names for %4 settings")
        .arg(missing.join(' '), unknown.join(' '))
        .arg(listed.size())
        .arg(program.size())
        .toStdString();
}

TEST(SettingNames, ManPageAndCompletionNameEverySettingOfTheProgram)
{
    ASSERT_GT(SettingNames().size(), 40);
    EXPECT_EQ(Drift(ManSettings(kPage).keys()), "") << "the SETTINGS section of docs/man/pictrove-cli.1";

    QStringList completed;
    for (const QString& word : Complete({ "pictrove-cli", "scan", "/p", "--set", "" }))
        completed << (word.endsWith(QLatin1Char('=')) ? word.chopped(1) : QStringLiteral("no '=': ") + word);
    EXPECT_EQ(Drift(completed), "") << "the settings of data/completion/pictrove-cli.bash";
}

TEST(SettingNames, CompletionOffersTheValuesTheManPageLists)
{
    const QMap<QString, ManSetting> settings = ManSettings(kPage);
    ASSERT_FALSE(settings.isEmpty());
    for (auto it = settings.begin(); it != settings.end(); ++it)
        EXPECT_EQ(Complete({ "pictrove-cli", "unpack", "/p", "--set", it.key(), "=", "" }), it->values)
            << it.key().toStdString();
}

TEST(SettingNames, ProgramTakesEveryValueTheManPageLists)
{
    QTemporaryDir home;
    CXSettings record(SettingsPathsBelow(home), CXSettings::Access::ReadOnly);
    const QMap<QString, ManSetting> settings = ManSettings(kPage);
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        for (const QString& value : it->values) {
            QString error;
            EXPECT_TRUE(record.SetByName(it.key(), value, &error))
                << (it.key() + u'=' + value + QStringLiteral(": ") + error).toStdString();
        }
    }
}

// A default in italics describes the value ("every image type this computer
// reads"); any other is the value itself, as a new settings file holds it.
TEST(SettingNames, ManPageGivesTheDefaultsOfTheProgram)
{
    QTemporaryDir home;
    const CXSettingsPaths paths = SettingsPathsBelow(home);
    {
        CXSettings fresh(paths);
    }
    const SettingsStore store(paths.storeFile);
    const QMap<QString, ManSetting> settings = ManSettings(kPage);
    ASSERT_FALSE(settings.isEmpty());
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        if (it->defaultValue.startsWith(QLatin1String("\\fI")))
            continue;
        const std::optional<qint32> number = store.ReadInt32(it.key());
        const QString stored
            = number ? QString::number(*number) : store.ReadString(it.key()).value_or("<missing>");
        EXPECT_EQ(it->defaultValue, stored) << it.key().toStdString();
    }
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/unpackplan.h"

#include "fixtures/settingspaths.h"
#include "fixtures/zipbuilder.h"
#include "settings/cxsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class UnpackPlanTest : public ::testing::Test
{
protected:
    // m_home is declared before m_settings, so the folder the settings paths point below exists
    // when the settings are built.
    UnpackPlanTest()
        : m_settings(SettingsPathsBelow(m_home), CXSettings::Access::ReadOnly)
    {
        m_settings.SetExtractTo(ExtractTarget::Here);
        QDir().mkpath(Folder());
    }

    QString Folder() const { return m_home.path() + QStringLiteral("/photos"); }

    // Writes a real archive but builds its record by hand, with the photo count and target a scan
    // would set, without running a scan.
    CXArchiveFile Zip(const QString& name, const QList<QPair<QString, QByteArray>>& photos) const
    {
        ZipBuilder zip;
        for (const auto& [photo, data] : photos)
            zip.File(photo, data);
        // EXPECT, not ASSERT, because ASSERT macros can only be used in functions that return
        // void.
        EXPECT_TRUE(zip.Write(Folder() + QLatin1Char('/') + name));
        CXArchiveFile record(Folder() + QLatin1Char('/') + name);
        record.SetPhotos(int(photos.size()));
        record.SetExtractTo(ExtractTarget::Here);
        return record;
    }

    QList<ArchivePlan> Plan(const QList<CXArchiveFile>& records, int running = 1)
    {
        // The plan goes on while the flag is nonzero, and 0 stops it at once, as AStoppedPlan
        // checks.
        const std::atomic<int> flag { running };
        return PlanUnpack(UnpackOptionsFrom(m_settings), QStringLiteral(".jpg;"), Folder(), records, flag);
    }

    QTemporaryDir m_home;
    CXSettings m_settings;
};

TEST_F(UnpackPlanTest, LaterArchivesMeetThePhotosOfEarlierOnesAndNothingIsWritten)
{
    const QList<CXArchiveFile> records
        = { Zip("a.zip", { { "1.jpg", "one" } }), Zip("b.zip", { { "1.jpg", "two" } }) };
    const QStringList before = QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const QList<ArchivePlan> plans = Plan(records);
    ASSERT_EQ(plans.size(), 2);
    ASSERT_EQ(plans[1].photos.size(), 1);
    EXPECT_EQ(plans[0].photos[0].action, PlannedAction::New);
    // Both archives plan 1.jpg into the same folder, so the second is renamed against the first
    // one's planned photo although nothing has been written.
    EXPECT_EQ(plans[1].photos[0].destination, Folder() + QStringLiteral("/1 (2).jpg"));
    EXPECT_EQ(plans[1].photos[0].action, PlannedAction::Renamed);
    EXPECT_TRUE(plans[1].message.isEmpty());
    EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // The caller's records keep what they had: the plan worked on copies.
    EXPECT_TRUE(records[0].GetResults().isEmpty());
    EXPECT_TRUE(records[0].GetReadIdentity().empty());
}

TEST_F(UnpackPlanTest, AnArchiveThatCannotBeReadSaysWhy)
{
    CXArchiveFile gone = Zip("gone.zip", { { "1.jpg", "one" } });
    QFile::remove(gone.GetPath());
    CXArchiveFile damaged = Zip("damaged.zip", { { "1.jpg", "one" } });
    QFile file(damaged.GetPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a zip at all");
    file.close();

    const QList<ArchivePlan> plans = Plan({ gone, damaged });
    ASSERT_EQ(plans.size(), 2);
    EXPECT_TRUE(plans[0].photos.isEmpty());
    // A missing archive gets a message starting with "Not read:". The damaged one only has to get
    // some message.
    EXPECT_TRUE(plans[0].message.startsWith(QStringLiteral("Not read:"))) << plans[0].message.toStdString();
    EXPECT_TRUE(plans[1].photos.isEmpty());
    EXPECT_FALSE(plans[1].message.isEmpty());
}

TEST_F(UnpackPlanTest, AStoppedPlanEndsEarly)
{
    EXPECT_TRUE(Plan({ Zip("a.zip", { { "1.jpg", "one" } }) }, 0).isEmpty());
}

} // namespace

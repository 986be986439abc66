// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/aboutdialog.h"
#include "shell/helptopics.h"
#include "shell/helpwindow.h"
#include "shell/shellresources.h"
#include "shell/splashscreen.h"
#include "update/updatecheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Lets the splash's timer fire and its deferred deletion happen.
void FinishSplash(QPointer<SplashScreen>& splash)
{
    // Loops until the QPointer clears, which happens only once the splash is destroyed;
    // processEvents waits up to 50 ms for its timer, and the DeferredDelete events are sent
    // explicitly so a deleteLater call actually runs here. A splash that never ends keeps this
    // loop running.
    while (splash) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class SplashScreenTest : public ::testing::Test
{
protected:
    // Closes any splash a test left showing, waits for it to be gone and turns the application
    // switch off, because Current() is shared by every test.
    void TearDown() override
    {
        QPointer<SplashScreen> left = SplashScreen::Current();
        if (left)
            left->close();
        FinishSplash(left);
        SplashScreen::EnableSplashScreen(false);
    }
};

TEST_F(SplashScreenTest, NotCreatedWhenTheSettingIsOff)
{
    SplashScreen::EnableSplashScreen(true);
    // The first argument is the user's setting; with it off no splash is made even though the
    // application switch is on.
    EXPECT_EQ(SplashScreen::ShowSplashScreen(false), nullptr);
    EXPECT_EQ(SplashScreen::Current(), nullptr);
}

TEST_F(SplashScreenTest, NotCreatedUntilTheApplicationAllowsIt)
{
    SplashScreen::EnableSplashScreen(false);
    // Both switches must be on: the setting alone is not enough.
    EXPECT_EQ(SplashScreen::ShowSplashScreen(true), nullptr);
    EXPECT_EQ(SplashScreen::Current(), nullptr);
}

TEST_F(SplashScreenTest, AtMostOneAtATime)
{
    SplashScreen::EnableSplashScreen(true);
    SplashScreen* first = SplashScreen::ShowSplashScreen(true);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->size(), QSize(480, 300));

    // While one splash is current a second request returns nullptr instead of replacing it.
    EXPECT_EQ(SplashScreen::ShowSplashScreen(true), nullptr);
    EXPECT_EQ(SplashScreen::Current(), first);
}

TEST_F(SplashScreenTest, EndsAfterItsDurationAndAllowsTheNext)
{
    SplashScreen::EnableSplashScreen(true);
    // A duration of 0 lets the timer fire on the first pass of the event loop.
    QPointer<SplashScreen> splash = SplashScreen::ShowSplashScreen(true, nullptr, 0);
    ASSERT_TRUE(splash);

    FinishSplash(splash);

    EXPECT_EQ(SplashScreen::Current(), nullptr);
    // Once the first has been destroyed, Current() is empty again and a new splash can be shown.
    EXPECT_NE(SplashScreen::ShowSplashScreen(true), nullptr);
}

TEST_F(SplashScreenTest, ImageThatDoesNotLoadShowsNothing)
{
    SplashScreen::EnableSplashScreen(true);
    // A resource path that does not exist gives no splash at all rather than an empty one.
    EXPECT_EQ(SplashScreen::ShowSplashScreen(true, nullptr, 3000, QStringLiteral(":/no/such.png")), nullptr);
}

TEST_F(SplashScreenTest, NoticeHasTwoLines)
{
    // Exactly one newline means exactly two lines.
    EXPECT_EQ(SplashScreen::NoticeText().count(QLatin1Char('\n')), 1);
}

TEST(AboutBox, ShowsNameVersionAndLogo)
{
    AboutDialog about;
    // Found by object name, so these strings must match the names the dialog gives its labels.
    const auto* name = about.findChild<QLabel*>(QStringLiteral("productName"));
    const auto* version = about.findChild<QLabel*>(QStringLiteral("versionLabel"));
    const auto* logo = about.findChild<QLabel*>(QStringLiteral("logo"));
    ASSERT_TRUE(name && version && logo);

    EXPECT_EQ(about.windowTitle(), QStringLiteral("About..."));
    EXPECT_EQ(name->text(), QStringLiteral("Pictrove"));
    EXPECT_EQ(version->text(), QStringLiteral("Version 1.0 Build (0.1)"));
    EXPECT_FALSE(logo->pixmap().isNull());
}

TEST(AboutBox, VersionTextUsesTheFourParts)
{
    // The first two numbers form the version and the last two go inside the brackets: { 2, 13, 7,
    // 40 } gives "2.13" and "(7.40)".
    EXPECT_EQ(AboutDialog::VersionText(VersionNumbers { 2, 13, 7, 40 }),
        QStringLiteral("Version 2.13 Build (7.40)"));
}

TEST(ProgramIcon, HasEverySize)
{
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    // Eight sizes are expected, and the largest asked for comes back at 256 by 256.
    EXPECT_EQ(icon.availableSizes().size(), 8);
    EXPECT_EQ(icon.pixmap(QSize(256, 256)).size(), QSize(256, 256));
}

TEST(HelpTopics, EveryTopicExists)
{
    ASSERT_FALSE(HelpFolder().isEmpty());
    for (const QString& topic : HelpTopics()) {
        const QUrl url = HelpTopicUrl(topic);
        ASSERT_FALSE(url.isEmpty()) << topic.toStdString();
        // Each topic must be a local file of more than 500 bytes, so an empty page also fails.
        EXPECT_TRUE(QFileInfo(url.toLocalFile()).size() > 500) << topic.toStdString();
    }
}

TEST(HelpTopics, OptionsPagesInTabOrder)
{
    EXPECT_EQ(OptionsPageHelpTopic(0), QStringLiteral("options-general.htm"));
    EXPECT_EQ(OptionsPageHelpTopic(1), QStringLiteral("options-scanning-processing.htm"));
    EXPECT_EQ(OptionsPageHelpTopic(2), QStringLiteral("options-image-type-filters.htm"));
    EXPECT_EQ(OptionsPageHelpTopic(3), QStringLiteral("options-smart-extraction.htm"));
    EXPECT_EQ(OptionsPageHelpTopic(4), QStringLiteral("options-auto-merge-folders.htm"));
    // Index 5 gives the index topic.
    EXPECT_EQ(OptionsPageHelpTopic(5), kHelpIndexTopic);
}

TEST(HelpTopics, NamesOutsideTheHelpFolderAreRefused)
{
    // A "../" step, an absolute path and a missing file all give an empty URL, while a "#"
    // fragment on a real topic is kept.
    EXPECT_TRUE(HelpTopicUrl(QStringLiteral("../help/index.htm")).isEmpty());
    EXPECT_TRUE(HelpTopicUrl(QStringLiteral("/etc/hostname")).isEmpty());
    EXPECT_TRUE(HelpTopicUrl(QStringLiteral("missing.htm")).isEmpty());
    EXPECT_EQ(HelpTopicUrl(QStringLiteral("index.htm#options")).fragment(), QStringLiteral("options"));
}

TEST(HelpWindow, OpensAtTheNamedTopic)
{
    HelpWindow* window = HelpWindow::ShowHelp(QStringLiteral("options-smart-extraction.htm"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CurrentUrl().fileName(), QStringLiteral("options-smart-extraction.htm"));
    const auto* browser = window->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->document()->toPlainText().contains(QStringLiteral("Extract to Here")));

    // The same window moves to the next topic asked for.
    EXPECT_EQ(HelpWindow::ShowHelp(kHelpIndexTopic), window);
    EXPECT_EQ(window->CurrentUrl().fileName(), QStringLiteral("index.htm"));
    // A missing topic is refused and the window stays where it was.
    EXPECT_FALSE(window->ShowTopic(QStringLiteral("missing.htm")));
    EXPECT_EQ(window->CurrentUrl().fileName(), QStringLiteral("index.htm"));
    window->close();
}

} // namespace

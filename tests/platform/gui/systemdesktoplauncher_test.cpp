// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gui/systemdesktoplauncher.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The real decision with the two outside calls recorded instead of made.
class RecordedSystemLauncher : public SystemDesktopLauncher
{
public:
    // The flag decides what ShowItems answers, standing in for whether a file manager replies.
    explicit RecordedSystemLauncher(bool fileManagerAnswers)
        : m_fileManagerAnswers(fileManagerAnswers)
    {
    }
    // Records the URL instead of opening it and always reports success.
    bool OpenUrl(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QStringList shown;
    QList<QUrl> opened;

protected:
    bool ShowItems(const QString& uri) override
    {
        shown << uri;
        return m_fileManagerAnswers;
    }

private:
    bool m_fileManagerAnswers;
};

TEST(SystemDesktopLauncher, RevealAsksTheFileManagerWithAnEncodedUri)
{
    RecordedSystemLauncher launcher(true);
    // The space, '%' and '#' must be percent-encoded as %20, %25 and %23, or the URI would be
    // misread.
    EXPECT_TRUE(launcher.RevealInFileManager(QStringLiteral("/tmp/Holiday 100%/a#1.zip")));
    EXPECT_EQ(launcher.shown, QStringList { QStringLiteral("file:///tmp/Holiday%20100%25/a%231.zip") });
    EXPECT_TRUE(launcher.opened.isEmpty());
}

// When ShowItems fails, the launcher opens the file's containing folder instead and still reports
// success.
TEST(SystemDesktopLauncher, RevealOpensTheFolderWhenNoFileManagerAnswers)
{
    RecordedSystemLauncher launcher(false);
    EXPECT_TRUE(launcher.RevealInFileManager(QStringLiteral("/tmp/Holiday/a.zip")));
    EXPECT_EQ(launcher.shown.size(), 1);
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_EQ(launcher.opened.front(), QUrl::fromLocalFile(QStringLiteral("/tmp/Holiday")));
}

TEST(SystemDesktopLauncher, OpenWithDefaultOpensTheFileUrl)
{
    RecordedSystemLauncher launcher(true);
    EXPECT_TRUE(launcher.OpenWithDefault(QStringLiteral("/tmp/a b.jpg")));
    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_EQ(launcher.opened.front().toLocalFile(), QStringLiteral("/tmp/a b.jpg"));
    EXPECT_TRUE(launcher.shown.isEmpty());
}

TEST(SystemDesktopLauncher, InstallMakesItCurrent)
{
    InstallSystemDesktopLauncher();
    EXPECT_NE(dynamic_cast<SystemDesktopLauncher*>(&CurrentDesktopLauncher()), nullptr);
    // Resets the current launcher, so later tests see no launcher again.
    SetDesktopLauncher(nullptr);
}

} // namespace

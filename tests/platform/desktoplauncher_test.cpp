// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures/recordinglauncher.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// With no launcher installed, the current launcher refuses every kind of request.
TEST(DesktopLauncher, WithoutALauncherNothingHappens)
{
    EXPECT_FALSE(CurrentDesktopLauncher().OpenWithDefault(QStringLiteral("/tmp/a.jpg")));
    EXPECT_FALSE(CurrentDesktopLauncher().OpenUrl(QUrl(QStringLiteral("http://example.com/"))));
    EXPECT_FALSE(CurrentDesktopLauncher().RevealInFileManager(QStringLiteral("/tmp/a.jpg")));
}

// RecordingLauncher stores each request as "verb argument". The inner scope overrides the outer
// one only while it lasts; leaving it restores the outer launcher, and leaving both returns to no
// launcher, as the last check shows.
TEST(DesktopLauncher, InstalledLauncherGetsRequestsUntilRestored)
{
    RecordingLauncher outer;
    RecordingLauncher inner;
    {
        ScopedDesktopLauncher useOuter(outer);
        {
            ScopedDesktopLauncher useInner(inner);
            CurrentDesktopLauncher().RevealInFileManager(QStringLiteral("/tmp/a.zip"));
        }
        CurrentDesktopLauncher().OpenWithDefault(QStringLiteral("/tmp/b.zip"));
        CurrentDesktopLauncher().OpenUrl(QUrl(QStringLiteral("http://example.com/download")));
    }
    EXPECT_EQ(inner.requests, QStringList { QStringLiteral("reveal /tmp/a.zip") });
    EXPECT_EQ(outer.requests,
        (QStringList {
            QStringLiteral("open /tmp/b.zip"), QStringLiteral("url http://example.com/download") }));
    EXPECT_FALSE(CurrentDesktopLauncher().OpenWithDefault(QStringLiteral("/tmp/c.zip")));
}

} // namespace

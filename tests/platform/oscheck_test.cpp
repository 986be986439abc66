// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/oscheck.h"

#include <gtest/gtest.h>

namespace {

TEST(OSCheck, KernelReleaseFrom44IsSupported)
{
    // Each entry pairs a release string with the expected answer. Minor versions compare as
    // numbers, so 4.10 passes and 4.3.99 fails; text after the numbers is allowed, but a lone
    // major, a trailing dot, a leading dot or an empty string is rejected.
    const std::pair<const char*, bool> cases[] = {
        { "4.4.0", true },
        { "4.4", true },
        { "4.3.99", false },
        { "4.10.0", true },
        { "5.10", true },
        { "6.1.0-13-amd64", true },
        { "10.0.1", true },
        { "3.19.8", false },
        { "2.6.32-754.el6.x86_64", false },
        { "", false },
        { "garbage", false },
        { "4", false },
        { "4.", false },
        { ".4.4", false },
    };
    for (const auto& [release, supported] : cases)
        EXPECT_EQ(IsKernelReleaseSupported(QString::fromLatin1(release)), supported) << release;
}

TEST(OSCheck, RunningKernelIsSupported)
{
    // Depends on the machine that runs the tests.
    EXPECT_TRUE(IsSupportedOS());
}

TEST(OSCheck, MessageNamesTheRequirement)
{
    EXPECT_EQ(kUnsupportedOSMessage,
        QStringLiteral("Pictrove requires Linux 4.4 (or newer) in order to run.\nExiting..."));
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/entryfilters.h"

#include <gtest/gtest.h>

// macOS leaves its metadata in __MACOSX folders and ._ or .DS_Store files; a
// name starting with a dot anywhere in the path is hidden, "." and ".." are
// not (they are unsafe names, refused elsewhere). Empty components count for
// nothing.
TEST(EntryFilters, MacMetadataAndHiddenComponentsByName)
{
    struct Case
    {
        const char* name;
        bool macMetadata;
        bool hidden;
    };
    const Case cases[] = {
        { "__MACOSX/a.jpg", true, false },
        { "a/__macosx/b.jpg", true, false },
        { "__MACOSX", true, false },
        { "a/__MACOSX.jpg", false, false },
        { "x/._a.jpg", true, true },
        { "._a.jpg", true, true },
        { "a//._b", true, true },
        { "a/._b/", true, true },
        { "._dir/a.jpg", false, true },
        { "a/b._c.jpg", false, false },
        { "a/.DS_Store", true, true },
        { ".ds_store", true, true },
        { "a/b.jpg", false, false },
        { "", false, false },
        { "/", false, false },
        { ".a/b.jpg", false, true },
        { "a/.b.jpg", false, true },
        { "./a.jpg", false, false },
        { "../a.jpg", false, false },
        { "a/../b.jpg", false, false },
        { "a/...b.jpg", false, true },
        { "...", false, true },
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(IsMacMetadata(name), c.macMetadata) << c.name;
        EXPECT_EQ(HasHiddenComponent(name), c.hidden) << c.name;
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/paths.h"

#include <gtest/gtest.h>

namespace {

TEST(Paths, SplitsIntoFolderTitleAndExtension)
{
    const QString path = "/home/ann/Sets/Beach.Trip.ZIP";
    EXPECT_EQ(PathExtensionLower(path), ".zip");
    EXPECT_EQ(PathFileTitle(path, false), "Beach.Trip");
    EXPECT_EQ(PathFileTitle(path, true), "Beach.Trip.ZIP");
    // Passing true keeps the trailing slash on the folder, and a path with no drive letter gives
    // an empty drive.
    EXPECT_EQ(PathFolder(path, true), "/home/ann/Sets/");
    EXPECT_EQ(PathDrive(path), "");
    // A dot in a folder name is not an extension.
    EXPECT_EQ(PathExtensionLower("/a.b/readme"), "");
    EXPECT_EQ(PathFileTitle("/a.b/readme", false), "readme");
    // A bare file name has no folder part, so its folder is empty.
    EXPECT_EQ(PathFolder("name.zip", true), "");
}

TEST(Paths, NormalizeFolder)
{
    struct Case
    {
        const char* in;
        bool addSlash;
        bool toLower;
        const char* out;
    } cases[] = {
        { "  /Home/Ann  ", true, false, "/Home/Ann/" },
        { "/Home/Ann/", true, true, "/home/ann/" },
        { "/home/ann//", false, false, "/home/ann/" },
        { "/home/ann ", false, false, "/home/ann" },
    };
    // Each case shows one rule: outer blanks are trimmed, addSlash appends one slash, toLower
    // lower-cases, and a doubled trailing slash shrinks to one even when addSlash is false, while
    // a path without a trailing slash gets none.
    for (const Case& c : cases) {
        QString path = c.in;
        NormalizeFolder(path, c.addSlash, c.toLower);
        EXPECT_EQ(path, c.out) << c.in;
    }
}

TEST(Paths, ExtensionInListIsACaseInsensitiveSubstringTest)
{
    const QString list = ".zip;.rar;";
    struct Case
    {
        const char* name;
        bool expected;
    } cases[] = {
        { "a.zip", true },
        { "a.ZIP", true },
        { "a.rar", true },
        { "x.R", true },
        { "a.z", true },
        { "a.ra", true },
        { "a.jpeg", false },
        { "photo.jpeg", false },
        { "nodot", false },
        // ".ar" is not in the list: the dot is part of the extension.
        { "a.ar", false },
        { "/some.dir/file", false },
    };
    // The extension, dot included and lower-cased, is searched for anywhere in the list text: ".r"
    // and ".z" match as the start of ".rar" and ".zip", ".ar" fails because no item has a dot
    // before "ar", and a name with no extension never matches.
    for (const Case& c : cases)
        EXPECT_EQ(ExtensionInList(c.name, list), c.expected) << c.name;
}

TEST(Paths, ExtensionListedMatchesWholeItemsOnly)
{
    // Items are split on semicolons, and a leading "*" or blank and the letter case are ignored,
    // so ".JPEG" and " .png" still match.
    const QString list = ".jpg;*.JPEG; .png;";
    struct Case
    {
        const char* name;
        bool expected;
    } cases[] = {
        { "a.jpg", true },
        { "A.JPG", true },
        { "b.jpeg", true },
        { "c.png", true },
        { "notes.j", false },
        { "x.jp", false },
        { "dot.", false },
        { "jpg", false },
        { "dir.jpg/file", false },
    };
    // A partial extension such as ".jp", a bare trailing dot, a name without a dot and a dot
    // inside a folder name all fail.
    for (const Case& c : cases)
        EXPECT_EQ(ExtensionListed(c.name, list), c.expected) << c.name;
}

TEST(Paths, JoinPathPutsOneSlashBetween)
{
    // Exactly one slash separates the parts, whether or not the first part already ends in one.
    EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
    EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
    EXPECT_EQ(JoinPath("/", "b"), "/b");
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/textformat.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFormat, FormatByteSize)
{
    struct Case
    {
        quint64 bytes;
        const char* text;
    } cases[] = {
        { 0, "0 bytes" },
        { 1023, "1023 bytes" },
        { 1024, "1.00 KB" },
        { 1340, "1.30 KB" },
        { 23506, "22.9 KB" },
        { 1048575, "1023 KB" },
        { 1048576, "1.00 MB" },
        { 1288490188, "1.19 GB" },
        { quint64(5) * 1024 * 1024 * 1024 * 1024, "5.00 TB" },
        { ~quint64(0), "15.9 EB" },
    };
    // Sizes below 1024 stay in bytes; larger ones are divided by 1024 per unit and cut, not
    // rounded, to three digits: 1340/1024 is 1.3086 and shows "1.30", 1048575 bytes is 1023.999 KB
    // and shows "1023 KB", and the largest quint64 is just under 16 EB and shows "15.9 EB".
    for (const Case& c : cases)
        EXPECT_EQ(FormatByteSize(c.bytes), c.text) << c.bytes;
}

TEST(TextFormat, FormatCount)
{
    struct Case
    {
        qint64 count;
        const char* text;
    } cases[] = { { 0, "0" }, { 999, "999" }, { 1000, "1,000" }, { 1234, "1,234" }, { 1234567, "1,234,567" },
        { -999, "-999" }, { -1234, "-1,234" }, { -123456, "-123,456" }, { 2147483647, "2,147,483,647" } };
    // Commas go every three digits from the right, and the minus sign comes before the digits, so
    // -123456 gives "-123,456" with no leading comma.
    for (const Case& c : cases)
        EXPECT_EQ(FormatCount(c.count), c.text) << c.count;
}

TEST(TextFormat, PluralCountKeepsTheDigitsThePluralRulesRead)
{
    const struct
    {
        qint64 count;
        int plural;
    } cases[] = {
        { 0, 0 },
        { 1, 1 },
        { 21, 21 },
        { 2147483647, 2147483647 },
        { 2147483648LL, 1147483648 },
        { 5000000001LL, 1000000001 },
        { 7000000000LL, 1000000000 },
        { -3, 0 },
    };
    // Counts that fit in an int pass through unchanged; larger ones keep their last nine digits
    // with 1000000000 added, so 2147483648 gives 1147483648 and 7000000000 gives 1000000000, and
    // negative counts give 0.
    for (const auto& c : cases)
        EXPECT_EQ(PluralCount(c.count), c.plural) << c.count;
}

TEST(TextFormat, FormatCountWithNoun)
{
    // Only a count of exactly one keeps the noun singular, so zero is plural; with the padded flag
    // the number is padded to six characters, and a longer number is not cut.
    EXPECT_EQ(FormatCountWithNoun(1, "Photo", false), "1 Photo");
    EXPECT_EQ(FormatCountWithNoun(0, "Photo", false), "0 Photos");
    EXPECT_EQ(FormatCountWithNoun(2500, "Photo", false), "2,500 Photos");
    EXPECT_EQ(FormatCountWithNoun(12, "Folder", true), "    12 Folders");
    EXPECT_EQ(FormatCountWithNoun(1234567, "Photo", true), "1,234,567 Photos");
}

TEST(TextFormat, SplitToUniqueList)
{
    QStringList list;
    // Tokens longer than one character are lower-cased; a single character keeps
    // its case; a name typed twice in another case is kept once.
    EXPECT_EQ(SplitToUniqueList(" Photos, IMAGES,,photos , X, x ,x,  ", list, ","), 3);
    // Blanks around tokens and empty tokens are dropped, and the return value is the number of
    // entries stored.
    EXPECT_EQ(list, (QStringList { "images", "photos", "X" }));

    EXPECT_EQ(SplitToUniqueList("b10;b2;a", list, ";"), 3);
    // Each call replaces the list, and entries are ordered with digits compared by value, so b2
    // comes before b10.
    EXPECT_EQ(list, (QStringList { "a", "b2", "b10" }));
    EXPECT_EQ(SplitToUniqueList("", list, ","), 0);
    EXPECT_TRUE(list.isEmpty());
}

TEST(TextFormat, ConvertNameCase)
{
    struct Case
    {
        const char* in;
        int mode;
        const char* out;
    } cases[] = {
        { "my_vacation photos [2019] (final)", kNameTitleCase, "My Vacation Photos 2019 Final" },
        { "my_vacation photos [2019] (final)", kNameUpperCase, "MY VACATION PHOTOS 2019 FINAL" },
        { "my_vacation photos [2019] (final)", kNameLowerCase, "my vacation photos 2019 final" },
        { "ABC def", kNameTitleCase, "ABC Def" },
        { "a'bcd", kNameTitleCase, "A'bcd" },
        { "o'brien d'angelo", kNameTitleCase, "O'Brien D'Angelo" },
        { "mcdonald farm", kNameTitleCase, "McDonald Farm" },
        { "USA trip", kNameTitleCase, "USA Trip" },
        { "anne-marie", kNameTitleCase, "Anne-Marie" },
        { "--a--b-", kNameTitleCase, "A-B" },
        { "__my__photos_", kNameTitleCase, "My Photos" },
        { "tom&jerry", kNameTitleCase, "Tom & Jerry" },
        { "  lots   of    blanks  ", kNameTitleCase, "Lots Of Blanks" },
        { "50% off!", kNameTitleCase, "50 Off" },
        { "ßig", kNameTitleCase, "SSig" },
        { "émile-zola", kNameTitleCase, "Émile-Zola" },
        { "2019_Été", kNameTitleCase, "2019 Été" },
    };
    // Brackets, parentheses and other punctuation are removed, underscores become blanks, runs of
    // blanks or hyphens shrink to one and are trimmed at the ends, and "&" gets a blank on each
    // side. Words already in capitals stay so, and title case also capitalizes after "O'", "D'",
    // "Mc" and hyphens, but "a'bcd" stays lower-case after its apostrophe. "ß" becomes "SS" when
    // capitalized, and accented letters change case like any other.
    for (const Case& c : cases)
        EXPECT_EQ(ConvertNameCase(c.in, c.mode), c.out) << c.in << " mode " << c.mode;
}

} // namespace

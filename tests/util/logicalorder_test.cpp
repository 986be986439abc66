// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/logicalorder.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One table row: two strings and the expected sign of CompareLogical(a, b), which is -1, 0 or 1.
struct OrderCase
{
    const char* a;
    const char* b;
    int expected;
};

// Lets googletest print a row as its two strings when a parameterised case fails.
void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << '"' << c.a << "\" vs \"" << c.b << '"';
}

class CompareLogicalTest : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(CompareLogicalTest, OrdersAsExpectedBothWays)
{
    const OrderCase& c = GetParam();
    const QString a = QString::fromUtf8(c.a);
    const QString b = QString::fromUtf8(c.b);
    EXPECT_EQ(CompareLogical(a, b), c.expected) << c.a << " vs " << c.b;
    // Swapping the arguments must flip the sign, so each row checks both directions and 0 must
    // stay 0.
    EXPECT_EQ(CompareLogical(b, a), -c.expected) << c.b << " vs " << c.a;
}

// For example "Set 100" against "set 20" gives 1, since case is ignored at first and 100 is
// greater than 20; "a007" against "a8" gives -1 because 7 is less than 8; rows that tie, such as
// "a01" and "a1", are then ordered exactly; twenty-digit numbers still compare by value.
INSTANTIATE_TEST_SUITE_P(Table, CompareLogicalTest,
    ::testing::Values(OrderCase { "a2", "a10", -1 }, OrderCase { "file9.zip", "file10.zip", -1 },
        OrderCase { "Set 100", "set 20", 1 }, OrderCase { "abc", "ABD", -1 }, OrderCase { "a", "ab", -1 },
        OrderCase { "", "a", -1 }, OrderCase { "x", "x", 0 }, OrderCase { "x1y2", "x1y10", -1 },
        OrderCase { "a007", "a8", -1 },
        // Ties under the logical rules are broken exactly.
        OrderCase { "Photo.zip", "photo.zip", -1 }, OrderCase { "a01", "a1", -1 },
        OrderCase { "99999999999999999999", "100000000000000000000", -1 }, OrderCase { "Été", "été", -1 },
        // Paths sharing a long start, ending in or after a number.
        OrderCase { "/p/d 12/photo 12.zip", "/p/d 12/photo 102.zip", -1 },
        OrderCase { "/p/d 1/x.zip", "/p/d 10/x.zip", -1 }, OrderCase { "/p/007a", "/p/0070", -1 },
        OrderCase { "/p/a10", "/p/a1", 1 }, OrderCase { "/p/a001b", "/p/a01c", -1 },
        OrderCase { "/p/d1/x", "/p/d1/x", 0 }, OrderCase { "/p/D1/x", "/p/d1/x", -1 }));

TEST(LogicalOrder, InsertSortedUniqueKeepsOrderAndRefusesExactDuplicates)
{
    QStringList list;
    for (const char* name : { "b10", "b2", "A1", "b2", "a1", "B2" })
        InsertSortedUnique(list, QString::fromLatin1(name));
    // The second "b2" is refused as an exact duplicate, while names that differ only in case are
    // both kept, the uppercase one first.
    EXPECT_EQ(list, (QStringList { "A1", "a1", "B2", "b2", "b10" }));
    // FindSorted gives the index of an exact match, here 3 after A1, a1 and B2, or -1 when there
    // is none.
    EXPECT_EQ(FindSorted(list, "b2"), 3);
    EXPECT_EQ(FindSorted(list, "b3"), -1);
}

} // namespace

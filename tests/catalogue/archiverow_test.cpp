// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/archiverow.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Sets the process's time zone for one test and restores it after.
class TimeZoneScope
{
public:
    explicit TimeZoneScope(const char* zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneScope()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST(ListDateTimeTest, TwelveHourClockInUtc)
{
    const TimeZoneScope zone("UTC");
    const struct
    {
        qint64 seconds;
        const char* text;
    } cases[] = {
        { 0, "01-01-1970  12:00:00 AM" },
        { 946684799, "12-31-1999  11:59:59 PM" },
        { 946728000, "01-01-2000  12:00:00 PM" },
        { 946731599, "01-01-2000  12:59:59 PM" },
        { 946731600, "01-01-2000  01:00:00 PM" },
        { 951825600, "02-29-2000  12:00:00 PM" },
        { -1, "12-31-1969  11:59:59 PM" },
        { 4102444800, "01-01-2100  12:00:00 AM" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatListDateTime(c.seconds).toStdString(), c.text) << c.seconds;
}

// The texts are the ones Qt's own formatting gives, in zones with summer
// time and around its changes, and for years that are not four digits.
TEST(ListDateTimeTest, SameAsQtFormatting)
{
    const qint64 times[] = { 0, 1, 43199, 43200, 1711846799, 1711846800, 1711850400, 1729990799, 1729990800,
        1729994400, 1750000000, 253402300799, 253402300800, -62135596800, -62135596801, -30610224000,
        -2208988800 };
    for (const char* name : { "UTC", "Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata" }) {
        const TimeZoneScope zone(name);
        for (const qint64 seconds : times) {
            const QString qt = QLocale::c().toString(
                QDateTime::fromSecsSinceEpoch(seconds), QStringLiteral("MM-dd-yyyy  hh:mm:ss AP"));
            EXPECT_EQ(FormatListDateTime(seconds), qt) << name << " " << seconds;
        }
    }
}

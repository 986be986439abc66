// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktopnotification.h"
#include "platform/launcherentry.h"
#include "platform/sessionbus.h"

#include "privatesessionbus.h"

#include <QDBusArgument>
#include <QTemporaryDir>

#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Takes the session bus away for the test's lifetime.
class NoSessionBus
{
public:
    // Saves both variables before changing them. The bus address is removed, and the runtime
    // folder points at a fresh empty folder, so no bus socket can be found there.
    NoSessionBus()
    {
        Save("DBUS_SESSION_BUS_ADDRESS");
        Save("XDG_RUNTIME_DIR");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", m_emptyDir.path().toUtf8());
    }
    ~NoSessionBus()
    {
        // A variable that was set gets its old value back; one that was unset is unset again.
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

private:
    void Save(const char* name)
    {
        // Keeps "unset" apart from "set to empty": only the former is stored as nullopt.
        m_saved.emplace_back(
            name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }

    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
    // The empty folder lives as long as the object, and so stays in place until the variables have
    // been restored.
    QTemporaryDir m_emptyDir;
};

TEST(DesktopBus, WithoutASessionBusNothingIsSent)
{
    NoSessionBus noBus;
    EXPECT_FALSE(SessionBusIfAny().has_value());
    EXPECT_FALSE(SendDesktopNotification(QStringLiteral("Photo Archives Found: 3"), QString()));
    EXPECT_FALSE(SendLauncherProgress(0.5, true));
}

TEST(DesktopBus, ABusThatCannotBeReachedSendsNothing)
{
    // A named connection to a socket path that does not exist, passed to the explicit-connection
    // overloads so they are tested without the session lookup.
    const QDBusConnection broken = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/pictrove-bus"), QStringLiteral("broken"));
    EXPECT_FALSE(SendDesktopNotification(broken, QStringLiteral("summary"), QStringLiteral("body")));
    EXPECT_FALSE(SendLauncherProgress(broken, 1.0, false));
    // Removes the named connection so a later test can reuse the name "broken".
    QDBusConnection::disconnectFromBus(QStringLiteral("broken"));
}

TEST(DesktopBus, NotificationReachesTheNotificationService)
{
    PrivateSessionBus bus;
    if (!bus.IsRunning())
        GTEST_SKIP() << "dbus-daemon is not installed";
    // The service connection owns the notification service name and the recorder's object path,
    // and the client connection sends. Both are on the private daemon.
    QDBusConnection service = bus.Service();
    // The recorder answers every call with a uint, so the sender's call gets a reply.
    MessageRecorder server;
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
    ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &server));

    ASSERT_TRUE(SendDesktopNotification(bus.Client(), QStringLiteral("Processed 4 Archives in 0:00:12"),
        QStringLiteral("All photos were checked.")));

    ASSERT_TRUE(server.WaitForMessage());
    const QDBusMessage& call = server.messages.first();
    EXPECT_EQ(call.interface(), QStringLiteral("org.freedesktop.Notifications"));
    EXPECT_EQ(call.member(), QStringLiteral("Notify"));
    // Eight arguments: application name, replaced id, icon, summary, body, actions, hints and
    // timeout. Only the text arguments are checked below.
    EXPECT_EQ(call.signature(), QStringLiteral("susssasa{sv}i"));
    const QList<QVariant> args = call.arguments();
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args[0].toString(), QStringLiteral("Pictrove"));
    EXPECT_EQ(args[2].toString(), QStringLiteral("pictrove"));
    EXPECT_EQ(args[3].toString(), QStringLiteral("Processed 4 Archives in 0:00:12"));
    EXPECT_EQ(args[4].toString(), QStringLiteral("All photos were checked."));
}

TEST(DesktopBus, LauncherProgressNamesTheDesktopEntry)
{
    PrivateSessionBus bus;
    if (!bus.IsRunning())
        GTEST_SKIP() << "dbus-daemon is not installed";
    QDBusConnection service = bus.Service();
    MessageRecorder listener;
    // Empty service and path match the Update signal from any sender and object.
    ASSERT_TRUE(service.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
        QStringLiteral("Update"), &listener, SLOT(Record(QDBusMessage))));

    // 1.7 is out of range, and the check below expects it to arrive as 1.0.
    ASSERT_TRUE(SendLauncherProgress(bus.Client(), 1.7, true));

    ASSERT_TRUE(listener.WaitForMessage());
    const QList<QVariant> args = listener.messages.first().arguments();
    ASSERT_EQ(args.size(), 2);
    EXPECT_EQ(args[0].toString(), QStringLiteral("application://pictrove.desktop"));
    QVariantMap properties;
    // The a{sv} argument arrives as a QDBusArgument and must be demarshalled into a map.
    args[1].value<QDBusArgument>() >> properties;
    EXPECT_EQ(properties.value(QStringLiteral("progress")).toDouble(), 1.0);
    EXPECT_EQ(properties.value(QStringLiteral("progress-visible")).toBool(), true);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>

// A bus daemon of the test's own, so the tests see exactly what is sent and
// never reach the user's desktop.
class PrivateSessionBus
{
public:
    PrivateSessionBus()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return;
        m_daemon.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
        if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(20000))
            return;
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateSessionBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("test-service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("test-client"));
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    bool IsRunning() const { return !m_address.isEmpty(); }
    QDBusConnection Service() const
    {
        return QDBusConnection::connectToBus(m_address, QStringLiteral("test-service"));
    }
    QDBusConnection Client() const
    {
        return QDBusConnection::connectToBus(m_address, QStringLiteral("test-client"));
    }

private:
    QProcess m_daemon;
    QString m_address;
};

// Records the messages it is sent: the method calls to the object path it is
// registered at, and the signals it is connected to.
class MessageRecorder : public QDBusVirtualObject
{
    Q_OBJECT
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        messages.append(message);
        connection.send(message.createReply(QVariant::fromValue(uint(1))));
        return true;
    }

    // Processes events until a message came; false if none came within the
    // bound (which only keeps a broken test from hanging).
    bool WaitForMessage()
    {
        QElapsedTimer bound;
        bound.start();
        while (messages.isEmpty() && bound.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        return !messages.isEmpty();
    }

    QList<QDBusMessage> messages;

public slots:
    void Record(const QDBusMessage& message) { messages.append(message); }
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

// The name under which the program claims its one running copy per user.
inline const QString kPictroveInstanceName = QStringLiteral("{11BB02E2-7481-46CB-9507-665D713F7A7E}");

// The longest command line a later start hands over; a longer one arrives empty.
inline constexpr int kMaxHandOverLength = 255;

// The folder of the instance's lock file and socket: $XDG_RUNTIME_DIR when it
// is a folder of the user's own that no one else may enter, else the folder
// "pictrove-<uid>" (mode 0700, made when missing) under the temp folder. Empty
// when neither is such a folder: the program then runs without the rule
// rather than use a folder another user could tamper with.
QString SingleInstanceFolder();

// An argument as it stands in a command-line text: quoted (with its quotes
// escaped) when it is empty or holds a blank, a tab or a quote.
QString QuoteArgument(const QString& argument);

// The command line of this process as one text: the program and its
// arguments, each quoted when it holds a blank or a quote.
QString ProcessCommandLine();

// The command line carried from a later start to the running copy.
class CSingleInstanceData
{
public:
    // Keeps text when it is at most kMaxHandOverLength characters long; a
    // longer text is not taken and the data keeps what it held.
    void SetCommandLine(const QString& text);
    QString GetCommandLine() const;
    void Clear();

private:
    mutable QMutex m_mutex;
    QString m_commandLine;
};

class CSingleInstance;

// The lock, the listener and the hand-over behind CSingleInstance.
class CSingleInstanceImpl
{
public:
    explicit CSingleInstanceImpl(CSingleInstance& owner);
    ~CSingleInstanceImpl();
    CSingleInstanceImpl(const CSingleInstanceImpl&) = delete;
    CSingleInstanceImpl& operator=(const CSingleInstanceImpl&) = delete;

    bool Create(const QString& name, const QString& commandLine, const QString& folder);
    // Stops the listener and waits for it, including a WakeUp in progress.
    void StopListening();
    bool IsListening() const;
    // The socket a later start connects to; empty unless listening.
    QString SocketPath() const { return m_socketPath; }

private:
    class Listener;

    CSingleInstance& m_owner;
    CSingleInstanceData m_data;
    int m_lockFd = -1;
    QString m_socketPath;
    std::unique_ptr<Listener> m_listener;
};

// Makes its owner the only running copy under a name. The first copy holds a
// lock on a file for as long as its process lives (the system drops the lock
// when the process dies, so a crashed copy never blocks the next start) and
// listens on a local socket that only the same user can reach; a later start
// hands its command line to it and ends.
class CSingleInstance
{
public:
    CSingleInstance();
    virtual ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // True: this is the first copy and its listener runs. False: another copy
    // holds the name, this start's command line has been handed to it, and
    // the caller must end.
    bool Create(const QString& name);
    bool Create(const QString& name, const QString& commandLine, const QString& folder);

    // Called on the listener thread whenever a later start hands over. The
    // base implementation calls the wake-up handler on its context object's
    // thread, queued, so the listener never waits for the window.
    virtual void WakeUp(const QString& commandLine);

    // The handler the base WakeUp queues to, on context's thread. Clear it
    // (null context) or stop listening before context is destroyed.
    void SetWakeUpHandler(QObject* context, std::function<void(const QString&)> handler);

    // Ends the listener; waits while it finishes a WakeUp call. A class that
    // overrides WakeUp calls this in its destructor.
    void StopListening();

    CSingleInstanceImpl& Impl() { return *m_impl; }

private:
    std::unique_ptr<CSingleInstanceImpl> m_impl;
    QMutex m_handlerMutex;
    QPointer<QObject> m_handlerContext;
    std::function<void(const QString&)> m_handler;
};

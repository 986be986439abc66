// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/singleinstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutexLocker>
#include <QSemaphore>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A later start that finds the lock held but no socket yet (the holder is
// still starting, or has just died) tries again this many times.
const int kHandOverAttempts = 50;
const int kHandOverRetryMs = 100;
const int kSocketWaitMs = 1000;
// The hand-over text in UTF-8 is never longer than this; a longer message is
// not a hand-over of ours and arrives as the empty text.
const int kMaxHandOverBytes = 1024;

bool IsPrivateFolder(const QString& path)
{
    struct stat info;
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

bool SendHandOver(const QString& socketPath, const QString& text)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kSocketWaitMs))
        return false;
    socket.write(text.toUtf8());
    socket.flush();
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kSocketWaitMs)) { }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kSocketWaitMs);
    return true;
}

} // namespace

QString SingleInstanceFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && runtime.startsWith(QLatin1Char('/')) && IsPrivateFolder(runtime))
        return QDir::cleanPath(runtime);
    const QString own = QDir::tempPath() + QStringLiteral("/pictrove-") + QString::number(getuid());
    // An existing folder is used only when it is ours and closed to others:
    // mkdir does not change one that someone else made.
    mkdir(QFile::encodeName(own).constData(), 0700);
    return IsPrivateFolder(own) ? own : QString();
}

QString QuoteArgument(const QString& argument)
{
    if (!argument.isEmpty() && !argument.contains(QLatin1Char(' ')) && !argument.contains(QLatin1Char('\t'))
        && !argument.contains(QLatin1Char('"')))
        return argument;
    QString quoted = argument;
    quoted.replace(QLatin1String("\""), QLatin1String("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString ProcessCommandLine()
{
    QStringList parts;
    const QStringList arguments = QCoreApplication::arguments();
    for (const QString& argument : arguments)
        parts << QuoteArgument(argument);
    return parts.join(QLatin1Char(' '));
}

void SingleInstanceData::SetCommandLine(const QString& text)
{
    if (text.size() > kMaxHandOverLength)
        return;
    QMutexLocker lock(&m_mutex);
    m_commandLine = text;
}

QString SingleInstanceData::GetCommandLine() const
{
    QMutexLocker lock(&m_mutex);
    return m_commandLine;
}

void SingleInstanceData::Clear()
{
    QMutexLocker lock(&m_mutex);
    m_commandLine.clear();
}

// Runs the local server on a thread of its own, so hand-overs are taken while
// the window's thread is busy, and calls WakeUp there.
class SingleInstanceImpl::Listener : public QThread
{
    Q_OBJECT

public:
    Listener(SingleInstanceImpl& impl, const QString& socketPath)
        : m_impl(impl)
        , m_socketPath(socketPath)
    {
    }

    // Starts the thread and waits until the server listens or has failed to.
    bool StartListening()
    {
        start();
        m_ready.acquire();
        return m_listening;
    }

protected:
    void run() override
    {
        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        // The lock is ours, so a socket file left here belongs to a copy that died.
        QLocalServer::removeServer(m_socketPath);
        m_listening = server.listen(m_socketPath);
        m_ready.release();
        if (!m_listening)
            return;
        QObject::connect(&server, &QLocalServer::newConnection, &server, [this, &server] {
            while (QLocalSocket* socket = server.nextPendingConnection())
                Accept(socket);
        });
        exec();
        server.close();
    }

private:
    void Accept(QLocalSocket* socket)
    {
        auto received = std::make_shared<QByteArray>();
        auto oversize = std::make_shared<bool>(false);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, received, oversize] {
            const QByteArray chunk = socket->readAll();
            if (*oversize || received->size() + chunk.size() > kMaxHandOverBytes) {
                *oversize = true;
                received->clear();
                return;
            }
            received->append(chunk);
        });
        QObject::connect(socket, &QLocalSocket::disconnected, socket, [this, socket, received, oversize] {
            received->append(socket->readAll());
            if (received->size() > kMaxHandOverBytes)
                *oversize = true;
            SingleInstanceData& data = m_impl.m_data;
            data.Clear();
            if (!*oversize)
                data.SetCommandLine(QString::fromUtf8(*received));
            socket->deleteLater();
            m_impl.m_owner.WakeUp(data.GetCommandLine());
        });
    }

    SingleInstanceImpl& m_impl;
    QString m_socketPath;
    QSemaphore m_ready;
    bool m_listening = false;
};

SingleInstanceImpl::SingleInstanceImpl(SingleInstance& owner)
    : m_owner(owner)
{
}

SingleInstanceImpl::~SingleInstanceImpl()
{
    StopListening();
    if (m_lockFd >= 0)
        close(m_lockFd);
}

bool SingleInstanceImpl::Create(const QString& name, const QString& commandLine, const QString& folder)
{
    m_data.Clear();
    if (folder.isEmpty())
        return true;
    const QString base = folder + QLatin1Char('/') + name;
    const QString lockPath = base + QStringLiteral(".lock");
    const QString socketPath = base + QStringLiteral(".socket");
    // Every copy starts with empty data; a text that is too long is not taken.
    m_data.SetCommandLine(commandLine);
    const QString handOver = m_data.GetCommandLine();

    for (int attempt = 0; attempt < kHandOverAttempts; ++attempt) {
        const int fd
            = open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return true; // no lock can be taken here: run, without the rule
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_lockFd = fd;
            m_data.Clear();
            m_listener = std::make_unique<Listener>(*this, socketPath);
            if (m_listener->StartListening())
                m_socketPath = socketPath;
            else
                m_listener.reset();
            return true;
        }
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        if (!held)
            return true;
        if (SendHandOver(socketPath, handOver))
            return false;
        QThread::msleep(kHandOverRetryMs);
    }
    // The holder lives but never listened: this start still ends.
    return false;
}

void SingleInstanceImpl::StopListening()
{
    if (!m_listener)
        return;
    // quit() is kept by the thread's event loop even while it is inside a
    // WakeUp call, so the wait ends once that call returns.
    m_listener->quit();
    m_listener->wait();
    m_listener.reset();
    m_socketPath.clear();
}

bool SingleInstanceImpl::IsListening() const
{
    return m_listener != nullptr;
}

SingleInstance::SingleInstance()
    : m_impl(std::make_unique<SingleInstanceImpl>(*this))
{
}

SingleInstance::~SingleInstance()
{
    StopListening();
}

bool SingleInstance::Create(const QString& name)
{
    return Create(name, ProcessCommandLine(), SingleInstanceFolder());
}

bool SingleInstance::Create(const QString& name, const QString& commandLine, const QString& folder)
{
    return m_impl->Create(name, commandLine, folder);
}

void SingleInstance::WakeUp(const QString& commandLine)
{
    QMutexLocker lock(&m_handlerMutex);
    if (!m_handlerContext || !m_handler)
        return;
    auto handler = m_handler;
    QMetaObject::invokeMethod(
        m_handlerContext.data(), [handler, commandLine] { handler(commandLine); }, Qt::QueuedConnection);
}

void SingleInstance::SetWakeUpHandler(QObject* context, std::function<void(const QString&)> handler)
{
    QMutexLocker lock(&m_handlerMutex);
    m_handlerContext = context;
    m_handler = std::move(handler);
}

void SingleInstance::StopListening()
{
    m_impl->StopListening();
}

#include "singleinstance.moc"

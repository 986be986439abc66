// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/singleinstance.h"

#include "fixtures/testenvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include <sys/stat.h>

namespace {

// When this variable is set, the test program runs as a child start of the program instead of as
// the test suite.
const char kChildModeVariable[] = "PICTROVE_SI_CHILD";
// The child prints this marker before its answer so the parent can find it among Google Test's own
// output.
const char kResultMarker[] = "SI-RESULT:";
const int kBoundMs = 20000; // only a guard against a hang, never a measure

// Every copy uses this name; each test passes its own temporary folder, so socket paths of
// different tests differ.
QString TestName()
{
    return QStringLiteral("pictrove-test-instance");
}

// Records what reaches the running copy, on the listener thread.
class RecordingInstance : public SingleInstance
{
public:
    // Stops the listener here, while this class's members still exist, because WakeUp runs on the
    // listener thread and uses them.
    ~RecordingInstance() override { StopListening(); }
    // Records under the mutex first and releases the semaphore after, so Next finds the text once
    // it gets the permit.
    void WakeUp(const QString& commandLine) override
    {
        {
            QMutexLocker lock(&mutex);
            received << commandLine;
        }
        woken.release();
    }
    // Waits at most kBoundMs for one wake-up and then takes the oldest text; on timeout it returns
    // a marker text so the comparison fails readably.
    QString Next()
    {
        if (!woken.tryAcquire(1, kBoundMs))
            return QStringLiteral("<no wake-up>");
        QMutexLocker lock(&mutex);
        return received.takeFirst();
    }
    QMutex mutex;
    QStringList received;
    QSemaphore woken;
};

// Another start of the program, played by this test program in child mode.
class ChildStart
{
public:
    // Starts this same test program again, filtered to the child test, and passes mode, folder and
    // command line through the environment.
    ChildStart(const QString& mode, const QString& folder, const QString& commandLine)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildModeVariable), mode);
        environment.insert(QStringLiteral("PICTROVE_SI_FOLDER"), folder);
        environment.insert(QStringLiteral("PICTROVE_SI_COMMAND"), commandLine);
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QCoreApplication::applicationFilePath());
        m_process.setArguments({ QStringLiteral("--gtest_filter=SingleInstanceChild.Run") });
        m_process.start();
    }
    // Kills a child still running when the test ends, so a failed check leaves no holder behind.
    ~ChildStart()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kBoundMs);
        }
    }
    // "first" or "second", as the child's Create answered.
    QString Result()
    {
        // Reads until the marker has arrived or no output comes within kBoundMs; the read after
        // the loop picks up what came with the last wait.
        while (!m_output.contains(kResultMarker) && m_process.waitForReadyRead(kBoundMs))
            m_output += m_process.readAllStandardOutput();
        m_output += m_process.readAllStandardOutput();
        const int at = m_output.indexOf(kResultMarker);
        if (at < 0)
            return QStringLiteral("<no answer>");
        const int end = m_output.indexOf('\n', at);
        return QString::fromUtf8(
            m_output.mid(at + int(strlen(kResultMarker)), end - at - int(strlen(kResultMarker))))
            .trimmed();
    }
    // True only when the child exits within the bound and with exit code 0.
    bool Finished() { return m_process.waitForFinished(kBoundMs) && m_process.exitCode() == 0; }
    void Crash()
    {
        m_process.kill(); // SIGKILL: nothing of the child's shutdown runs
        m_process.waitForFinished(kBoundMs);
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

// The child's side: one start of the program. "hold" keeps the copy running
// until the parent ends it.
TEST(SingleInstanceChild, Run)
{
    const QString mode = qEnvironmentVariable(kChildModeVariable);
    // In a normal run the variable is unset, so this test shows as skipped.
    if (mode.isEmpty())
        GTEST_SKIP() << "runs only as a child of the hand-over tests";
    SingleInstance instance;
    // Create answers true for the copy that takes the name and false for one that hands its
    // command line over.
    const bool first = instance.Create(
        TestName(), qEnvironmentVariable("PICTROVE_SI_COMMAND"), qEnvironmentVariable("PICTROVE_SI_FOLDER"));
    std::printf("%s %s\n", kResultMarker, first ? "first" : "second");
    std::fflush(stdout);
    // A holding first copy blocks reading stdin until EOF, so it keeps the name until the parent
    // kills it.
    if (first && mode == QLatin1String("hold")) {
        while (std::getchar() != EOF) { }
    }
}

TEST(SingleInstance, LaterStartHandsItsCommandLineToTheRunningCopy)
{
    QTemporaryDir folder;
    RecordingInstance running;
    ASSERT_TRUE(running.Create(TestName(), QStringLiteral("pictrove"), folder.path()));
    ASSERT_TRUE(running.Impl().IsListening());

    // "pictrove " has 9 characters, so exact255 is exactly kMaxHandOverLength long; one extra 'y'
    // makes it too long, and the running copy then receives an empty text.
    const QString exact255 = QStringLiteral("pictrove ") + QString(kMaxHandOverLength - 9, QLatin1Char('x'));
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("pictrove \"/home/u/Holiday 100%\""),
            QStringLiteral("pictrove \"/home/u/Holiday 100%\"") },
        { QStringLiteral("pictrove /photos/Zoë & Jürgen"), QStringLiteral("pictrove /photos/Zoë & Jürgen") },
        { exact255, exact255 },
        { exact255 + QLatin1Char('y'), QString() },
        { QString(), QString() },
    };
    // Each case starts a fresh child, which must answer "second", exit cleanly and deliver exactly
    // one wake-up.
    for (const auto& [sent, arrives] : cases) {
        ChildStart child(QStringLiteral("start"), folder.path(), sent);
        EXPECT_EQ(child.Result(), QStringLiteral("second")) << sent.size();
        EXPECT_TRUE(child.Finished());
        EXPECT_EQ(running.Next(), arrives) << sent.size();
    }
}

// A child holds the name, so a Create in this process is refused; after SIGKILL the socket file
// stays, yet the next Create must still take the name and listen.
TEST(SingleInstance, CopyKilledWhileHoldingTheNameDoesNotBlockTheNextStart)
{
    QTemporaryDir folder;
    ChildStart holder(QStringLiteral("hold"), folder.path(), QStringLiteral("pictrove"));
    ASSERT_EQ(holder.Result(), QStringLiteral("first"));
    {
        SingleInstance later;
        EXPECT_FALSE(later.Create(TestName(), QStringLiteral("pictrove"), folder.path()));
    }
    holder.Crash();
    // Socket path built as folder + "/" + name + ".socket".
    const QString socketPath = folder.path() + QLatin1Char('/') + TestName() + QStringLiteral(".socket");
    EXPECT_TRUE(QFileInfo::exists(socketPath)) << "the killed copy left its socket behind";

    RecordingInstance next;
    ASSERT_TRUE(next.Create(TestName(), QStringLiteral("pictrove"), folder.path()));
    ASSERT_TRUE(next.Impl().IsListening());
    ChildStart after(QStringLiteral("start"), folder.path(), QStringLiteral("pictrove /again"));
    EXPECT_EQ(after.Result(), QStringLiteral("second"));
    EXPECT_EQ(next.Next(), QStringLiteral("pictrove /again"));
}

TEST(SingleInstance, SocketIsReachableByItsOwnerOnly)
{
    QTemporaryDir folder;
    SingleInstance running;
    ASSERT_TRUE(running.Create(TestName(), QString(), folder.path()));
    struct stat info;
    // Masking the mode with 077 keeps only the group and other bits, which must all be clear.
    ASSERT_EQ(stat(QFile::encodeName(running.Impl().SocketPath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
}

// Closing the window while the listener is inside WakeUp waits for that call
// and then ends; the stop is not lost.
TEST(SingleInstance, StopWhileInsideWakeUpWaitsForItAndEnds)
{
    // WakeUp signals that it has started, then blocks until the test releases proceed.
    class SlowInstance : public SingleInstance
    {
    public:
        ~SlowInstance() override { StopListening(); }
        void WakeUp(const QString&) override
        {
            entered.release();
            proceed.acquire();
            finished = true;
        }
        QSemaphore entered;
        QSemaphore proceed;
        std::atomic<bool> finished { false };
    };
    QTemporaryDir folder;
    SlowInstance running;
    ASSERT_TRUE(running.Create(TestName(), QString(), folder.path()));
    SingleInstance later;
    // This hand-over makes running's listener enter WakeUp.
    ASSERT_FALSE(later.Create(TestName(), QStringLiteral("pictrove"), folder.path()));
    // From here the listener is known to be blocked inside WakeUp.
    ASSERT_TRUE(running.entered.tryAcquire(1, kBoundMs));

    // StopListening runs on another thread while WakeUp is blocked; finished being true after join
    // shows the stop waited for WakeUp to return.
    std::thread stopper([&running] { running.StopListening(); });
    running.proceed.release();
    stopper.join();
    EXPECT_TRUE(running.finished);
    EXPECT_FALSE(running.Impl().IsListening());
}

// Base WakeUp must queue the handler to the context object's thread rather than call it on the
// listener thread.
TEST(SingleInstance, BaseWakeUpQueuesTheHandlerToTheContextThread)
{
    QTemporaryDir folder;
    SingleInstance running;
    ASSERT_TRUE(running.Create(TestName(), QString(), folder.path()));
    QObject context;
    QStringList received;
    bool onContextThread = false;
    running.SetWakeUpHandler(&context, [&](const QString& text) {
        received << text;
        onContextThread = QThread::currentThread() == context.thread();
    });
    SingleInstance later;
    ASSERT_FALSE(later.Create(TestName(), QStringLiteral("pictrove /x"), folder.path()));
    const QDeadlineTimer guard(kBoundMs);
    // The queued call runs only when this thread processes events, so the loop pumps them until
    // the text arrives or the guard expires.
    while (received.isEmpty() && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(received, QStringList { QStringLiteral("pictrove /x") });
    EXPECT_TRUE(onContextThread);
    // context and received are declared after running and so are destroyed before it; clearing the
    // handler keeps the listener from calling into them.
    running.SetWakeUpHandler(nullptr, {});
}

TEST(SingleInstanceData, KeepsAtMost255Characters)
{
    SingleInstanceData data;
    // A text of exactly kMaxHandOverLength characters is the longest that is kept.
    const QString fits(kMaxHandOverLength, QLatin1Char('a'));
    data.SetCommandLine(fits);
    EXPECT_EQ(data.GetCommandLine(), fits);
    data.SetCommandLine(QString(kMaxHandOverLength + 1, QLatin1Char('b')));
    EXPECT_EQ(data.GetCommandLine(), fits) << "a text that is too long leaves the data as it was";
    data.Clear();
    EXPECT_EQ(data.GetCommandLine(), QString());
}

TEST(SingleInstanceFolder, RuntimeFolderOpenToOthersIsNotUsed)
{
    // A runtime folder open to others (0755) must be refused with a private fallback under the
    // temp folder; once set to 0700 it is used as is. The saved value is put back before the
    // checks below.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir open;
    ASSERT_EQ(chmod(QFile::encodeName(open.path()).constData(), 0755), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open.path()));
    const QString fallback = SingleInstanceFolder();
    ASSERT_EQ(chmod(QFile::encodeName(open.path()).constData(), 0700), 0);
    const QString runtime = SingleInstanceFolder();
    qputenv("XDG_RUNTIME_DIR", saved);

    EXPECT_NE(fallback, open.path());
    EXPECT_TRUE(fallback.startsWith(QDir::tempPath() + QStringLiteral("/pictrove-")));
    struct stat info;
    ASSERT_EQ(stat(QFile::encodeName(fallback).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
    EXPECT_EQ(runtime, open.path());
}

} // namespace

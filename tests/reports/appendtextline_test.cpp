// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/textfile.h"

#include "fixtures/filebytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace {

// QTemporaryDir gives each test a fresh folder that is removed with the fixture.
class AppendTextLineTest : public ::testing::Test
{
protected:
    QString PathOf(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_folder;
};

// The first append writes the UTF-8 mark EF BB BF; é becomes C3 A9, an embedded newline becomes CR
// LF, and an empty text still adds an empty line.
TEST_F(AppendTextLineTest, FirstLineCreatesTheFileWithMark)
{
    const QString path = PathOf("report.txt");
    AppendTextLine(path, u"Caf\u00E9 100%"_qs);
    AppendTextLine(path, u"two\nlines"_qs);
    AppendTextLine(path, QString());
    EXPECT_EQ(Hex(ReadAllBytes(path)),
        Hex("\xEF\xBB\xBF"
            "Caf\xC3\xA9 100%\r\ntwo\r\nlines\r\n\r\n"));
}

// A file that already has data, here starting with FF FE, gets no mark; the new line is still
// appended as UTF-8 "b" and CR LF.
TEST_F(AppendTextLineTest, ExistingDataGetsNoMark)
{
    const QString path = PathOf("existing.txt");
    ASSERT_TRUE(WriteAllBytes(path, QByteArray::fromHex("FFFE 6100")));
    AppendTextLine(path, u"b"_qs);
    EXPECT_EQ(Hex(ReadAllBytes(path)), Hex(QByteArray::fromHex("FFFE 6100") + "b\r\n"));
}

TEST_F(AppendTextLineTest, UnwritableFolderWritesNothing)
{
    const QString blocker = PathOf("blocker");
    ASSERT_TRUE(WriteAllBytes(blocker, "data"));
    // Clears the error first, so the check sees only this call's text.
    SetTextFileLastError(QString());
    // The parent is a regular file, so opening fails and the blocker's bytes must stay as they
    // were.
    AppendTextLine(blocker + u"/report.txt"_qs, u"lost"_qs);
    EXPECT_TRUE(TextFileLastError().startsWith(u"Cannot open file for writing:"));
    EXPECT_EQ(ReadAllBytes(blocker), QByteArray("data"));
}

TEST_F(AppendTextLineTest, LockIsReentrantForTheSameThread)
{
    const QString path = PathOf("reentrant.txt");
    {
        // Holding the recursive report lock on this thread, AppendTextLine must take it again
        // without deadlock.
        std::lock_guard<std::recursive_mutex> guard(ReportLock());
        AppendTextLine(path, u"held"_qs);
    }
    EXPECT_EQ(ReadAllBytes(path),
        QByteArray("\xEF\xBB\xBF"
                   "held\r\n"));
}

// Each thread writes lines of one letter; every line read back must be whole.
TEST_F(AppendTextLineTest, LinesFromTwoThreadsNeverInterleave)
{
    const QString path = PathOf("threads.txt");
    const int linesPerThread = 200;
    // 200 lines of 300 characters per thread give many chances for two writers to overlap.
    const int lineLength = 300;
    auto writeLines = [&](QChar letter) {
        const QString line(lineLength, letter);
        for (int i = 0; i < linesPerThread; ++i)
            AppendTextLine(path, line);
    };
    std::thread first(writeLines, QLatin1Char('A'));
    std::thread second(writeLines, QLatin1Char('B'));
    first.join();
    second.join();

    TextFile file;
    ASSERT_EQ(file.Open(path, kTextFileRead, kTextEncodingDetect), kTextFileOk);
    EXPECT_EQ(file.Encoding(), kTextEncodingUtf8);
    int countA = 0;
    int countB = 0;
    QString line;
    while (file.ReadLine(line) == kTextFileOk) {
        ASSERT_EQ(line.size(), lineLength);
        // Every character equals the first, so the line came whole from one thread.
        ASSERT_EQ(line.count(line.front()), lineLength) << "a line holds letters of both threads";
        (line.front() == QLatin1Char('A') ? countA : countB)++;
    }
    EXPECT_EQ(countA, linesPerThread);
    EXPECT_EQ(countB, linesPerThread);
}

TEST(TextFileLastErrorTest, EachThreadKeepsItsOwnText)
{
    // The last error is kept per thread: the other thread's failed Open must not change this one.
    SetTextFileLastError(u"main thread"_qs);
    QString seenByOther;
    std::thread other([&] {
        TextFile file;
        file.Open(u"/nonexistent-folder/x.txt"_qs, kTextFileRead, kTextEncodingDetect);
        seenByOther = TextFileLastError();
    });
    other.join();
    EXPECT_TRUE(seenByOther.startsWith(u"Cannot open file:"));
    EXPECT_EQ(TextFileLastError(), u"main thread"_qs);
}

} // namespace

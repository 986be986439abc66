// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the archive search on a folder and prints every found path, one a
// line, so a script can time it against find and fd and compare the lists.
// The time of the search alone goes to stderr.

#include "search/foldersearch.h"
#include "util/messagepump.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    FolderSearch search(ProcessorCount(), QStringLiteral("bench"));
    search.SetExtensions(QStringLiteral(".zip;.rar;"));
    std::atomic<bool> running = true;
    QElapsedTimer timer;
    timer.start();
    search.Search(QFile::decodeName(argv[1]), running, true);
    const qint64 elapsed = timer.nsecsElapsed();
    for (const FoundFile& record : search.Results()) {
        const QByteArray path = QFile::encodeName(record.path);
        std::fwrite(path.constData(), 1, size_t(path.size()), stdout);
        std::fputc('\n', stdout);
    }
    std::fprintf(stderr, "search %.1f ms, %d files, %d folders\n", double(elapsed) / 1e6,
        search.ResultCount(), search.FolderCount());
    return 0;
}

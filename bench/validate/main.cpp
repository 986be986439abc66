// SPDX-License-Identifier: GPL-3.0-or-later
// Validates a list of photo files in one thread with the program's validator
// and reports the verdicts and the time taken.
#include "imaging/imagedecoding.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <cstring>

// Without --full there must be exactly two arguments; with it, exactly three. In both cases the
// last two are the list file and the verdicts file, which is why argv[argc - 2] and argv[argc - 1]
// are used below.
int main(int argc, char** argv)
{
    // --full decodes every photo whole, as LoadImageViaCodecs does, to show
    // what the validator's scaled decode saves.
    const bool full = argc == 4 && std::strcmp(argv[1], "--full") == 0;
    if (argc != 3 && !full) {
        std::fprintf(stderr,
            "Usage: pictrove_bench_validate [--full] LIST_FILE VERDICTS_FILE\n"
            "LIST_FILE holds one photo path a line; VERDICTS_FILE receives\n"
            "\"OK<TAB>path\" or \"BAD<TAB>path<TAB>reason\" lines.\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const char* listFile = argv[argc - 2];
    const char* verdictsFile = argv[argc - 1];
    QFile list(QString::fromLocal8Bit(listFile));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", listFile);
        return 1;
    }
    // SkipEmptyParts drops blank lines, including the empty piece after a trailing newline, so a
    // list ending in "\n" adds no empty path.
    const QStringList paths = QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);

    QStringList verdicts;
    verdicts.reserve(paths.size());
    int valid = 0;
    QElapsedTimer timer;
    // The timer covers only the checks, not reading the list or writing the verdicts.
    timer.start();
    for (const QString& path : paths) {
        QString error;
        QImage image;
        // image is filled only by the full decode and is then thrown away. error receives the
        // reason written after the path in BAD lines.
        if (full ? LoadImageViaCodecs(path, image, &error) : ValidatePhotoFile(path, &error)) {
            ++valid;
            verdicts.append(QStringLiteral("OK\t") + path);
        } else {
            verdicts.append(QStringLiteral("BAD\t") + path + u'\t' + error);
        }
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    QFile out(QString::fromLocal8Bit(verdictsFile));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        std::fprintf(stderr, "cannot write %s\n", verdictsFile);
        return 1;
    }
    // Verdicts keep the list's order, one a line, and the file ends with one newline. An empty
    // list gives a file holding just a newline.
    QTextStream(&out) << verdicts.join(u'\n') << '\n';
    std::printf("%lld photos (%d valid) in %.3f s\n", static_cast<long long>(paths.size()), valid, seconds);
    return 0;
}

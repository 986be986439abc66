// SPDX-License-Identifier: GPL-3.0-or-later
// Unpacks every ZIP and RAR archive directly inside a folder, each into a new
// folder named after it beside it, at one validation level, and prints what
// was written and the peak memory:
//   pictrove_bench_unpack LEVEL FOLDER
// LEVEL is the stored ValidationLevel: 1 (size) or 2 (size and image check).

#include "catalogue/cxarchivefile.h"
#include "extract/photoextraction.h"
#include "platform/folders.h"
#include "settings/cxsettings.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LEVEL FOLDER\n", argv[0]);
        return 2;
    }
    const int level = QString::fromLocal8Bit(argv[1]).toInt();
    const QString folder = QString::fromLocal8Bit(argv[2]);

    QTemporaryDir store;
    CXSettingsPaths paths;
    paths.storeFile = store.filePath(QStringLiteral("settings.conf"));
    CXSettings settings(paths, CXSettings::Access::ReadOnly);
    settings.SetExtractTo(ExtractTarget::Folder);
    settings.SetAutoRenameContainer(false);
    settings.SetValidationLevel(Validation(level));
    settings.SetImageFilters(QStringLiteral(".jpg;.jpeg;.png;.gif;.bmp;.tif;.tiff;"));

    ExtractionContext context;
    context.options = ExtractionOptionsFrom(settings);
    context.photoExtensions = settings.ImageFilters();

    QStringList archives;
    ListFilesByExtension(folder, QStringLiteral(".zip;.rar;"), archives, false);
    std::atomic<int> running { 1 };
    int failed = 0;
    qint64 photos = 0;
    quint64 bytes = 0;
    for (const QString& path : archives) {
        CXArchiveFile record(path);
        if (!ExtractArchive(context, record, running))
            ++failed;
        photos += record.GetPhotosExtracted();
        bytes += record.GetBytesExtracted();
    }
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("archives %lld failed %d photos %lld bytes %llu peak_kb %ld\n", qint64(archives.size()),
        failed, photos, static_cast<unsigned long long>(bytes), usage.ru_maxrss);
    return failed == 0 ? 0 : 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/backends/archivebackends.h"

#include "archive/rar/rarreader.h"
#include "archive/unarr/unarrrarreader.h"
#include "archive/zip/zipreader.h"

namespace {

// Rows of one type are asked in this order; the first that accepts a file reads it.
const ArchiveBackend kBackends[] = {
    { kArchiveZip, nullptr, &ZipUtilities::kZipConventions, ZipUtilities::OpenZipReader, nullptr },
    // libarchive stops at the solid and comment blocks of RAR 4 archives;
    // libunarr reads them whole but knows no multi-volume sets.
    { kArchiveRar, UnarrUtilities::IsSingleRar4, &RARUtilities::kRarConventions,
        UnarrUtilities::OpenUnarrRarReader, RARUtilities::RarVolumeSetOf },
    { kArchiveRar, nullptr, &RARUtilities::kRarConventions, RARUtilities::OpenRarReader,
        RARUtilities::RarVolumeSetOf },
};

} // namespace

const ArchiveBackend* BackendFor(const QString& path)
{
    const ArchiveType type = ClassifyArchive(path);
    for (const ArchiveBackend& backend : kBackends) {
        if (backend.type == type && (!backend.accepts || backend.accepts(path)))
            return &backend;
    }
    return nullptr;
}

const ArchiveConventions* ConventionsFor(const QString& path)
{
    const ArchiveBackend* backend = BackendFor(path);
    return backend ? backend->conventions : nullptr;
}

std::unique_ptr<ArchiveReader> OpenArchive(
    const QString& path, ArchiveError& error, const QString& nameEncoding)
{
    const ArchiveBackend* backend = BackendFor(path);
    if (!backend) {
        error = {};
        return nullptr;
    }
    return backend->open(path, error, nameEncoding);
}

VolumeSet ArchiveVolumes(const QString& path)
{
    const ArchiveBackend* backend = BackendFor(path);
    return backend && backend->volumes ? backend->volumes(path) : VolumeSet();
}

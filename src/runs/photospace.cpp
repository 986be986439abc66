// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/photospace.h"

#include "catalogue/cxarchivelist.h"
#include "extract/photodestination.h"
#include "platform/freespace.h"

#include <map>

// The folder the photos go below is the archive's folder, or, in Folder mode, that folder with the
// container folder name appended; the bytes are the record's photo bytes.
PhotoSpaceNeed PhotoSpaceNeedOf(const ExtractionOptions& options, const CXArchiveFile& record)
{
    QString folder = record.GetFolder();
    if (ExtractionMode(options, record) == ExtractTarget::Folder)
        folder += ContainerFolderName(options, record.GetPath());
    return { folder, record.GetPhotoBytes() };
}

std::optional<SpaceShortfall> FindSpaceShortfall(const std::vector<PhotoSpaceNeed>& needs)
{
    struct FileSystem
    {
        FreeSpaceInfo info;
        quint64 required = 0;
        size_t order = 0;
    };
    // Keyed by device, so that needs on one file system add up to a single total.
    std::map<quint64, FileSystem> fileSystems;
    for (const PhotoSpaceNeed& need : needs) {
        const FreeSpaceInfo info = QueryFreeSpace(need.folder);
        // try_emplace keeps the free-space info first read for a device; order is the map size
        // before insertion, so devices are numbered 0, 1, 2 as the needs first reach them.
        const auto [at, added]
            = fileSystems.try_emplace(info.device, FileSystem { info, 0, fileSystems.size() });
        at->second.required += need.bytes;
    }
    const FileSystem* first = nullptr;
    // The map runs in device-number order, so order decides. Example: need A on device 5 (10 GB, 8
    // free) comes first, need B on device 2 (3 GB, 1 free) second; both fall short, and A is
    // returned since its order is 0.
    for (const auto& [device, fileSystem] : fileSystems) {
        if (fileSystem.info.freeBytes < fileSystem.required && (!first || fileSystem.order < first->order))
            first = &fileSystem;
    }
    if (!first)
        return std::nullopt;
    return SpaceShortfall { first->info.mountPoint, first->required, first->info.freeBytes };
}

std::optional<SpaceShortfall> FindSpaceShortfall(
    const ExtractionOptions& options, const CXArchiveList& catalogue, const CXSelection& selection)
{
    std::vector<PhotoSpaceNeed> needs;
    // A selection index without a catalogue record adds no need.
    for (const CXSelItem& item : selection) {
        if (const CXArchiveFile* record = catalogue.GetAt(item.index))
            needs.push_back(PhotoSpaceNeedOf(options, *record));
    }
    return FindSpaceShortfall(needs);
}

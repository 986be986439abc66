// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/cxarchivefile.h"
#include "extract/photoplan.h"
#include "runs/unpackoptions.h"

#include <QList>
#include <QString>

#include <atomic>

// What one archive's photos would become in an unpack run.
struct ArchivePlan
{
    QString archivePath;
    QList<PlannedPhoto> photos; // in the order the run takes them
    // Why the archive would not be read whole (it does not open, or lies
    // outside the chosen folder); empty when nothing stands in the way.
    QString message;
};

// Works out, writing nothing, what one unpack run over records in this order
// would do with their photos: the command line's dry run, for one archive
// and the archives the run takes before it. The records are copies, so the
// catalogue keeps its results. running is read before each archive and photo.
QList<ArchivePlan> PlanUnpack(const UnpackOptions& options, const QString& photoExtensions,
    const QString& sourceFolder, QList<CXArchiveFile> records, const std::atomic<int>& running);

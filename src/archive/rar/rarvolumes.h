// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Multi-volume RAR sets are one archive: name.part1.rar, name.part2.rar, ...
// (any width of the number), or name.rar, name.r00, name.r01, ... name.r99,
// name.s00, ... Only files whose archive header carries the volume flag are
// volumes; any other file is a single archive whatever its name.

enum class RarVolumeRole
{
    Single,
    First,
    Later,
};

struct RarVolumeSet
{
    RarVolumeRole role = RarVolumeRole::Single;
    // The set in order from its first volume, as far as the volumes follow
    // each other without a gap; for a single archive, the path itself.
    QStringList volumes;
    // False when the first volume is not there or the last one found says
    // that another volume follows.
    bool complete = true;
};

RarVolumeSet ClassifyRarVolume(const QString& path);

// The name of volume number (1 = the first) of the set that path belongs to,
// in the naming scheme of path; "" when path follows neither scheme.
QString RarVolumeName(const QString& path, int number);

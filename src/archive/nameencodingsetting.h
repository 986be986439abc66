// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The NameEncoding setting as the archive readers apply it to the names of
// ZIP and RAR 4 entries stored without a Unicode flag: empty for automatic
// detection, else an encoding util/nameencoding.h offers. The runs set it
// when they start; a reader takes it when it opens its archive.
void SetArchiveNameEncoding(const QString& setting);
QString ArchiveNameEncoding();

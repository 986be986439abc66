// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/rar/rarvolumes.h"

#include "archive/rar/rarblocks.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The naming schemes, made per call: one shared QRegularExpression must not be
// used by several threads at once.
struct VolumeNames
{
    QRegularExpression part { QStringLiteral("^(.*\\.part)(\\d+)(\\.rar)$"),
        QRegularExpression::CaseInsensitiveOption };
    QRegularExpression oldFirst { QStringLiteral("^(.*\\.)(rar)$"),
        QRegularExpression::CaseInsensitiveOption };
    QRegularExpression oldLater { QStringLiteral("^(.*\\.)([r-z])(\\d\\d)$"),
        QRegularExpression::CaseInsensitiveOption };
};

constexpr int kOldLastNumber = 1 + 9 * 100; // name.rar, then r00 ... z99

// The volume number path has in its naming scheme, or 0.
int VolumeNumber(const QString& path)
{
    const VolumeNames names;
    if (const auto m = names.part.match(path); m.hasMatch())
        return m.captured(2).toInt();
    if (names.oldFirst.match(path).hasMatch())
        return 1;
    if (const auto m = names.oldLater.match(path); m.hasMatch())
        return 2 + (m.captured(2).toLower()[0].unicode() - 'r') * 100 + m.captured(3).toInt();
    return 0;
}

} // namespace

QString RarVolumeName(const QString& path, int number)
{
    if (number < 1)
        return {};
    const VolumeNames names;
    if (const auto m = names.part.match(path); m.hasMatch()) {
        const QString digits = QString::number(number).rightJustified(m.captured(2).size(), QLatin1Char('0'));
        return m.captured(1) + digits + m.captured(3);
    }
    QString base;
    bool upper = false;
    if (const auto m = names.oldFirst.match(path); m.hasMatch()) {
        base = m.captured(1);
        upper = m.captured(2)[0].isUpper();
    } else if (const auto m = names.oldLater.match(path); m.hasMatch()) {
        base = m.captured(1);
        upper = m.captured(2)[0].isUpper();
    } else {
        return {};
    }
    if (number > kOldLastNumber)
        return {};
    QString ext;
    if (number == 1) {
        ext = QStringLiteral("rar");
    } else {
        const int index = number - 2;
        ext = QChar(char16_t(u'r' + index / 100))
            + QString::number(index % 100).rightJustified(2, QLatin1Char('0'));
    }
    return base + (upper ? ext.toUpper() : ext);
}

RarVolumeSet ClassifyRarVolume(const QString& path)
{
    RarVolumeSet set;
    set.volumes = QStringList { path };
    const RarBlockInfo info = ReadRarBlocks({ path }, true);
    const int number = VolumeNumber(path);
    if (!info.volume)
        return set;
    if (number == 0) {
        // A volume under a name of neither scheme: its other volumes cannot be
        // found, so it is whole only when it says that none follows.
        const RarBlockInfo whole = ReadRarBlocks({ path });
        set.complete = !(whole.endFound && whole.moreVolumes);
        return set;
    }

    // RAR 5 marks every later volume; RAR 3 and 4 mark the first one, older
    // versions neither, so their names decide.
    bool first = number == 1;
    if (info.format == RarFormat::Rar5)
        first = !info.markedLaterVolume;
    else if (info.markedFirstVolume)
        first = true;
    set.role = first ? RarVolumeRole::First : RarVolumeRole::Later;

    set.volumes.clear();
    for (int n = first ? number : 1;; ++n) {
        const QString name = n == number ? path : RarVolumeName(path, n);
        if (name.isEmpty() || !QFileInfo(name).isFile())
            break;
        set.volumes.append(name);
    }
    if (set.volumes.isEmpty()) {
        set.complete = false;
        return set;
    }
    const RarBlockInfo last = ReadRarBlocks({ set.volumes.last() });
    set.complete = !(last.endFound && last.moreVolumes);
    return set;
}

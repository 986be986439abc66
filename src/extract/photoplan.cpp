// SPDX-License-Identifier: GPL-3.0-or-later
#include "extract/photoplan.h"

QString PlannedActionName(PlannedAction action)
{
    switch (action) {
    case PlannedAction::New:
        return QStringLiteral("new");
    case PlannedAction::Renamed:
        return QStringLiteral("renamed");
    case PlannedAction::Duplicate:
        return QStringLiteral("duplicate");
    case PlannedAction::Replace:
        return QStringLiteral("replace");
    case PlannedAction::Refused:
        return QStringLiteral("refused");
    }
    // This is reached only for a value outside the five named actions, such as one cast from an
    // integer; the name is then empty.
    return QString();
}

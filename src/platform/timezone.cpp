// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/timezone.h"

#include <cstdlib>

void LoadTimeZoneOnce()
{
    // The same zone the unset variable stands for, named so that the C
    // library sees an unchanged TZ and keeps what it loaded.
    setenv("TZ", ":/etc/localtime", 0);
}

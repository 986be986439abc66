// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Lets the C library load the system's time zone once per process. With TZ
// unset it looks at /etc/localtime again at every local-time conversion, and
// a scan makes several per archive (libzip turns every entry's DOS time into
// seconds that way). Call at the very start of main, before any thread.
void LoadTimeZoneOnce();

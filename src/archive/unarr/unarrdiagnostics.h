// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// libunarr writes its warnings ("Invalid data in bitstream", ...) with
// fprintf(stderr) and offers no hook. The command line's table, JSON and
// progress line must stay clean, and the program's own messages must still
// reach standard error from every thread, so neither file descriptor 2 nor
// the process-wide stderr is touched: only libunarr's own reference to
// stderr (one relocation in its global offset table) is pointed at a stream
// that discards what it is given. The reader reports failures with its own
// texts instead.

// Points libunarr's stderr at the discarding stream; done once, before the
// first libunarr call. False when the library's reference was not found (its
// warnings then reach standard error as before; reading works all the same).
bool SilenceUnarrDiagnostics();

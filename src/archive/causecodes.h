// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Cause codes of failures to read or write a photo, as the unpack results
// record and print them: 1-30 are errno numbers, 201-224 the archive reader's
// own causes, 225-229 causes of entries no library can read, 500-507
// failures of the zlib inflater. Each code has a text for people and a
// stable reason key for scripts (the command line's --json).

// The causes a backend or the writing of a photo names without an errno.
constexpr int kCauseDamaged = 201;
constexpr int kCauseCrcMismatch = 202;
constexpr int kCauseAborted = 206;
constexpr int kCauseBadPassword = 213;
constexpr int kCauseInternal = 215;
constexpr int kCauseFileError = 216;
constexpr int kCauseRemoveFailed = 218;
constexpr int kCauseRenameFailed = 219;
constexpr int kCauseMultiVolume = 221;
constexpr int kCauseEncryptionNotEnabled = 223;
constexpr int kCauseLockFailed = 224;
constexpr int kCauseDataDamaged = 225;
constexpr int kCauseEncryptedEntry = 226;
constexpr int kCauseMethodZstandard = 227;
constexpr int kCauseMethodXz = 228;
constexpr int kCauseMethodUnsupported = 229;
constexpr int kCauseZlibDataError = 504;
constexpr int kCauseNoMemory = 505;

// The text of a cause code; "Unspecified error" for a code without one.
QString CauseText(int code);

// The reason key of a cause code ("crc-mismatch", "write-failed", ...);
// "unspecified" for a code without one.
QString CauseReason(int code);

// A system error keeps its errno as the cause when that has a code, else
// it becomes the fallback.
int CauseFromErrno(int systemError, int fallback);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/oscheck.h"

#include <QRegularExpression>

#include <sys/utsname.h>

namespace {

const int kMinimumMajor = 4;
const int kMinimumMinor = 4;

} // namespace

bool IsKernelReleaseSupported(const QString& release)
{
    // Up to six digits each for major and minor, followed by a non-digit or the end: "5.10" and
    // "6.1.0-13-amd64" match, while "4" and "v5.10" do not; the digit limit keeps toInt in range.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,6})\\.(\\d{1,6})(?:\\D|$)"));
    const QRegularExpressionMatch match = pattern.match(release);
    if (!match.hasMatch())
        return false;
    const int major = match.captured(1).toInt();
    const int minor = match.captured(2).toInt();
    // Example: "4.3" gives false, "4.4" gives true, and "5.0" gives true because the major number
    // alone decides.
    return major > kMinimumMajor || (major == kMinimumMajor && minor >= kMinimumMinor);
}

bool IsSupportedOS()
{
    struct utsname names;
    // When uname fails, the system counts as unsupported.
    if (uname(&names) != 0)
        return false;
    return IsKernelReleaseSupported(QString::fromLatin1(names.release));
}

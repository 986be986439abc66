// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/nameencodingsetting.h"

#include <mutex>

namespace {

// The lock lets a reader copy g_setting whole while another thread sets a new value.
std::mutex g_lock;
QString g_setting;

} // namespace

void SetArchiveNameEncoding(const QString& setting)
{
    std::lock_guard lock(g_lock);
    g_setting = setting;
}

QString ArchiveNameEncoding()
{
    std::lock_guard lock(g_lock);
    return g_setting;
}

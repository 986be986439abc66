// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gui/systemdesktoplauncher.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>

namespace {

// A file manager that is running answers at once; one being started by the
// bus may take a few seconds.
const int kShowItemsTimeoutMs = 5000;

} // namespace

bool SystemDesktopLauncher::OpenWithDefault(const QString& path)
{
    return OpenUrl(QUrl::fromLocalFile(path));
}

bool SystemDesktopLauncher::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool SystemDesktopLauncher::RevealInFileManager(const QString& path)
{
    const QFileInfo item(path);
    if (ShowItems(QUrl::fromLocalFile(item.absoluteFilePath()).toString(QUrl::FullyEncoded)))
        return true;
    return OpenWithDefault(item.absolutePath());
}

bool SystemDesktopLauncher::ShowItems(const QString& uri)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    // The second argument is the startup id; empty lets the file manager choose.
    call << QStringList { uri } << QString();
    const QDBusMessage reply = bus.call(call, QDBus::Block, kShowItemsTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void InstallSystemDesktopLauncher()
{
    static SystemDesktopLauncher launcher;
    SetDesktopLauncher(&launcher);
}

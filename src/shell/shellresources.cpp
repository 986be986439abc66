// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/shellresources.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

// Outside any namespace: the macro declares the generated function where it
// stands, and that function lives in the global namespace.
static void RegisterShellResources()
{
    Q_INIT_RESOURCE(shell);
    Q_INIT_RESOURCE(translations);
}

void InitShellResources()
{
    static const bool registered = (RegisterShellResources(), true);
    Q_UNUSED(registered);
}

void InstallTranslations()
{
    InitShellResources();
    // Installed last is asked first.
    static QTranslator english;
    static QTranslator language;
    if (english.load(QStringLiteral(":/i18n/pictrove_en.qm")))
        QCoreApplication::installTranslator(&english);
    if (language.load(QLocale(), QStringLiteral("pictrove"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&language);
}

QIcon ProgramIcon()
{
    InitShellResources();
    QIcon icon;
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/pictrove/icons/pictrove-%1.png").arg(size), QSize(size, size));
    return icon;
}

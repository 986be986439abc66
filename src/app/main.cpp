// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/startcommandline.h"
#include "shell/splashscreen.h"
#include "util/buildinfo.h"

#include <QDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

// Each argument is checked for "--version" before "--help", but the first argument that matches
// either one decides, so "pictrove --help --version" prints the usage text.
int main(int argc, char** argv)
{
    // Answered before any application object exists, so they work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Pictrove %s\n", PICTROVE_VERSION_STRING);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("Usage: pictrove [FOLDER]\n\n"
                        "Finds photo archives (ZIP and RAR) below FOLDER and unpacks them in place.\n\n"
                        "  --help     show this text\n"
                        "  --version  show the program's version\n");
            return 0;
        }
    }
    // The application object is only built once no information option has returned.
    Application application(argc, argv);
    SplashScreen::EnableSplashScreen(true);
    return application.Run([](Application& app) {
        auto window = std::make_unique<MainWindow>();
        MainWindow* dialog = window.get();
        // Because the connection is queued, quit is posted to the event loop and runs after the
        // code that emitted exitAccepted has returned.
        QObject::connect(
            dialog, &MainWindow::exitAccepted, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        app.RegisterMainWindow(dialog, [dialog](int command) { dialog->RunCommand(command); });
        app.SetHandOverHandler([dialog](const QString& commandLine) { dialog->OnAnotherStart(commandLine); });
        // A relative folder is resolved against the current directory at start-up and then
        // cleaned, so "shots/../x" started from /home/u becomes /home/u/x.
        const QString folder = FolderArgument(QCoreApplication::arguments());
        if (!folder.isEmpty()) {
            const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
            // A zero-delay timer opens the folder only once the event loop runs, after this
            // factory has handed the window to Run; with dialog as the context, the call is
            // dropped if the window is gone by then.
            QTimer::singleShot(
                0, dialog, [dialog, absolute] { dialog->OpenFolderFromCommandLine(absolute); });
        }
        // Ownership of the window passes to Run.
        return window;
    });
}

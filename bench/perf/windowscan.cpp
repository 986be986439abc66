// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the main window, scans a folder in it as `pictrove FOLDER` does, and
// ends when the window has handled the end of the scan. Prints the rows shown,
// the time from the start of the scan to its handled end, and the peak memory:
//   pictrove_bench_window FOLDER
// Runs without a display (offscreen) unless QT_QPA_PLATFORM says otherwise.
// Settings live in a temporary folder; every question is answered No and
// every dialog closes at once, so a run never waits for a person.

#include "fixtures/gui/scriptedmessageboxes.h"
#include "fixtures/settingspaths.h"
#include "mainwindow/archivelistview.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindowtesthelpers.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);

    QTemporaryDir home;
    ScriptedMessageBoxService boxes;
    MainWindow::Setup setup = TestWindowSetup(SettingsPathsBelow(home), &boxes);
    setup.runDialog = [](QDialog&) { return int(QDialog::Rejected); };

    MainWindow window(setup);
    window.show();
    QElapsedTimer scan;
    // exit(), not quit(): quit() asks the window to close, which its Exit
    // command answers by going to the tray.
    QObject::connect(&window, &MainWindow::scanEnded, &application, [] { QApplication::exit(0); });
    QTimer::singleShot(0, &window, [&] {
        scan.start();
        window.OpenFolderFromCommandLine(folder);
    });
    QApplication::exec();
    const qint64 elapsed = scan.elapsed();

    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("rows %d scan_ms %lld boxes %lld peak_kb %ld\n", window.List()->RowCount(), elapsed,
        qint64(boxes.History().size()), usage.ru_maxrss);
    return boxes.History().isEmpty() ? 0 : 1;
}

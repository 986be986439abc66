#include "app/cmainapplication.h"
#include "util/appinfo.h"
#include "util/buildinfo.h"

#include <QCloseEvent>
#include <QLabel>

#include <cstdio>
#include <cstring>

namespace {

// Stands in for the main window until it is assembled: closing it ends the
// program, as Exit will.
class PlaceholderWindow : public QLabel
{
public:
    PlaceholderWindow()
        : QLabel(kAppDisplayName)
    {
        setWindowTitle(kAppDisplayName);
        setAlignment(Qt::AlignCenter);
        resize(864, 600);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        QCoreApplication::quit();
    }
};

} // namespace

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
    CMainApplication application(argc, argv);
    return application.Run([](CMainApplication&) { return std::make_unique<PlaceholderWindow>(); });
}

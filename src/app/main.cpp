#include "util/appinfo.h"
#include "util/buildinfo.h"

#include <QApplication>
#include <QLabel>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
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
    QApplication app(argc, argv);
    QApplication::setApplicationName(kAppDisplayName);
    QApplication::setOrganizationName(kAppMakerName);
    QLabel window(QStringLiteral("Pictrove"));
    window.setWindowTitle(kAppDisplayName);
    window.resize(864, 600);
    window.show();
    return app.exec();
}

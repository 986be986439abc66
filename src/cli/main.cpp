#include "util/appinfo.h"
#include "util/buildinfo.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

void PrintUsage()
{
    std::printf("Usage: pictrove-cli COMMAND [OPTIONS] FOLDER\n\n"
                "Commands:\n"
                "  scan FOLDER     list the photo archives below FOLDER and how each would be unpacked\n\n"
                "Options:\n"
                "  --help          show this text\n"
                "  --version       show the program's version\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintUsage();
        return argc < 2 ? 2 : 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("pictrove-cli %s\n", PICTROVE_VERSION_STRING);
        return 0;
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(kAppDisplayName);
    QCoreApplication::setOrganizationName(kAppMakerName);
    std::fprintf(stderr, "pictrove-cli: unknown command '%s'\n", argv[1]);
    PrintUsage();
    return 2;
}

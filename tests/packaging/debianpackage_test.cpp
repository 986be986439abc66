// SPDX-License-Identifier: GPL-3.0-or-later
#include "packagingtesthelpers.h"

#include "fixtures/filebytes.h"
#include "fixtures/zipbuilder.h"
#include "util/buildinfo.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Builds the Debian package from this build, unpacks it into a scratch root as
// dpkg would install it, and checks what it carries and that it works there.

namespace {

// The version is used both to build the package file name and to check the control field and the
// programs' --version output.
const QString kVersion = QStringLiteral(PICTROVE_VERSION_STRING);

void ExpectTool(const QString& program)
{
    EXPECT_FALSE(QStandardPaths::findExecutable(program).isEmpty())
        << program.toStdString() << " is missing: run scripts/packages.sh";
}

// The fields of the package's control file.
QMap<QString, QString> ControlFields(const QString& package)
{
    QMap<QString, QString> fields;
    // dpkg-deb prints "Name: value" lines. Continuation lines begin with a blank and are skipped,
    // so a multi-line field keeps only its first line.
    const ProgramRun run = RunProgram(QStringLiteral("dpkg-deb"), { QStringLiteral("--field"), package });
    for (const QString& line : run.out.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // Requiring colon > 0 skips lines without a colon and lines that begin with one.
        if (colon > 0 && !line.startsWith(QLatin1Char(' ')))
            fields.insert(line.left(colon), line.mid(colon + 1).trimmed());
    }
    return fields;
}

// Every file and link below root, relative to it.
QStringList FilesBelow(const QString& root)
{
    QStringList files;
    // Hidden and System entries are listed along with plain files, so hidden files and links are
    // included too. Directories themselves are not listed.
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

QByteArray Gunzipped(const QString& path)
{
    const ProgramRun run = RunProgram(QStringLiteral("gzip"), { QStringLiteral("-dc"), path });
    // If gzip fails, a marker is returned instead of empty output, so a file that does not
    // decompress can never match an empty source file.
    return run.exitCode == 0 ? run.out.toUtf8() : QByteArray("<not gzip>");
}

struct CarriedFile
{
    const char* installed;
    const char* source; // the file of this tree it is a copy of
    bool compressed;
};

// Each row gives the installed path, the source file it must equal, and whether the installed copy
// is gzip-compressed.
const CarriedFile kCarried[] = {
    { "usr/share/applications/pictrove.desktop", "data/pictrove.desktop", false },
    { "usr/share/metainfo/com.lumenfold.Pictrove.metainfo.xml", "data/com.lumenfold.Pictrove.metainfo.xml",
        false },
    { "usr/share/icons/hicolor/scalable/apps/pictrove.svg", "data/icons/hicolor/scalable/apps/pictrove.svg",
        false },
    { "usr/share/icons/hicolor/48x48/apps/pictrove.png", "data/icons/hicolor/48x48/apps/pictrove.png",
        false },
    { "usr/share/pictrove/help/index.htm", "docs/help/index.htm", false },
    { "usr/share/man/man1/pictrove.1.gz", "docs/man/pictrove.1", true },
    { "usr/share/man/man1/pictrove-cli.1.gz", "docs/man/pictrove-cli.1", true },
    { "usr/share/bash-completion/completions/pictrove-cli", "data/completion/pictrove-cli.bash", false },
    { "usr/share/doc/pictrove/copyright", "packaging/copyright", false },
};

TEST(DebianPackage, InstallsTheProgramsAndTheirFilesAndTheyStart)
{
    for (const char* tool :
        { "dpkg-deb", "dpkg-shlibdeps", "file", "gzip", "desktop-file-validate", "appstreamcli" })
        ExpectTool(QString::fromUtf8(tool));
    // The test stops only after every missing tool has been named.
    if (HasFailure())
        return;

    QTemporaryDir work;
    // cpack runs with this build's config and writes into a scratch "out" folder inside a scratch
    // working folder.
    const ProgramRun cpack = RunProgram(QStringLiteral(PICTROVE_CPACK_COMMAND),
        { QStringLiteral("--config"), QStringLiteral(PICTROVE_BUILD_DIR "/CPackConfig.cmake"),
            QStringLiteral("-B"), work.filePath("out") },
        work.path());
    ASSERT_TRUE(cpack.finished);
    ASSERT_EQ(cpack.exitCode, 0) << cpack.out.toStdString() << cpack.err.toStdString();

    // The architecture reported by dpkg forms part of the expected file name and must equal the
    // Architecture field.
    const QString architecture
        = RunProgram(QStringLiteral("dpkg"), { QStringLiteral("--print-architecture") }).out.trimmed();
    const QString package
        = work.filePath(QStringLiteral("out/pictrove_%1_%2.deb").arg(kVersion, architecture));
    // If the package is missing, the message lists what cpack did write.
    ASSERT_TRUE(QFileInfo::exists(package)) << QDir(work.filePath("out")).entryList().join(' ').toStdString();

    const QMap<QString, QString> control = ControlFields(package);
    EXPECT_EQ(control.value("Package"), QStringLiteral("pictrove"));
    EXPECT_EQ(control.value("Version"), kVersion);
    EXPECT_EQ(control.value("Architecture"), architecture);
    EXPECT_EQ(control.value("Section"), QStringLiteral("graphics"));
    EXPECT_FALSE(control.value("Maintainer").isEmpty());
    EXPECT_FALSE(control.value("Homepage").isEmpty());
    // Computed from the programs, plus the plug-ins they load.
    for (const char* dependency :
        { "libc6", "libqt6core6", "libqt6widgets6", "libzip4", "libarchive13", "qt6-qpa-plugins" })
        EXPECT_TRUE(control.value("Depends").contains(QString::fromUtf8(dependency)))
            << dependency << " in " << control.value("Depends").toStdString();

    const QString root = work.filePath("root");
    // dpkg-deb -x only extracts the files into the scratch root. It runs no maintainer scripts and
    // registers nothing with dpkg.
    const ProgramRun unpack = RunProgram(QStringLiteral("dpkg-deb"), { QStringLiteral("-x"), package, root });
    ASSERT_EQ(unpack.exitCode, 0) << unpack.err.toStdString();

    const QStringList files = FilesBelow(root);
    for (const QString& file : files)
        EXPECT_TRUE(file.startsWith(QLatin1String("usr/"))) << file.toStdString();
    // The bin folder must hold exactly the two programs.
    EXPECT_EQ(QDir(root + "/usr/bin").entryList(QDir::Files), QStringList({ "pictrove", "pictrove-cli" }))
        << "the programs and nothing else (no tests, no benchmarks)";
    // The changelog is only checked to be present; kCarried does not list it.
    EXPECT_TRUE(files.contains("usr/share/doc/pictrove/changelog.gz"));
    for (const CarriedFile& carried : kCarried) {
        const QString path = root + u'/' + QString::fromUtf8(carried.installed);
        // Compressed files are compared after decompressing them, so the test does not depend on
        // gzip producing identical bytes.
        const QByteArray content = carried.compressed ? Gunzipped(path) : ReadAllBytes(path);
        EXPECT_TRUE(content == ReadAllBytes(SourceFile(QString::fromUtf8(carried.source))))
            << carried.installed;
    }

    // The programs start from where they were unpacked, without their symbols.
    const QString bin = root + QStringLiteral("/usr/bin/");
    for (const char* program : { "pictrove", "pictrove-cli" }) {
        const QString kind = RunProgram(QStringLiteral("file"), { bin + QString::fromUtf8(program) }).out;
        // Each program must be an ELF file that file reports as stripped, so its description must
        // end with ", stripped".
        EXPECT_TRUE(kind.contains(QLatin1String("ELF")) && kind.endsWith(QLatin1String(", stripped\n")))
            << kind.toStdString();
    }
    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the window program start without a display.
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const ProgramRun window = RunProgram(bin + "pictrove", { QStringLiteral("--version") }, {}, offscreen);
    EXPECT_EQ(window.exitCode, 0) << window.err.toStdString();
    EXPECT_EQ(window.out, QStringLiteral("Pictrove %1\n").arg(kVersion));
    const ProgramRun cli = RunProgram(bin + "pictrove-cli", { QStringLiteral("--version") });
    EXPECT_EQ(cli.exitCode, 0) << cli.err.toStdString();
    EXPECT_EQ(cli.out, QStringLiteral("pictrove-cli %1\n").arg(kVersion));

    // And the stripped command-line program still does its work.
    QTemporaryDir photos;
    // A zip with one .jpg entry, scanned with a .jpg filter, must show up in the JSON output by
    // its full path.
    ZipBuilder archive;
    archive.File("Trip/1.jpg", "jpeg bytes");
    ASSERT_TRUE(archive.Write(photos.filePath("trip.zip")));
    const ProgramRun scan = RunProgram(bin + "pictrove-cli",
        { QStringLiteral("scan"), photos.path(), QStringLiteral("--json"), QStringLiteral("--set"),
            QStringLiteral("ImageFilters=.jpg;") });
    EXPECT_EQ(scan.exitCode, 0) << scan.err.toStdString();
    EXPECT_TRUE(scan.out.contains(photos.filePath("trip.zip"))) << scan.out.toStdString();

    const ProgramRun desktop = RunProgram(QStringLiteral("desktop-file-validate"),
        { root + QStringLiteral("/usr/share/applications/pictrove.desktop") });
    EXPECT_EQ(desktop.exitCode, 0) << desktop.out.toStdString() << desktop.err.toStdString();
    // The metainfo, and that its launchable desktop entry and icon are there.
    const ProgramRun metainfo = RunProgram(QStringLiteral("appstreamcli"),
        { QStringLiteral("validate-tree"), QStringLiteral("--no-net"), root });
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.out.toStdString() << metainfo.err.toStdString();
}

} // namespace

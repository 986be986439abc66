// SPDX-License-Identifier: GPL-3.0-or-later
#include "packagingtesthelpers.h"

#include "fixtures/filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The script path is resolved once, from the source tree, for every test in this file.
const QString kScript = SourceFile(QStringLiteral("tools/spdx-headers.sh"));

bool Write(const QString& path, const QByteArray& bytes)
{
    // Parent folders are created first, so nested names such as "src/b.h" can be written.
    return QDir().mkpath(QFileInfo(path).absolutePath()) && WriteAllBytes(path, bytes);
}

TEST(LicenceHeaders, EveryTrackedSourceFileHasOne)
{
    // Run without a folder, --check examines the tracked sources. A nonzero exit comes with the
    // offending files in its output.
    const ProgramRun run = RunProgram(QStringLiteral("bash"), { kScript, QStringLiteral("--check") });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << "files without the SPDX line:\n"
                               << run.out.toStdString() << run.err.toStdString();
}

struct HeaderCase
{
    const char* name;
    QByteArray before;
    QByteArray after;
};

const QByteArray kCpp = "// SPDX-License-Identifier: GPL-3.0-or-later\n";
const QByteArray kHash = "# SPDX-License-Identifier: GPL-3.0-or-later\n";
const QByteArray kTroff = ".\\\" SPDX-License-Identifier: GPL-3.0-or-later\n";

// The rows fix the rules. C and C++ files get the // line first. Shebang scripts get the # line
// after the shebang, even with no extension. CMake, Python and bash files get the # line, and man
// pages the troff form. A file without a final newline gets none added. A name starting with a
// dash is still handled as a file.
const HeaderCase kHeaderCases[] = {
    { "a.cpp", "#include <x>\n", kCpp + "#include <x>\n" },
    { "src/b.h", "#pragma once\n", kCpp + "#pragma once\n" },
    { "src/buildinfo.h.in", "#define V \"@V@\"\n", kCpp + "#define V \"@V@\"\n" },
    { "no newline.cpp", "int x;", kCpp + "int x;" },
    { "empty.h", "", kCpp },
    { "-n.cpp", "int y;\n", kCpp + "int y;\n" },
    { "run.sh", "#!/bin/sh\necho hi\n", "#!/bin/sh\n" + kHash + "echo hi\n" },
    { "tools/render", "#!/usr/bin/env python3\nprint(1)\n",
        "#!/usr/bin/env python3\n" + kHash + "print(1)\n" },
    { "seed.py", "import os\n", kHash + "import os\n" },
    { "CMakeLists.txt", "project(x)\n", kHash + "project(x)\n" },
    { "bench/CMakeLists.txt", "add_subdirectory(y)\n", kHash + "add_subdirectory(y)\n" },
    { "cmake/Find.cmake", "set(A 1)\n", kHash + "set(A 1)\n" },
    { "data/prog.bash", "complete -F f prog\n", kHash + "complete -F f prog\n" },
    { "docs/man/prog.1", ".TH PROG 1\n", kTroff + ".TH PROG 1\n" },
    // Files that have the line, and files that are not sources, stay as they are.
    { "done.cpp", kCpp + "int z;\n", kCpp + "int z;\n" },
    { "done.sh", "#!/bin/sh\n" + kHash + "true\n", "#!/bin/sh\n" + kHash + "true\n" },
    { "notes.txt", "text\n", "text\n" },
    { "photo.jpg", QByteArray("\xFF\xD8\xFF\x00#!", 6), QByteArray("\xFF\xD8\xFF\x00#!", 6) },
    { "data/pictrove.desktop", "[Desktop Entry]\n", "[Desktop Entry]\n" },
};

// The script writes each language's comment form once, in the right place,
// and a second run changes nothing.
TEST(LicenceHeaders, ScriptAddsTheLineOnceInEachLanguagesForm)
{
    QTemporaryDir tree;
    for (const HeaderCase& file : kHeaderCases)
        ASSERT_TRUE(Write(tree.filePath(file.name), file.before)) << file.name;
    QFile::setPermissions(
        tree.filePath("run.sh"), QFile::permissions(tree.filePath("run.sh")) | QFile::ExeOwner);

    // Both rounds expect the same contents, so a second run must change nothing.
    for (int round = 1; round <= 2; ++round) {
        const ProgramRun run = RunProgram(QStringLiteral("bash"), { kScript, tree.path() });
        ASSERT_TRUE(run.finished);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        for (const HeaderCase& file : kHeaderCases)
            EXPECT_EQ(ReadAllBytes(tree.filePath(file.name)), file.after)
                << file.name << " after run " << round;
    }
    EXPECT_TRUE(QFile::permissions(tree.filePath("run.sh")) & QFile::ExeOwner) << "the mode is kept";
}

// A link is never written through: it could lead out of the tree.
TEST(LicenceHeaders, ScriptLeavesLinksAlone)
{
    QTemporaryDir outside;
    QTemporaryDir tree;
    // The target lies outside the tree and is reached only through the link inside it.
    const QString target = outside.filePath("elsewhere.cpp");
    ASSERT_TRUE(Write(target, "int outside;\n"));
    ASSERT_TRUE(QFile::link(target, tree.filePath("link.cpp")));

    const ProgramRun run = RunProgram(QStringLiteral("bash"), { kScript, tree.path() });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The outside file is untouched, and the link has not been replaced by a regular file.
    EXPECT_EQ(ReadAllBytes(target), "int outside;\n");
    EXPECT_TRUE(QFileInfo(tree.filePath("link.cpp")).isSymLink());
}

TEST(LicenceHeaders, CheckListsTheFilesWithoutTheLineAndChangesNothing)
{
    QTemporaryDir tree;
    ASSERT_TRUE(Write(tree.filePath("src/missing.cpp"), "int a;\n"));
    ASSERT_TRUE(Write(tree.filePath("src/present.cpp"), kCpp + "int b;\n"));

    const ProgramRun run
        = RunProgram(QStringLiteral("bash"), { kScript, QStringLiteral("--check"), tree.path() });
    ASSERT_TRUE(run.finished);
    // Exit code 1 signals missing lines. The output lists paths relative to the checked folder,
    // and only the file that lacks the line.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("src/missing.cpp"));
    EXPECT_EQ(ReadAllBytes(tree.filePath("src/missing.cpp")), "int a;\n");
}

} // namespace

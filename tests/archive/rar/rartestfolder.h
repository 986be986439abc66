// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fixtures/rar4writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A temporary folder for the archives of one test.
class RarTest : public ::testing::Test
{
public:
    // Names a file inside the test's temporary folder; the file need not exist.
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // A failed write fails the test, but the path is returned either way.
    QString Write(const QString& name, const Rar4Archive& archive)
    {
        const QString path = Path(name);
        EXPECT_TRUE(WriteRar4(path, archive)) << name.toStdString();
        return path;
    }

    // The default data is the eleven bytes of "photo bytes", which the size totals in the listing
    // tests count.
    static Rar4Entry File(const QString& name, const QByteArray& data = "photo bytes")
    {
        Rar4Entry entry;
        entry.name = name;
        entry.data = data;
        return entry;
    }

    static Rar4Entry Folder(const QString& name)
    {
        Rar4Entry entry;
        entry.name = name;
        entry.directory = true;
        return entry;
    }

protected:
    // QTemporaryDir removes the folder and its archives when each test's fixture is destroyed.
    QTemporaryDir m_dir;
};

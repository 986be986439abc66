// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Everything below a folder, by path relative to it: a file's bytes, "<folder>"
// or "<link to TARGET>". Links are never followed.
QMap<QString, QByteArray> TreeOf(const QString& folder);

// The paths whose entries differ between two trees (added, removed or changed).
QStringList TreeDifferences(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after);

void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);

// The test's journals folder and home Trash, emptied.
QString JournalsFolder();
QString TrashFilesFolder();
void ClearJournalsAndTrash();
// The newest journal in the journals folder.
QString NewestJournal();

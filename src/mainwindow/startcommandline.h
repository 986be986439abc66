// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The folder a start names on its command line ("pictrove FOLDER"): the
// first argument after the program that is not an option. Empty when none.
QString FolderArgument(const QStringList& arguments);

// The command line a later start hands to the running copy: the program and
// the folder made absolute against workingFolder (the running copy has
// another working folder), each quoted when it holds a blank or a quote.
QString HandOverCommandLine(const QStringList& arguments, const QString& workingFolder);

// Splits a handed-over command line into its arguments: blanks separate,
// double quotes group, \\" inside quotes is a quote.
QStringList SplitCommandLine(const QString& commandLine);

// The folder named by a handed-over command line; empty when none.
QString FolderFromCommandLine(const QString& commandLine);

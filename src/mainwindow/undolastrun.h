// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class MessageBoxService;
class QWidget;

class QString;

// The window's Undo Last Run: works out what undoing the newest recorded
// unpack run (or the run whose journal file is named) would do, asks once
// with the counts, undoes it and tells what could not be undone.
void UndoLastRun(QWidget* parent, MessageBoxService& boxes);
void UndoRecordedRun(QWidget* parent, MessageBoxService& boxes, const QString& journalName);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "fixtures/recordinglauncher.h"
#include "reports/gui/resultsdialog.h"

#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

#include <functional>

// One text per top-level row, columns 0 and 1 joined by '|', for example "Valid Archives:|2".
inline QStringList SummaryRows(const ResultsDialog& dialog)
{
    QStringList rows;
    const QTreeWidget* list = dialog.SummaryList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1);
    return rows;
}

// Returns an empty array when the file cannot be opened.
inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The lines of a report as written: UTF-8 with a byte-order mark, CR LF.
inline QByteArray ReportBytes(const QStringList& lines)
{
    QByteArray bytes = "\xEF\xBB\xBF";
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// Rule line of 120 dashes, as the written reports use.
inline const QString kDashes(120, QLatin1Char('-'));

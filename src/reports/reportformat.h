// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

// Pieces shared by the scan and unpack reports and their dialogs.

// 120 hyphens.
QString ReportSeparator();

// "label" left-aligned in width characters, then the value ("%-22s%s").
QString ReportSummaryLine(const QString& label, const QString& value, int width);

// " %-20s%s" with the padded photo count: "     12 Photos       /path".
QString ReportArchiveLine(qint64 photos, const QString& path);

// "Monday, March 15, 2021 @02:05:09 PM", always in English.
QString FormatReportDateTime(const QDateTime& time);

// "%d:%02d:%02d" of a duration in seconds.
QString FormatElapsed(qint64 seconds);

// "PTV-SCAN 03-15-2021 (1615817109).txt": prefix, the start date, and the start
// time in seconds since 1970 as a signed 32-bit number.
QString ProposedReportName(const QString& prefix, const QDateTime& started);

// A photo's path as reports show it: runs of slashes (an absolute entry
// name joined to its folder) written as one. Dot segments are left as they
// are, so an unsafe name still shows what it asked for.
QString ReportPath(const QString& path);

// Deletes an existing report so that writing replaces it.
void RemoveExistingReport(const QString& path);

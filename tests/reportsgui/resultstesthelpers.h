#pragma once

#include "platform/desktoplauncher.h"
#include "reports/gui/cxresultsdialog.h"

#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>

#include <functional>

// Records what the dialogs hand to the desktop, and the dialog's state at the
// moment the written report is opened.
class RecordingLauncher : public DesktopLauncher
{
public:
    bool OpenWithDefault(const QString& path) override
    {
        requests << QStringLiteral("open ") + path;
        if (whileOpening)
            whileOpening();
        return true;
    }
    bool OpenUrl(const QUrl& url) override
    {
        requests << QStringLiteral("url ") + url.toString();
        return true;
    }
    bool RevealInFileManager(const QString& path) override
    {
        requests << QStringLiteral("reveal ") + path;
        return true;
    }

    QStringList requests;
    std::function<void()> whileOpening;
};

inline QStringList SummaryRows(const CXResultsDialog& dialog)
{
    QStringList rows;
    const QTreeWidget* list = dialog.SummaryList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1);
    return rows;
}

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

inline const QString kDashes(120, QLatin1Char('-'));

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

struct VersionNumbers;

// The modal about box: the logo, the product name, the version and the
// maker's notices, closed with OK.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // "Version %d.%d Build (%d.%d)" of major, minor, build and revision.
    static QString VersionText(const VersionNumbers& version);
};

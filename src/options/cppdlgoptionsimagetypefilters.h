// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "options/cxoptionspage.h"

#include <QList>

class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

// Image Type Filters: which installed image formats count as photos, and
// further extensions to extract. The filter text is rebuilt from the checked
// formats; the page cannot be left with no format checked.
class CPPDLGOptionsImageTypeFilters : public CXOptionsPage
{
public:
    explicit CPPDLGOptionsImageTypeFilters(CXSettings& settings, QWidget* parent = nullptr);

    void OnSetActive() override;
    bool OnKillActive() override;
    void OnCancel() override;

    void CollectValues(OptionsValues& values) const override;

    // ".jpg,.JPEG;; .png" as the page shows it: ".jpg; .jpeg; .png".
    static QString DisplayedFilterText(const QString& imageFilters);
    // "JPEG Decoder" -> "JPEG Image Format".
    static QString FormatName(const QString& friendlyName);

private:
    void FillList();
    void OnItemChanged(QTableWidgetItem* item);
    void ShowFilterText();

    QTableWidget* m_list;
    QLineEdit* m_filters;
    QLineEdit* m_otherTypes;
    QString m_filterText;
    bool m_suppressItemChanges = false;
};

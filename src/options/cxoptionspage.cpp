// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/cxoptionspage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

CXOptionsPage::CXOptionsPage(CXSettings& settings, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_group(new QGroupBox(QStringLiteral("Options")))
{
    // The page's own layout holds only the Options group; subclasses lay out their controls inside
    // OptionsGroup().
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_group);
}

QCheckBox* CXOptionsPage::MakeCheckBox(const QString& text, const char* objectName, bool checked)
{
    auto* box = new QCheckBox(text);
    box->setObjectName(QString::fromLatin1(objectName));
    // Checked before any handler is connected, so no toggled slot sees the start value.
    box->setChecked(checked);
    return box;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/aboutdialog.h"

#include "platform/desktoplauncher.h"
#include "shell/shellresources.h"
#include "update/updatecheck.h"
#include "update/updateserver.h"
#include "util/appinfo.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The colours of the product name, the version line and the two notice lines, given as red, green
// and blue.
const QColor kProductNameColour(50, 153, 255);
const QColor kVersionColour(53, 53, 53);
const QColor kNoticeColour(90, 90, 90);

// Made without a parent; the label passes to the dialog once the layout installed on it takes the
// label. The object name lets a caller find the label by name.
QLabel* MakeLabel(const QString& text, int pixelSize, bool bold, const QColor& colour, const QString& name)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    // QLabel draws its text in the palette's WindowText colour, so this sets the text colour
    // without a style sheet.
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent)
{
    // Runs before ProgramIcon and the logo pixmap below are loaded.
    InitShellResources();
    setWindowTitle(tr("About..."));
    setWindowIcon(ProgramIcon());
    // The dialog's background is white; without setAutoFillBackground the white palette colour
    // would not be painted.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("logo"));
    // An image that fails to load gives a null pixmap, and the logo label stays empty.
    logo->setPixmap(QPixmap(kLogoImage));
    logo->setAlignment(Qt::AlignTop);

    auto* productName
        = MakeLabel(kAppDisplayName, 20, true, kProductNameColour, QStringLiteral("productName"));
    auto* version
        = MakeLabel(VersionText(ProgramVersion()), 14, true, kVersionColour, QStringLiteral("versionLabel"));

    auto* description = MakeLabel(tr("Finds ZIP and RAR photo archives below a folder, unpacks the "
                                     "photos where the archives lie and checks every one it writes."),
        12, false, kNoticeColour, QStringLiteral("description"));
    description->setWordWrap(true);
    auto* copyright = MakeLabel(
        tr("Copyright © 2026 %1 and contributors.\nOpen-source software for the Linux desktop.")
            .arg(kAppMakerName),
        12, false, kNoticeColour, QStringLiteral("copyright"));
    // The address and the menu text are HTML-escaped because the label shows this as rich text,
    // where a '<' or '&' in either would break the link markup.
    auto* homePage
        = MakeLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                        .arg(HomePageUrl().toString().toHtmlEscaped(), HomePageMenuText().toHtmlEscaped()),
            12, false, kNoticeColour, QStringLiteral("homePage"));
    // Links only react once these flags are set. The handler ignores the address it is given and
    // calls OpenHomePage.
    homePage->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(homePage, &QLabel::linkActivated, this, [](const QString&) { OpenHomePage(); });

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(tr("&OK"), QDialogButtonBox::AcceptRole);
    // As the default button, OK takes Enter; its AcceptRole makes the box emit accepted, which
    // closes the dialog.
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->setSpacing(4);
    text->addWidget(productName);
    text->addWidget(version);
    text->addSpacing(10);
    text->addWidget(description);
    text->addSpacing(6);
    text->addWidget(copyright);
    text->addWidget(homePage);
    // The stretch keeps the OK button at the bottom of the text column however tall the dialog
    // grows.
    text->addStretch(1);
    text->addWidget(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 14, 12);
    layout->setSpacing(16);
    layout->addWidget(logo);
    layout->addLayout(text, 1);
    setMinimumSize(411, 218);
    setSizeGripEnabled(false);
}

QString AboutDialog::VersionText(const VersionNumbers& version)
{
    // tr lets a translation reorder the four places. For example, major 2, minor 1, build 7 and
    // revision 0 give "Version 2.1 Build (7.0)".
    return tr("Version %1.%2 Build (%3.%4)")
        .arg(version.major)
        .arg(version.minor)
        .arg(version.build)
        .arg(version.revision);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/imagetypefilterspage.h"

#include "imaging/codeccatalogue.h"
#include "settings/cxsettings.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Pixel width of the Image Format column; the Extension column takes the rest.
constexpr int kFormatColumnWidth = 210;

// Only marked for translation here; tr() translates it where it is shown.
const char* const kNoFormatMessage = QT_TRANSLATE_NOOP("ImageTypeFiltersPage",
    "Please choose at least one photo format (JPEG|PNG|BMP|TIFF|GIF|PSD) to include for before clicking OK.");

QString Replaced(QString text, const char* from, const char* to)
{
    return text.replace(QLatin1String(from), QLatin1String(to));
}

} // namespace

ImageTypeFiltersPage::ImageTypeFiltersPage(CXSettings& settings, QWidget* parent)
    : OptionsPage(settings, parent)
    , m_list(new QTableWidget(0, 2))
    , m_filters(new QLineEdit)
    , m_otherTypes(new QLineEdit)
{
    // The stored filters in display form; for example ".JPG,.PNG" becomes ".jpg; .png".
    m_filterText = DisplayedFilterText(settings.ImageFilters());

    m_list->setObjectName(QStringLiteral("Formats"));
    m_list->setHorizontalHeaderLabels({ tr("Image Format"), tr("Extension") });
    m_list->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // No text is editable; only the format column's check boxes change, through their
    // ItemIsUserCheckable flag.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setWordWrap(false);
    // The formats keep the catalogue's order; the header only marks the column.
    QHeaderView* header = m_list->horizontalHeader();
    header->setSortIndicator(0, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    header->setSectionsClickable(false);
    header->resizeSection(0, kFormatColumnWidth);
    header->setStretchLastSection(true);
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);

    m_filters->setObjectName(QStringLiteral("ImageFilters"));
    m_filters->setReadOnly(true);
    m_otherTypes->setObjectName(QStringLiteral("OtherTypes"));
    m_otherTypes->setText(settings.OtherTypes());

    auto* formatsLabel = new QLabel(tr("Image Formats to Extract & Validate"));
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(SheetLabel(SettingId::ImageFilters)));
    filterRow->addWidget(m_filters, 1);
    auto* otherLabel = new QLabel(SheetLabel(SettingId::OtherTypes));
    otherLabel->setWordWrap(true);
    otherLabel->setBuddy(m_otherTypes);

    auto* layout = new QVBoxLayout(OptionsGroup());
    layout->addWidget(formatsLabel);
    layout->addWidget(m_list, 1);
    layout->addLayout(filterRow);
    layout->addSpacing(6);
    layout->addWidget(otherLabel);
    layout->addWidget(m_otherTypes);

    // Filled before itemChanged is connected, so building the rows never rewrites the filter text.
    FillList();
    ShowFilterText();
    connect(m_list, &QTableWidget::itemChanged, this, &ImageTypeFiltersPage::OnItemChanged);
}

QString ImageTypeFiltersPage::DisplayedFilterText(const QString& imageFilters)
{
    // Trace for ".JPG, .PNG": lower-casing and trimming give ".jpg, .png", commas become ".jpg;
    // .png", "; " collapses to ".jpg;.png", and the last step restores ".jpg; .png".
    QString text = imageFilters.toLower().trimmed();
    text = Replaced(text, ",", ";");
    text = Replaced(text, "; ", ";");
    text = Replaced(text, ";;", ";");
    return Replaced(text, ";.", "; .");
}

QString ImageTypeFiltersPage::FormatName(const QString& friendlyName)
{
    QString name = friendlyName;
    // The longest suffix goes first: "PNG Format File Decoder" becomes "PNG Image Format", while
    // replacing " Decoder" first would give "PNG Format File Image Format".
    for (const char* suffix : { " Format File Decoder", " format file decoder", " Decoder", " decoder" })
        name = Replaced(name, suffix, " Image Format");
    return name;
}

void ImageTypeFiltersPage::FillList()
{
    QList<CXCodecInfo> decoders;
    EnumerateDecoders(decoders);
    // Spaces after separators are dropped so the filter text compares with the decoders'
    // extensions, whose commas become semicolons below.
    const QString filters = Replaced(m_filterText, "; .", ";.").toLower();
    // Set while filling so that OnItemChanged ignores the items being built.
    m_suppressItemChanges = true;
    m_list->setRowCount(int(decoders.size()));
    for (int row = 0; row < decoders.size(); ++row) {
        const CXCodecInfo& decoder = decoders.at(row);
        auto* name = new QTableWidgetItem(FormatName(decoder.friendlyName));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        name->setData(Qt::UserRole, row);
        const QString extensions = Replaced(decoder.fileExtensions.toLower(), ",", ";");
        // A row is checked when its whole extension list appears in the filter text, for example
        // ".jpg;.jpeg" inside ".jpg;.jpeg;.png".
        name->setCheckState(filters.contains(extensions) ? Qt::Checked : Qt::Unchecked);
        auto* extension = new QTableWidgetItem(decoder.fileExtensions);
        extension->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        extension->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_list->setItem(row, 0, name);
        m_list->setItem(row, 1, extension);
    }
    m_suppressItemChanges = false;
}

void ImageTypeFiltersPage::OnItemChanged(QTableWidgetItem* item)
{
    // Only check-box changes in the format column count, and none during a fill or after Reject.
    if (m_suppressItemChanges || item->column() != 0)
        return;
    QString text;
    for (int row = 0; row < m_list->rowCount(); ++row) {
        // Checked rows are gathered in table order, each extension text followed by a comma.
        if (m_list->item(row, 0)->checkState() == Qt::Checked)
            text += m_list->item(row, 1)->text() + QLatin1Char(',');
    }
    // Checked ".jpg,.jpeg" and ".png" give ".jpg; .jpeg; .png; ", stored trimmed as ".jpg; .jpeg;
    // .png;"; nothing checked gives an empty text.
    text = Replaced(Replaced(text.toLower(), ",", "; "), ";;", ";");
    if (text != m_filterText) {
        m_filterText = text.trimmed();
        // Only a changed selection marks the page displayed.
        SetDisplayed();
    }
    ShowFilterText();
}

void ImageTypeFiltersPage::ShowFilterText()
{
    m_filters->setText(m_filterText);
    m_filters->setCursorPosition(0);
}

void ImageTypeFiltersPage::Activate()
{
    // Turns change handling back on after a Reject.
    m_suppressItemChanges = false;
}

bool ImageTypeFiltersPage::ValidatePage()
{
    // An empty filter text means no format is checked; the page refuses and puts focus on the
    // list.
    if (m_filterText.isEmpty()) {
        ShowMessage(QMessageBox::Information, tr(kNoFormatMessage));
        m_list->setFocus();
        return false;
    }
    SetDisplayed();
    return true;
}

void ImageTypeFiltersPage::Reject()
{
    // From here on check-box changes are ignored, so the cancelled sheet leaves the filter text as
    // it was.
    m_suppressItemChanges = true;
}

void ImageTypeFiltersPage::CollectValues(OptionsValues& values) const
{
    // The filter text is stored lower-case and trimmed, and the other types exactly as typed.
    values.Set(SettingId::ImageFilters, m_filterText.toLower().trimmed());
    values.Set(SettingId::OtherTypes, m_otherTypes->text());
}

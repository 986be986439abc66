// SPDX-License-Identifier: GPL-3.0-or-later
#include "options/namelisteditor.h"

#include "util/textformat.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The order of this table sets the slot of each button, and m_buttons, the theme names, the tips
// and the commands are all indexed by that slot, so they must follow the same order.
constexpr int kButtonCount = 4;
constexpr int kButtonBits[kButtonCount] = { NameListEditor::kNewButton, NameListEditor::kDeleteButton,
    NameListEditor::kMoveUpButton, NameListEditor::kMoveDownButton };

// Returns the slot of a single button bit, or -1 for a bit that is not in the table or for several
// bits combined. ButtonIcon and the key handler index arrays with the result directly, so they
// need exactly one of the four bits.
int ButtonSlot(int bit)
{
    for (int i = 0; i < kButtonCount; ++i) {
        if (kButtonBits[i] == bit)
            return i;
    }
    return -1;
}

// A small plus, cross or arrow in the given colour.
QPixmap DrawnPixmap(int bit, const QColor& color)
{
    // 16 by 16 matches the icon size the buttons are given, and the transparent fill leaves only
    // the strokes visible.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // All coordinates stay between 3 and 13, so the 2-pixel round caps still fit inside the
    // 16-pixel square.
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    switch (bit) {
    case NameListEditor::kNewButton:
        painter.drawLine(QPointF(8, 3), QPointF(8, 13));
        painter.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case NameListEditor::kDeleteButton:
        painter.drawLine(QPointF(4, 4), QPointF(12, 12));
        painter.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case NameListEditor::kMoveUpButton:
        painter.drawPolyline(QPolygonF({ QPointF(3, 10), QPointF(8, 5), QPointF(13, 10) }));
        break;
    // Reached for kMoveDownButton and for any other bit: a chevron pointing down.
    default:
        painter.drawPolyline(QPolygonF({ QPointF(3, 6), QPointF(8, 11), QPointF(13, 6) }));
        break;
    }
    return pixmap;
}

// The theme's icon, or a drawn one for desktops whose icon theme lacks the
// standard names; greyed like the caption when the control is disabled.
QIcon ButtonIcon(int bit, const QPalette& palette)
{
    // Theme names in slot order: add, remove, up and down.
    static const char* const kThemeNames[kButtonCount] = { "list-add", "list-remove", "go-up", "go-down" };
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(kThemeNames[ButtonSlot(bit)]));
    // A themed icon is used as it is, with the theme's own disabled look.
    if (!themed.isNull())
        return themed;
    // The normal pixmap uses the active button-text colour, and a second pixmap in the disabled
    // window-text colour is registered for the Disabled mode, which a disabled tool button shows.
    QIcon icon(DrawnPixmap(bit, palette.color(QPalette::Active, QPalette::ButtonText)));
    icon.addPixmap(
        DrawnPixmap(bit, palette.color(QPalette::Disabled, QPalette::WindowText)), QIcon::Disabled);
    return icon;
}

// Writes an edited name back only when it is not empty: an emptied entry keeps
// its text (a new one is removed by the list box).
class NameDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Editors other than a line edit fall through to the default handling.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const auto* line = qobject_cast<QLineEdit*>(editor);
        // Returning without writing leaves the item's old text; for a row just added by OnNew that
        // text is still empty, so OnEditEnded removes the row.
        if (line && line->text().isEmpty())
            return;
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

} // namespace

// The list of a NameListEditor: reports edits and keys to its owner.
class NameListView : public QListWidget
{
    Q_OBJECT

public:
    explicit NameListView(NameListEditor* owner)
        : m_owner(owner)
    {
        // With single selection GetSelItem's first selected item is the only one.
        setSelectionMode(QAbstractItemView::SingleSelection);
        // Double-clicking an item, clicking an already selected item or the platform's edit key
        // opens the editor; a double-click on empty space is handled by mouseDoubleClickEvent
        // instead.
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
            | QAbstractItemView::EditKeyPressed);
        setItemDelegate(new NameDelegate(this));
        setUniformItemSizes(true);
    }

protected:
    // The base call runs first; only if an editor really opened is the state EditingState. The
    // m_editing check keeps a second notification from firing while an edit is already running,
    // and the row is saved because closeEditor no longer has the index.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        const bool result = QListWidget::edit(index, trigger, event);
        if (state() == QAbstractItemView::EditingState && !m_owner->m_editing) {
            m_editRow = index.row();
            m_owner->OnEditStarted();
        }
        return result;
    }

    // The base closes the editor first; Qt lets the delegate commit the text before the editor
    // closes, so the owner sees the final text. A RevertModelCache hint (Escape) is reported as
    // cancelled.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        QListWidget::closeEditor(editor, hint);
        if (m_owner->m_editing)
            m_owner->OnEditEnded(m_editRow, hint == QAbstractItemDelegate::RevertModelCache);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Only Ctrl, Alt and Shift count, so for example the keypad flag on an arrow key does not
        // stop Alt+Up from moving an item.
        const Qt::KeyboardModifiers modifiers
            = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
        // A key runs a command only with exactly the wanted modifiers and only when its button was
        // created and is enabled, so keys follow the same rules as the buttons, including being
        // blocked while editing.
        const auto runs = [&](int bit, Qt::KeyboardModifiers wanted) {
            return modifiers == wanted && m_owner->m_buttons[ButtonSlot(bit)]
                && m_owner->m_buttons[ButtonSlot(bit)]->isEnabled();
        };
        switch (event->key()) {
        case Qt::Key_Insert:
            if (runs(NameListEditor::kNewButton, Qt::NoModifier))
                return m_owner->OnNew();
            break;
        case Qt::Key_Delete:
            if (runs(NameListEditor::kDeleteButton, Qt::NoModifier))
                return m_owner->OnDelete();
            break;
        case Qt::Key_Up:
            if (runs(NameListEditor::kMoveUpButton, Qt::AltModifier))
                return m_owner->OnMoveUp();
            break;
        case Qt::Key_Down:
            if (runs(NameListEditor::kMoveDownButton, Qt::AltModifier))
                return m_owner->OnMoveDown();
            break;
        // Space with no modifier opens the editor on the current row.
        case Qt::Key_Space:
            if (modifiers == Qt::NoModifier && currentRow() >= 0)
                return m_owner->EditItem(currentRow());
            break;
        default:
            break;
        }
        // Other keys with Ctrl, Alt or Shift are left to the page.
        if (modifiers != Qt::NoModifier) {
            // Ignoring the event passes it on to the parent widget.
            event->ignore();
            return;
        }
        // Unmodified keys keep the list's normal navigation.
        QListWidget::keyPressEvent(event);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // Slot 0 is the New button, so a double-click below the items adds an entry only when that
        // button exists.
        if (!indexAt(event->position().toPoint()).isValid() && m_owner->m_buttons[0]) {
            m_owner->OnNew();
            return;
        }
        QListWidget::mouseDoubleClickEvent(event);
    }

private:
    NameListEditor* m_owner;
    // The row being edited, -1 until the first edit starts.
    int m_editRow = -1;
};

// The caption and the button bar form the top row, and the list below takes all remaining height;
// the button bar's layout stays empty until SetStandardButtons adds buttons.
NameListEditor::NameListEditor(const QString& caption, QWidget* parent)
    : QWidget(parent)
    , m_caption(new QLabel(caption))
    , m_buttonBar(new QWidget)
    , m_list(new NameListView(this))
{
    // This layout belongs to m_buttonBar, and SetStandardButtons reaches it through
    // m_buttonBar->layout().
    auto* buttons = new QHBoxLayout(m_buttonBar);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 0, 0, 0);
    // Stretch factor 1 on the caption pushes the buttons to the right edge.
    bar->addWidget(m_caption, 1);
    bar->addWidget(m_buttonBar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(bar);
    layout->addWidget(m_list, 1);
    // The caption's mnemonic and any focus given to the editor both go to the list.
    m_caption->setBuddy(m_list);
    setFocusProxy(m_list);
}

// Creates a button for each requested bit that has none yet; later calls can add buttons but never
// remove any. Example: New|Delete first, then MoveUp later, creates only the Move Up button on the
// second call.
void NameListEditor::SetStandardButtons(int buttons)
{
    // QT_TR_NOOP only marks the texts, and tr() translates them when the tooltip is set.
    static const char* const kTips[kButtonCount] = { QT_TR_NOOP("New"), QT_TR_NOOP("Delete"),
        QT_TR_NOOP("Move Item Up"), QT_TR_NOOP("Move Item Down") };
    using Command = void (NameListEditor::*)();
    static const Command kCommands[kButtonCount] = { &NameListEditor::OnNew, &NameListEditor::OnDelete,
        &NameListEditor::OnMoveUp, &NameListEditor::OnMoveDown };
    for (int i = 0; i < kButtonCount; ++i) {
        // Skips bits not asked for and slots already filled, so no button is created twice.
        if (!(buttons & kButtonBits[i]) || m_buttons[i])
            continue;
        auto* button = new QToolButton;
        button->setAutoRaise(true);
        button->setIcon(ButtonIcon(kButtonBits[i], palette()));
        button->setIconSize(QSize(16, 16));
        button->setToolTip(tr(kTips[i]));
        // The buttons never take focus, so focus stays on the list, where Insert, Delete and
        // Alt+arrows run the same commands.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, kCommands[i]);
        m_buttons[i] = button;
    }
    // Keep the table's order whatever order the bits were given in.
    for (QToolButton* button : m_buttons) {
        if (button)
            m_buttonBar->layout()->addWidget(button);
    }
    // New buttons take the current editing state, disabled if an edit is running.
    UpdateButtons();
}

// The editable flag is what lets the edit triggers open an editor. The data number goes into
// Qt::UserRole. Out-of-range positions append, and the real row is returned: with 3 rows, position
// 7 or -1 both give 3.
int NameListEditor::AddItem(const QString& text, int data, int position)
{
    auto* item = new QListWidgetItem(text);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(Qt::UserRole, data);
    if (position < 0 || position > m_list->count())
        position = m_list->count();
    m_list->insertItem(position, item);
    return position;
}

void NameListEditor::RemoveItem(int index)
{
    // takeItem gives null for an invalid row, and deleting null does nothing, so a bad index is
    // ignored.
    delete m_list->takeItem(index);
}

int NameListEditor::Count() const
{
    return m_list->count();
}

int NameListEditor::GetSelItem() const
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // -1 when nothing is selected, which can happen even while a row is current.
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

void NameListEditor::SelectItem(int index)
{
    // ClearAndSelect makes the row both current and the only selected one, so GetSelItem returns
    // it afterwards.
    m_list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

QString NameListEditor::GetItemText(int index) const
{
    const QListWidgetItem* item = m_list->item(index);
    return item ? item->text() : QString();
}

// An invalid index is ignored. The list gets focus and the row becomes current before editing, so
// keys continue from that row after the editor closes.
void NameListEditor::EditItem(int index)
{
    QListWidgetItem* item = m_list->item(index);
    if (!item)
        return;
    m_list->setFocus();
    m_list->setCurrentItem(item);
    // This goes through NameListView::edit, which sets m_editing via OnEditStarted.
    m_list->editItem(item);
}

void NameListEditor::SetNamesText(const QString& text)
{
    // Replaces all items: every name from the comma-separated text is appended in order.
    m_list->clear();
    QStringList names;
    SplitToUniqueList(text, names, QStringLiteral(","));
    for (const QString& name : names)
        AddItem(name);
}

// Joins the item texts with commas in list order, with no trimming; an empty list gives an empty
// string.
QString NameListEditor::NamesText() const
{
    QStringList names;
    for (int i = 0; i < Count(); ++i)
        names << GetItemText(i);
    return names.join(QLatin1Char(','));
}

QToolButton* NameListEditor::Button(StandardButton button) const
{
    // Null for a value that is not one of the four bits, or for a button that was never created.
    const int slot = ButtonSlot(button);
    return slot < 0 ? nullptr : m_buttons[slot];
}

void NameListEditor::OnNew()
{
    // The empty row is remembered in m_newRow so OnEditEnded can drop it if no name is entered.
    const int row = AddItem(QString());
    m_newRow = row;
    SelectItem(row);
    EditItem(row);
}

void NameListEditor::OnDelete()
{
    // Example: with 5 rows, deleting row 4 selects the new last row 3, while deleting row 1
    // selects the row that moved up into row 1.
    const int row = GetSelItem();
    if (row < 0)
        return;
    RemoveItem(row);
    if (Count() > 0)
        SelectItem(qMin(row, Count() - 1));
}

void NameListEditor::OnMoveUp()
{
    const int row = GetSelItem();
    // Row 0 and no selection (-1) both do nothing.
    if (row > 0)
        MoveItem(row, row - 1);
}

void NameListEditor::OnMoveDown()
{
    const int row = GetSelItem();
    // The last row and no selection both do nothing.
    if (row >= 0 && row + 1 < Count())
        MoveItem(row, row + 1);
}

QListWidget* NameListEditor::List() const
{
    return m_list;
}

void NameListEditor::OnEditStarted()
{
    // While m_editing is set every button is disabled, and NameListView::edit sends no further
    // start notices.
    m_editing = true;
    UpdateButtons();
}

void NameListEditor::OnEditEnded(int row, bool cancelled)
{
    // m_newRow is reset whatever happens, so a later edit of the same row is never taken for a new
    // entry.
    m_editing = false;
    // A new entry left empty, or abandoned with Escape, is not kept.
    if (row == m_newRow && (cancelled || GetItemText(row).isEmpty()))
        RemoveItem(row);
    m_newRow = -1;
    UpdateButtons();
}

void NameListEditor::UpdateButtons()
{
    // Every created button is enabled exactly when no edit is running.
    for (QToolButton* button : m_buttons) {
        if (button)
            button->setEnabled(!m_editing);
    }
}

void NameListEditor::MoveItem(int from, int to)
{
    // takeItem shifts later rows up before the insert, which gives the right result for moves to a
    // neighbouring row: moving row 1 to 2 takes row 1, the old row 2 becomes row 1, and the item
    // is inserted after it.
    QListWidgetItem* item = m_list->takeItem(from);
    m_list->insertItem(to, item);
    SelectItem(to);
}

#include "namelisteditor.moc"

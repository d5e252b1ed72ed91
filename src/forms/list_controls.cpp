/*
 * Gives the combo boxes, list boxes, tree views and list views that layout descriptions create
 * their property behaviour on top of the Qt item widgets; each list's items are read and written
 * as one text with a line per item, through Vcl::SplitLines and Vcl::JoinLines. A combo box leaves
 * its edit part unmade until the box is first shown or a text or length needs it. Until then its
 * Style is only remembered, and applyStyle is the one place that turns the edit part on or off.
 * Sorting goes through SortTexts rather than the widgets' own sorting.
 */
#include "forms/list_controls.h"

#include "common/polish_locale.h"

#include <QEvent>
#include <QLineEdit>

#include <functional>

TComboBox::TComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // The default size of a new box; selection starts empty.
    resize(145, 21);
    setCurrentIndex(-1);
}

void TComboBox::applyStyle()
{
    // Set before the early return so that a later Show event does not call this again.
    m_styleApplied = true;
    const bool editable = hasEditableStyle();
    if (editable == isEditable())
        return;
    // setEditable can move the current item, so the index is saved and put back afterwards.
    const int index = currentIndex();
    setEditable(editable);
    if (editable) {
        // Enter in the edit part must not append the typed text to the list.
        setInsertPolicy(QComboBox::NoInsert);
        if (m_maxLength > 0)
            lineEdit()->setMaxLength(m_maxLength);
    }
    setCurrentIndex(index);
}

bool TComboBox::event(QEvent *event)
{
    // Layout descriptions show a control before they set its properties, so a box built
    // from one is polished while its style is still the default; its edit part waits for
    // the first showing, when the style is final.
    if (event->type() == QEvent::Polish)
        m_polished = true;
    else if (event->type() == QEvent::Show && !m_styleApplied)
        applyStyle();
    return QComboBox::event(event);
}

QStringList TComboBox::items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << itemText(i);
    return out;
}

void TComboBox::setItems(const QString &text)
{
    // An editable box keeps its text over a new list, with no item chosen.
    const bool editable = countsAsEditable();
    // An editable box's text may match no item, and clear() would lose it.
    const QString keep = editable ? currentText() : QString();
    clear();
    QStringList list = Vcl::SplitLines(text);
    if (m_sorted)
        SortTexts(list);
    addItems(list);
    setCurrentIndex(-1);
    if (editable && !keep.isEmpty()) {
        // The edit part must exist before setEditText can show the kept text.
        applyStyle();
        setEditText(keep);
    }
}

void TComboBox::setItemIndex(int index)
{
    // An index outside the list clears the selection, as the system's list box does.
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void TComboBox::setText(const QString &text)
{
    if (hasEditableStyle())
        applyStyle();
    if (isEditable()) {
        // An exact, case-sensitive match selects that item; otherwise no item is chosen, but the
        // edit part still shows the text.
        const int i = findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        setCurrentIndex(i);
        setEditText(text);
    } else {
        // A list-only box shows text only when an item has it.
        setCurrentIndex(findText(text, Qt::MatchFixedString));
    }
}

void TComboBox::setStyle(Vcl::TComboBoxStyle style)
{
    m_style = style;
    // A box not yet shown and still list-only only remembers the style, which applyStyle takes up
    // at the first showing.
    if (m_styleApplied || isEditable())
        applyStyle();
}

void TComboBox::setSorted(bool on)
{
    // Turning sorting off keeps the present order and does not undo an earlier sort.
    m_sorted = on;
    if (on) {
        QStringList list = items();
        SortTexts(list);
        const QString cur = currentText();
        clear();
        addItems(list);
        // The item that was current is chosen again by its text, at its new row.
        setCurrentIndex(findText(cur));
    }
}

void TComboBox::setMaxLength(int length)
{
    // Negative lengths count as 0, which means no limit and is passed to the edit part as 32767.
    m_maxLength = qMax(0, length);
    // An editable style needs its edit part made before the limit can be put on it.
    if (hasEditableStyle())
        applyStyle();
    if (lineEdit())
        lineEdit()->setMaxLength(m_maxLength > 0 ? m_maxLength : 32767);
}

TListBox::TListBox(QWidget *parent)
    : QListWidget(parent)
{
    resize(121, 97);
}

QString TListBox::Items() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return Vcl::JoinLines(out);
}

void TListBox::setItems(const QString &text)
{
    clear();
    QStringList list = Vcl::SplitLines(text);
    if (m_sorted)
        SortTexts(list);
    addItems(list);
    setCurrentRow(-1);
}

void TListBox::setItemIndex(int index)
{
    // Unlike TComboBox::setItemIndex, an index outside the list is ignored and the selection is
    // kept; -1 clears it.
    if (index < -1 || index >= count())
        return;
    setCurrentRow(index);
}

void TListBox::setSorted(bool on)
{
    // The list widget's own sorting compares code points ("Ą" after "Z").
    m_sorted = on;
    if (on) {
        QStringList list;
        for (int i = 0; i < count(); ++i)
            list << item(i)->text();
        SortTexts(list);
        const QString current = currentItem() ? currentItem()->text() : QString();
        clear();
        addItems(list);
        const QList<QListWidgetItem *> found = findItems(current, Qt::MatchExactly);
        // An empty current text, or one no longer found, leaves no row selected.
        setCurrentRow(current.isEmpty() || found.isEmpty() ? -1 : row(found.constFirst()));
    }
}

void TListBox::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

TTreeView::TTreeView(QWidget *parent)
    : QTreeWidget(parent)
{
    resize(121, 97);
    setHeaderHidden(true);
}

void TTreeView::setReadOnly(bool on)
{
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

QString TTreeView::Items() const
{
    QStringList out;
    // Depth-first, parents before their children, one tab per level, so that setItems reads the
    // result back as the same tree.
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int level) {
        out << QString(level, QLatin1Char('\t')) + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), level + 1);
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i), 0);
    return Vcl::JoinLines(out);
}

void TTreeView::setItems(const QString &text)
{
    clear();
    QList<QTreeWidgetItem *> stack;
    for (const QString &line : Vcl::SplitLines(text)) {
        // For example "A", "\tB", "\t\tC", "D" give A at the top, B under A, C under B and D at
        // the top again.
        int level = 0;
        while (level < line.size() && line.at(level) == QLatin1Char('\t'))
            ++level;
        // A line with more tabs than the open levels allow goes under the deepest open node.
        level = qMin(level, int(stack.size()));
        // Dropping the deeper entries leaves stack.last() as the parent of a level-N line.
        stack.resize(level);
        QTreeWidgetItem *item = level == 0 ? new QTreeWidgetItem(this) : new QTreeWidgetItem(stack.last());
        item->setText(0, line.mid(level));
        stack << item;
    }
}

TListView::TListView(QWidget *parent)
    : QTreeWidget(parent)
{
    resize(250, 150);
    setRootIsDecorated(false);
    setHeaderHidden(true);
}

void TListView::setViewStyle(Vcl::TViewStyle style)
{
    m_viewStyle = style;
    // Only the report style shows the column captions.
    setHeaderHidden(style != Vcl::vsReport);
}

QString TListView::Columns() const
{
    QStringList out;
    for (int i = 0; i < columnCount(); ++i)
        out << headerItem()->text(i);
    return Vcl::JoinLines(out);
}

void TListView::setColumns(const QString &captions)
{
    const QStringList list = Vcl::SplitLines(captions);
    // An empty text still leaves one column.
    setColumnCount(qMax(1, int(list.size())));
    setHeaderLabels(list);
}

void TListView::setReadOnly(bool on)
{
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
}

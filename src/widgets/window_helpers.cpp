/*
 * Provides free helpers for positioning windows, sizing tree and grid columns, choosing tool
 * icons, clearing table widgets, placing menus and building a dialog's confirm and cancel row. The
 * grid helpers handle table and tree views through qobject_cast and leave other views unchanged.
 * ToolIcon settles the icon theme once per process, on its first call.
 */
#include "window_helpers.h"

#include "common/app_paths.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

// Sums the widths of the visible columns other than column, plus the vertical header when a table
// shows one. Views that are neither tables nor trees give 0.
int otherColumnsWidth(QAbstractItemView *grid, int column, int count)
{
    int sum = 0;
    if (auto *table = qobject_cast<QTableView *>(grid)) {
        for (int c = 0; c < count; ++c) {
            if (c != column && !table->isColumnHidden(c))
                sum += table->columnWidth(c);
        }
        if (table->verticalHeader()->isVisible())
            sum += table->verticalHeader()->width();
    } else if (auto *tree = qobject_cast<QTreeView *>(grid)) {
        for (int c = 0; c < count; ++c) {
            if (c != column && !tree->isColumnHidden(c))
                sum += tree->columnWidth(c);
        }
    }
    return sum;
}

int columnCount(QAbstractItemView *grid)
{
    // A grid with no model has 0 columns, so the stretch helpers return at once.
    return grid->model() ? grid->model()->columnCount() : 0;
}

void setColumnWidth(QAbstractItemView *grid, int column, int width)
{
    // A negative width, when the other columns already exceed the grid, becomes 0.
    width = qMax(width, 0);
    if (auto *table = qobject_cast<QTableView *>(grid))
        table->setColumnWidth(column, width);
    else if (auto *tree = qobject_cast<QTreeView *>(grid))
        tree->setColumnWidth(column, width);
}

} // namespace

void CenterOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Uses the full screen geometry, task bars included. A 1920 by 1080 screen centres an 800 by
    // 600 window at (560, 240).
    const QRect area = screen->geometry();
    window->move(area.left() + (area.width() - window->width()) / 2, area.top() + (area.height() - window->height()) / 2);
}

int TreeContentWidth(QTreeWidget *tree)
{
    QStyleOptionViewItem option;
    option.initFrom(tree);
    option.font = tree->font();
    option.decorationSize = tree->iconSize();
    option.widget = tree;
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    int widest = 0;
    // The iterator visits every item, children of collapsed branches included.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // A decorated root takes one indentation for the branch indicators, and each ancestor adds
        // another. With indentation 20, a child of a top-level item in a decorated tree gets 40
        // pixels before its content.
        int depth = tree->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem *p = (*it)->parent(); p; p = p->parent())
            ++depth;
        const QModelIndex index = tree->indexFromItem(*it, 0);
        const int width = depth * tree->indentation() + tree->itemDelegateForIndex(index)->sizeHint(option, index).width();
        widest = std::max(widest, width);
    }
    // Adds the frame on both sides, room for a vertical scroll bar and 4 pixels of slack.
    return widest + 2 * tree->frameWidth() + tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree) + 4;
}

QIcon ToolIcon(const QString &name)
{
    // The package's theme is taken whatever the desktop's is; a desktop without a theme
    // (a bare X server) would otherwise leave the tool bars without pictures.
    static const bool themeChosen = [] {
        const QString theme = QStringLiteral("Adwaita");
        // Some platforms (offscreen, a bare X server) search no system folder for themes.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString &dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                            QStandardPaths::LocateDirectory))
            if (!paths.contains(dir))
                paths << dir;
        QIcon::setThemeSearchPaths(paths);
        // The theme is chosen only if its index.theme exists in some search path; otherwise every
        // call goes to the program's own SVG files.
        for (const QString &dir : paths) {
            if (QFileInfo::exists(dir + QLatin1Char('/') + theme + QStringLiteral("/index.theme"))) {
                QIcon::setThemeName(theme);
                return true;
            }
        }
        return false;
    }();
    // A name the theme lacks falls through to the program's own file.
    if (themeChosen && QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    const QString own = AppDir() + QStringLiteral("icons/tools/") + name + QStringLiteral(".svg");
    return QFileInfo::exists(own) ? QIcon(own) : QIcon();
}

void MaximizeWindow(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // Filling the available area first means that restoring from maximised keeps that size.
    if (screen)
        window->setGeometry(screen->availableGeometry());
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void StretchGridColumn(QAbstractItemView *grid, int column)
{
    if (!grid || column < 0 || column >= columnCount(grid))
        return;
    int width = grid->width() - otherColumnsWidth(grid, column, columnCount(grid));
    if (grid->verticalScrollBar() && grid->verticalScrollBar()->isVisible())
        width -= 17;
    setColumnWidth(grid, column, width);
}

void StretchDBGridColumn(QAbstractItemView *grid, int column)
{
    if (!grid || column < 0 || column >= columnCount(grid))
        return;
    // 25 pixels are subtracted whether or not a scroll bar shows.
    setColumnWidth(grid, column, grid->width() - otherColumnsWidth(grid, column, columnCount(grid)) - 25);
}

void ClearGrid(QTableWidget *grid, bool includeFixed)
{
    if (!grid)
        return;
    // takeItem hands over each item, and deleting it frees it. The row and column counts stay the
    // same; only the cells are emptied.
    for (int r = 0; r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c)
            delete grid->takeItem(r, c);
    }
    if (includeFixed) {
        for (int c = 0; c < grid->columnCount(); ++c)
            delete grid->takeHorizontalHeaderItem(c);
        for (int r = 0; r < grid->rowCount(); ++r)
            delete grid->takeVerticalHeaderItem(r);
    }
}

void PopupUnderButton(QMenu *menu, QAbstractButton *button, bool rightAligned)
{
    if (!menu || !button)
        return;
    // One pixel below the button's bottom edge, at its left edge, in global coordinates.
    const QPoint bottomLeft = button->mapToGlobal(QPoint(0, button->height() + 1));
    QPoint at = bottomLeft;
    if (rightAligned)
        at.setX(button->mapToGlobal(QPoint(button->width(), 0)).x() - menu->sizeHint().width());
    menu->popup(at);
}

QPushButton *AddChoiceButtons(QDialog *dialog, QBoxLayout *layout, const QString &okCaption)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(okCaption, dialog);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *cancel = new QPushButton(QStringLiteral("ESC Porzuć"), dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Neither button is auto-default, so Enter is left to the dialog's own key handling, such as
    // IsChoiceConfirmKey.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return ok;
}

bool IsChoiceConfirmKey(const QKeyEvent *event)
{
    // The keypad flag is masked off so keypad Enter counts as unmodified. Any other modifier, such
    // as Shift+Enter, is not a confirm key.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::NoModifier
           && (event->key() == Qt::Key_F2 || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
}

#pragma once
// Small window and grid helpers shared by the views.

class QAbstractItemView;
class QBoxLayout;
class QDialog;
class QKeyEvent;
class QPushButton;
class QString;
class QIcon;
class QMenu;
class QAbstractButton;
class QTableWidget;
class QTreeWidget;
class QWidget;

void CenterOnScreen(QWidget *window);
// The width a tree needs to show the first column of every item, collapsed branches
// included, without cutting it: indentation, picture, text, frame and scroll bar.
int TreeContentWidth(QTreeWidget *tree);
// A tool bar picture under its freedesktop name ("document-save", "format-text-bold"):
// from the icon theme the package installs (Adwaita), so that tool bars look the same on
// every desktop, else from the program's own pictures (AppDir + "icons/tools/" + name +
// ".svg"); null when neither has it.
QIcon ToolIcon(const QString &name);
// Maximises a window before it is shown. Where the window manager does not maximise (or
// there is none, as under a bare X server) the window still fills the screen's available
// area, and restoring it from the maximised state keeps that size.
void MaximizeWindow(QWidget *window);
// The column takes what the other columns leave of the grid's width (less 17 pixels when
// the grid shows a vertical scroll bar).
void StretchGridColumn(QAbstractItemView *grid, int column);
// The same for data grids, which always keep 25 pixels.
void StretchDBGridColumn(QAbstractItemView *grid, int column);
// Empties every cell (and the object attached to it); fixed rows and columns, the header
// texts here, only when includeFixed.
void ClearGrid(QTableWidget *grid, bool includeFixed);
// Opens the menu one pixel under the button, aligned with its left or right edge.
void PopupUnderButton(QMenu *menu, QAbstractButton *button, bool rightAligned);
// The row of a choosing window under its list: the confirming button (object name
// "btnOK") and "ESC Porzuć" ("btnCancel") at the right, neither taking Enter for itself,
// accepting and rejecting the dialog. Gives the confirming button.
QPushButton *AddChoiceButtons(QDialog *dialog, QBoxLayout *layout, const QString &okCaption);
// F2, Enter or the keypad's Enter without a modifier: the keys that confirm a choosing window.
bool IsChoiceConfirmKey(const QKeyEvent *event);

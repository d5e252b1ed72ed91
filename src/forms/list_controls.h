#pragma once
// The lists that layout descriptions create by class name: combo boxes, list boxes, tree and
// list views. Items arrive as one text, a line an item.

#include "forms/control_helpers.h"
#include "forms/graphic_objects.h"
#include "forms/layout_vocabulary.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

class TComboBox : public QComboBox
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clWindow)
    Q_PROPERTY(QString Items READ Items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(Vcl::TComboBoxStyle Style READ Style WRITE setStyle)
    Q_PROPERTY(bool Sorted READ Sorted WRITE setSorted)
    Q_PROPERTY(int DropDownCount READ maxVisibleItems WRITE setMaxVisibleItems)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE setMaxLength)
public:
    Q_INVOKABLE explicit TComboBox(QWidget *parent = nullptr);
    QStringList items() const;
    QString Items() const { return Vcl::JoinLines(items()); }
    void setItems(const QString &text);
    int ItemIndex() const { return currentIndex(); }
    void setItemIndex(int index);
    QString Text() const { return currentText(); }
    void setText(const QString &text);
    Vcl::TComboBoxStyle Style() const { return m_style; }
    void setStyle(Vcl::TComboBoxStyle style);
    bool Sorted() const { return m_sorted; }
    void setSorted(bool on);
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int length);

protected:
    bool event(QEvent *event) override;

private:
    // The edit part of editable styles is made when first needed (it is costly, and most
    // lists of a form only let the user choose): when the box is first shown, or earlier
    // when a text or length needs it.
    void applyStyle();
    bool hasEditableStyle() const { return m_style == Vcl::csDropDown || m_style == Vcl::csSimple; }
    // A polished box of an editable style counts as editable, its edit part made or not.
    bool countsAsEditable() const { return (m_polished || m_styleApplied) && hasEditableStyle(); }
    Vcl::TComboBoxStyle m_style = Vcl::csDropDown;
    bool m_styleApplied = false;
    bool m_polished = false;
    bool m_sorted = false;
    int m_maxLength = 0;
};

class TComboBoxEx : public TComboBox
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TComboBoxEx(QWidget *parent = nullptr)
        : TComboBox(parent)
    {
    }
};

class TListBox : public QListWidget
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clWindow)
    Q_PROPERTY(QString Items READ Items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
    Q_PROPERTY(bool Sorted READ Sorted WRITE setSorted)
    Q_PROPERTY(bool MultiSelect READ MultiSelect WRITE setMultiSelect)
public:
    Q_INVOKABLE explicit TListBox(QWidget *parent = nullptr);
    QString Items() const;
    void setItems(const QString &text);
    int ItemIndex() const { return currentRow(); }
    void setItemIndex(int index);
    bool Sorted() const { return m_sorted; }
    void setSorted(bool on);
    bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    void setMultiSelect(bool on);

private:
    bool m_sorted = false;
};

class TTreeView : public QTreeWidget
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clWindow)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)
    Q_PROPERTY(int Indent READ indentation WRITE setIndentation)
    Q_PROPERTY(bool ShowRoot READ rootIsDecorated WRITE setRootIsDecorated)
    Q_PROPERTY(QString Items READ Items WRITE setItems)
public:
    Q_INVOKABLE explicit TTreeView(QWidget *parent = nullptr);
    bool ReadOnly() const { return editTriggers() == QAbstractItemView::NoEditTriggers; }
    void setReadOnly(bool on);
    // One node a line; leading tabs give the level.
    QString Items() const;
    void setItems(const QString &text);
};

class TListView : public QTreeWidget
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clWindow)
    Q_PROPERTY(Vcl::TViewStyle ViewStyle READ ViewStyle WRITE setViewStyle)
    Q_PROPERTY(QString Columns READ Columns WRITE setColumns)
    Q_PROPERTY(bool RowSelect READ RowSelect WRITE setRowSelect)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)
public:
    Q_INVOKABLE explicit TListView(QWidget *parent = nullptr);
    Vcl::TViewStyle ViewStyle() const { return m_viewStyle; }
    void setViewStyle(Vcl::TViewStyle style);
    QString Columns() const;
    void setColumns(const QString &captions);
    bool RowSelect() const { return selectionBehavior() == QAbstractItemView::SelectRows; }
    void setRowSelect(bool on) { setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems); }
    bool ReadOnly() const { return editTriggers() == QAbstractItemView::NoEditTriggers; }
    void setReadOnly(bool on);

private:
    Vcl::TViewStyle m_viewStyle = Vcl::vsIcon;
};

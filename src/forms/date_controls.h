/*
 * Wraps a QDateTimeEdit and a QCalendarWidget with text-valued Qt properties: Date, plus Time,
 * Kind, Checked and ShowCheckbox on the picker. TCommonCalendar adds nothing but a second class
 * name for the month calendar. The Q_INVOKABLE constructors let the meta-object system create each
 * class from its name, and every property reads and writes through the getters and setters
 * declared here.
 */
#pragma once
// The date controls that layout descriptions create by class name: the date and time picker and
// the month calendars. Dates are read and written as "dd.mm.yyyy".

#include "forms/graphic_objects.h"
#include "forms/layout_vocabulary.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>

class TDateTimePicker : public QDateTimeEdit
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clWindow)
    Q_PROPERTY(QString Date READ DateText WRITE setDateText)
    Q_PROPERTY(QString Time READ TimeText WRITE setTimeText)
    Q_PROPERTY(Vcl::TDateTimeKind Kind READ Kind WRITE setKind)
    Q_PROPERTY(bool Checked READ Checked WRITE setChecked)
    Q_PROPERTY(bool ShowCheckbox READ ShowCheckbox WRITE setShowCheckbox)
public:
    Q_INVOKABLE explicit TDateTimePicker(QWidget *parent = nullptr);
    // "dd.mm.yyyy"
    QString DateText() const;
    void setDateText(const QString &text);
    // "hh:mm:ss"
    QString TimeText() const;
    void setTimeText(const QString &text);
    Vcl::TDateTimeKind Kind() const { return m_kind; }
    void setKind(Vcl::TDateTimeKind kind);
    // Checked and ShowCheckbox are only stored: nothing in the picker reads them, so they change
    // neither its look nor its value.
    bool Checked() const { return m_checked; }
    void setChecked(bool on) { m_checked = on; }
    bool ShowCheckbox() const { return m_showCheckbox; }
    void setShowCheckbox(bool on) { m_showCheckbox = on; }

private:
    // The date kind matches the constructor's calendar popup and date format; setKind changes
    // m_kind, the popup and the format together.
    Vcl::TDateTimeKind m_kind = Vcl::dtkDate;
    bool m_checked = true;
    bool m_showCheckbox = false;
};

class TMonthCalendar : public QCalendarWidget
{
    Q_OBJECT
    TW_CONTROL_PROPERTIES(Vcl::clWindow)
    Q_PROPERTY(QString Date READ DateText WRITE setDateText)
public:
    Q_INVOKABLE explicit TMonthCalendar(QWidget *parent = nullptr);
    QString DateText() const;
    void setDateText(const QString &text);
};

// Inherits everything, so it reads and writes its date exactly as TMonthCalendar does.
class TCommonCalendar : public TMonthCalendar
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TCommonCalendar(QWidget *parent = nullptr)
        : TMonthCalendar(parent)
    {
    }
};

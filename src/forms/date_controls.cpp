/*
 * Implements the date controls' text properties. Each converts between the widget's date or time
 * and text through DateToText, TextToDate or QTime parsing. A setter given text that does not
 * parse changes nothing, and both controls start on Today().
 */
#include "forms/date_controls.h"

#include "common/shared_routines.h"
#include "common/user_interface.h"

TDateTimePicker::TDateTimePicker(QWidget *parent)
    : QDateTimeEdit(parent)
{
    resize(186, 21);
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setDate(Today());
}

QString TDateTimePicker::DateText() const
{
    return DateToText(date());
}

void TDateTimePicker::setDateText(const QString &text)
{
    const QDate d = TextToDate(text);
    if (d.isValid())
        setDate(d);
}

QString TDateTimePicker::TimeText() const
{
    return time().toString(QStringLiteral("HH:mm:ss"));
}

void TDateTimePicker::setTimeText(const QString &text)
{
    // Tries seconds first, then hours and minutes alone: "9:05" fails the first format and sets
    // 09:05:00, while text matching neither leaves the time as it was.
    QTime t = QTime::fromString(text.trimmed(), QStringLiteral("H:mm:ss"));
    if (!t.isValid())
        t = QTime::fromString(text.trimmed(), QStringLiteral("H:mm"));
    if (t.isValid())
        setTime(t);
}

void TDateTimePicker::setKind(Vcl::TDateTimeKind kind)
{
    m_kind = kind;
    // Only the date kind keeps the calendar popup; any other kind shows the time as hours, minutes
    // and seconds.
    setCalendarPopup(kind == Vcl::dtkDate);
    setDisplayFormat(kind == Vcl::dtkDate ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("HH:mm:ss"));
}

TMonthCalendar::TMonthCalendar(QWidget *parent)
    : QCalendarWidget(parent)
{
    resize(191, 154);
    setGridVisible(false);
    setSelectedDate(Today());
}

QString TMonthCalendar::DateText() const
{
    return DateToText(selectedDate());
}

void TMonthCalendar::setDateText(const QString &text)
{
    const QDate d = TextToDate(text);
    if (d.isValid())
        setSelectedDate(d);
}

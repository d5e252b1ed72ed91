#pragma once
// A field control's value as text: the text of edits and labels, the number of calculator
// edits with ".", the item index of list-only combo boxes and radio groups, "1"/"0" for
// check boxes and radio buttons, the lines of memos. This is how a form's fields are
// collected and restored.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

// The lines of a field-values or field-comments text: split at carriage return, line
// feed or both, so a text written on any system reads the same.
QStringList FieldTextLines(const QString &text);

// One readable line of a field-values text.
struct TFieldValueLine
{
    int number = 0;
    QString value; // "\n" already turned back into a line break
};

// The readable lines of a field-values text, in order: the part before the first "=",
// trimmed, must be a decimal integer (a sign allowed); the value is everything after it,
// untrimmed. Every other line is skipped on its own. The form, the value setter and the
// command-line tool all read through this, so one text never reads two ways.
QList<TFieldValueLine> ParseFieldValues(const QString &text);

class TControlValueSetter : public QObject
{
    Q_OBJECT

public:
    explicit TControlValueSetter(QObject *owner = nullptr);

    // Empty text for a control of no known kind.
    QString GetControlValue(const QObject *control) const;
    // Ignored for a control of no known kind.
    void SetControlValue(QObject *control, const QString &text) const;

    // Fields are the components of a window whose tag is above 0; the tag is the number.
    // The first of owner's components carrying the number, none when there is none.
    static QObject *FindField(const QObject *owner, int number);
    // The field-values text: a line "number=value" per field in component order, line
    // breaks inside a value written as "\n", lines joined by "\r\n", none after the last.
    QString GetFieldValues(const QObject *owner) const;
    // Each line on its own: a number before the first "=", the value after it ("\n" back
    // to a line break). Lines without a number or without a field are skipped.
    void ApplyFieldValues(QObject *owner, const QString &text) const;
};

#pragma once
// A document's print data as the print manager hands it on: the numbered parameters of a
// print script and the report variables of a report template. Both come from the lines
// "number=value" of the field-values text; papyra-cli shows the same through print-params
// and template-vars.

#include <QList>
#include <QString>

struct TPrintParam
{
    int number = 0;
    QString value;
};

struct TReportVariable
{
    enum class Kind { Boolean, Number, Text };

    QString name;
    Kind kind = Kind::Text;
    // Text: the text itself; Number: the number as written in the print data; Boolean:
    // "True" or "False".
    QString value;

    // The constant as the template engine's expressions read it: a text in apostrophes
    // with any apostrophe inside doubled, a number or a Boolean as it stands.
    QString expression() const;
};

class TPrintData
{
public:
    TPrintData() = default;
    explicit TPrintData(const QString &fieldValues) : m_text(fieldValues) {}

    QString text() const { return m_text; }
    void setText(const QString &fieldValues) { m_text = fieldValues; }

    // The script parameters in the order of the lines: the text before the first "=" must
    // be an integer of at least 1; with capitals the whole line is upper-cased first.
    QList<TPrintParam> ScriptParams(bool capitals) const;

    // "shaddows" (the graphics option), "wer" (program title and version, lower-cased),
    // "wer1" (the maker), then one variable per print-data line numbered 1 or more, named
    // by its number and typed by TypeValue. A memo's "\n" becomes a line break.
    QList<TReportVariable> ReportVariables(bool capitals, bool graphics, const QString &zeroAs) const;

    // A print-data value as a report variable: a decimal number with "." shorter than 15
    // characters is a number, unless it has a leading zero before a second character other
    // than "." or "," (account numbers, postal codes); a number equal to 0 becomes the zero
    // text; anything else is a text.
    static TReportVariable TypeValue(const QString &name, const QString &value, const QString &zeroAs);

private:
    QString m_text;
};

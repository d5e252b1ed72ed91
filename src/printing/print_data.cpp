#include "print_data.h"

#include "common/program_version.h"
#include "common/shared_routines.h"

namespace {

// The number of a print-data line, 0 when the text before the first "=" is none.
struct TNumberedLine
{
    int number = 0;
    QString value;
};

QList<TNumberedLine> numberedLines(const QString &text, bool capitals)
{
    QList<TNumberedLine> lines;
    for (QStringView raw : QStringView(text).split(QLatin1Char('\n'))) {
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        const QString line = capitals ? raw.toString().toUpper() : raw.toString();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        bool ok = false;
        const int number = QStringView(line).left(eq).trimmed().toInt(&ok);
        if (!ok || number < 1)
            continue;
        lines.append({number, line.mid(eq + 1)});
    }
    return lines;
}

TReportVariable textVariable(const QString &name, const QString &text)
{
    return {name, TReportVariable::Kind::Text, text};
}

} // namespace

QString TReportVariable::expression() const
{
    if (kind != Kind::Text)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QList<TPrintParam> TPrintData::ScriptParams(bool capitals) const
{
    QList<TPrintParam> params;
    for (const TNumberedLine &line : numberedLines(m_text, capitals))
        params.append({line.number, line.value});
    return params;
}

QList<TReportVariable> TPrintData::ReportVariables(bool capitals, bool graphics, const QString &zeroAs) const
{
    QList<TReportVariable> variables;
    variables.append({QStringLiteral("shaddows"), TReportVariable::Kind::Boolean,
                      graphics ? QStringLiteral("True") : QStringLiteral("False")});
    variables.append(textVariable(QStringLiteral("wer"),
                                  ProgramTitle() + QLatin1Char(' ') + ProgramVersionText().trimmed().toLower()));
    variables.append(textVariable(QStringLiteral("wer1"), ProgramMaker()));
    // A memo's lines arrive joined by the two characters "\n" (upper-cased with the rest of
    // the line for capitals); a template gets the line breaks they stand for.
    const Qt::CaseSensitivity escape = capitals ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (TNumberedLine &line : numberedLines(m_text, capitals)) {
        line.value.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"), escape);
        variables.append(TypeValue(QString::number(line.number), line.value, zeroAs));
    }
    return variables;
}

TReportVariable TPrintData::TypeValue(const QString &name, const QString &value, const QString &zeroAs)
{
    double number = 0;
    if (!TextToFloat(value, number) || value.size() >= 15)
        return textVariable(name, value);
    if (value.size() >= 2 && value[0] == QLatin1Char('0') && value[1] != QLatin1Char('.') && value[1] != QLatin1Char(','))
        return textVariable(name, value);
    if (number == 0)
        return textVariable(name, zeroAs);
    return {name, TReportVariable::Kind::Number, value};
}

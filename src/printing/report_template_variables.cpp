#include "printing/report_template_variables.h"

#include "common/shared_routines.h"

#include <QStringList>

using namespace Qt::StringLiterals;

QString QuoteTemplateText(const QString &text)
{
    QString inner = text;
    inner.replace(u"'"_s, u"''"_s);
    return u'\'' + inner + u'\'';
}

QString TemplateVariableValue(const QString &value, const QString &zeroAs)
{
    double number = 0;
    if (!TextToFloat(value, number) || value.size() >= 15)
        return QuoteTemplateText(value);
    // Leading zeros belong to account numbers, postal codes and the like; a number would
    // lose them.
    if (value.size() >= 2 && value[0] == u'0' && value[1] != u'.' && value[1] != u',')
        return QuoteTemplateText(value);
    if (number == 0)
        return QuoteTemplateText(zeroAs);
    return value;
}

std::vector<std::pair<QString, QString>> TemplateReportVariables(const QString &printData,
                                                                 const TTemplateVariableOptions &options)
{
    std::vector<std::pair<QString, QString>> vars;
    vars.emplace_back(u"shaddows"_s, options.graphics ? u"True"_s : u"False"_s);
    vars.emplace_back(u"wer"_s, QuoteTemplateText(u"Papyra "_s + options.version.trimmed().toLower()));
    vars.emplace_back(u"wer1"_s, QuoteTemplateText(options.maker));
    QString data = printData;
    data.replace(u"\r\n"_s, u"\n"_s);
    for (QString line : data.split(u'\n')) {
        line.remove(u'\r');
        if (options.capitals)
            line = line.toUpper();
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        bool ok = false;
        const int n = line.left(eq).trimmed().toInt(&ok);
        if (!ok || n < 1)
            continue;
        vars.emplace_back(QString::number(n), TemplateVariableValue(line.mid(eq + 1), options.zeroAs));
    }
    return vars;
}

#pragma once
// The report variables a document's print hands to a template: the graphics option, the
// program's name and version, the maker, and one variable for every numbered line of the
// print data, typed as the template expects it (texts quoted, numbers as written).

#include <QString>

#include <utility>
#include <vector>

struct TTemplateVariableOptions
{
    bool graphics = true;
    bool capitals = false;
    QString zeroAs = QStringLiteral("-,--");
    QString version;             // the version text the main window shows
    QString maker = QStringLiteral("Zelto");
};

// 'text' with every apostrophe inside doubled, so that a text such as O'Neil stays one
// text constant.
QString QuoteTemplateText(const QString &text);
// The value of one print-data line as a report variable.
QString TemplateVariableValue(const QString &value, const QString &zeroAs);
// Name and value of every variable, in the order they are set.
std::vector<std::pair<QString, QString>> TemplateReportVariables(const QString &printData,
                                                                 const TTemplateVariableOptions &options);

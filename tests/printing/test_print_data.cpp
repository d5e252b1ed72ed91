// The print data as the print manager hands it on: script parameters and report variables.

#include "common/app_paths.h"
#include "printing/print_data.h"
#include "printing/template_reports.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace {

QStringList paramLines(const QList<TPrintParam> &params)
{
    QStringList lines;
    for (const TPrintParam &p : params)
        lines << QString::number(p.number) + QLatin1Char('=') + p.value;
    return lines;
}

QStringList variableLines(const QList<TReportVariable> &variables)
{
    QStringList lines;
    for (const TReportVariable &v : variables)
        lines << v.name + QLatin1Char('=') + v.expression();
    return lines;
}

TEST(PrintData, ScriptParamsSkipLinesWithoutAPositiveNumber)
{
    const TPrintData data(QStringLiteral("5=Kowalski\r\n0=zero\r\n-3=minus\r\nx=litery\r\nbez znaku\r\n"
                                         "12=a=b\r\n 7 =spacje \r\n\r\n3=\r\n99999999999=za duża\n2=żółw"));
    EXPECT_EQ(paramLines(data.ScriptParams(false)),
              (QStringList{QStringLiteral("5=Kowalski"), QStringLiteral("12=a=b"), QStringLiteral("7=spacje "),
                           QStringLiteral("3="), QStringLiteral("2=żółw")}));
    // Capitals upper-case the whole line, Polish letters too.
    EXPECT_EQ(paramLines(data.ScriptParams(true)),
              (QStringList{QStringLiteral("5=KOWALSKI"), QStringLiteral("12=A=B"), QStringLiteral("7=SPACJE "),
                           QStringLiteral("3="), QStringLiteral("2=ŻÓŁW")}));
}

TEST(PrintData, ValueTyping)
{
    struct Case
    {
        const char16_t *value;
        TReportVariable::Kind kind;
        const char16_t *expression;
    };
    using K = TReportVariable::Kind;
    const Case cases[] = {
        {u"0012345", K::Text, u"'0012345'"},           // leading zero kept
        {u"0.5", K::Number, u"0.5"},
        {u"0,5", K::Text, u"'0,5'"},                   // "," is not a decimal point here
        {u"0", K::Text, u"'-,--'"},                    // zero: the zero text
        {u"0.00", K::Text, u"'-,--'"},
        {u"-0", K::Text, u"'-,--'"},
        {u"1234.56", K::Number, u"1234.56"},
        {u"-12", K::Number, u"-12"},
        {u"12345678901234", K::Number, u"12345678901234"}, // 14 characters
        {u"123456789012345", K::Text, u"'123456789012345'"}, // 15 characters
        {u"00", K::Text, u"'00'"},
        {u"abc", K::Text, u"'abc'"},
        {u"", K::Text, u"''"},
        {u"O'Brien", K::Text, u"'O''Brien'"},          // an apostrophe cannot end the text early
        {u"1e3", K::Number, u"1e3"},
    };
    for (const Case &c : cases) {
        const QString value = QString::fromUtf16(c.value);
        const TReportVariable v = TPrintData::TypeValue(QStringLiteral("12"), value, QStringLiteral("-,--"));
        EXPECT_EQ(v.kind, c.kind) << value.toStdString();
        EXPECT_EQ(v.expression(), QString::fromUtf16(c.expression)) << value.toStdString();
        EXPECT_EQ(v.name, QStringLiteral("12"));
    }
}

TEST(PrintData, ReportVariablesInOrder)
{
    TTestDir dir;
    SetAppDirForTesting(dir.path());
    const TPrintData data(QStringLiteral("2=0\r\n1=Jan\r\n0=pominięte\r\n5=Kowalski"));
    EXPECT_EQ(variableLines(data.ReportVariables(true, false, QStringLiteral("0,00"))),
              (QStringList{QStringLiteral("shaddows=False"), QStringLiteral("wer='Papyra wersja 4.00'"),
                           QStringLiteral("wer1='Zelto'"), QStringLiteral("2='0,00'"), QStringLiteral("1='JAN'"),
                           QStringLiteral("5='KOWALSKI'")}));
    EXPECT_EQ(data.ReportVariables(false, true, QString()).first().expression(), QStringLiteral("True"));

    // The version is the main window's status text, trimmed and lower-cased.
    dir.write(QStringLiteral("podwersja.ini"), "  SP1 \r\n");
    EXPECT_EQ(data.ReportVariables(false, true, QString()).at(1).expression(), QStringLiteral("'Papyra wersja 4.00  sp1'"));
    SetAppDirForTesting(QString());
}

TEST(TemplateReports, NothingRegisteredMeansNoEngine)
{
    TemplateReports::SetFactory({});
    EXPECT_FALSE(TemplateReports::Registered());
    EXPECT_EQ(TemplateReports::Create(), nullptr);
    EXPECT_TRUE(TemplateReports::MissingEngineText().contains(QStringLiteral(".fr3")));
}

} // namespace

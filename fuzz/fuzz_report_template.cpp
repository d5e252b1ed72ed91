// libs: printing
// Any bytes as a report template (plain or compressed): loaded, prepared with no values,
// empty values and a document's values, and recorded on the page engine. Loading refuses or accepts, preparation
// succeeds or names its fault; neither may crash, hang or exhaust memory.
#include "common/user_interface.h"
#include "printing/print_data.h"
#include "printing/report_template_engine.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

namespace {

class TQuietUi : public TUserInterface
{
public:
    int showBox(int, const QString &, const QString &, int) override { return mrOk; }
    void showNotice(const QString &) override {}
    void hideNotice() override {}
    QString browseFolder(const QString &, const QString &) override { return QString(); }
    QString saveFileName(const QString &, const QString &, const QString &, const QString &) override { return QString(); }
    QString openFileName(const QString &, const QString &, const QString &) override { return QString(); }
    bool inputQuery(const QString &, const QString &, QString &) override { return false; }
    void reportUnhandledError(const QString &) override {}
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    static TQuietUi ui;
    SetUserInterface(&ui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TReportTemplate report;
    QString error;
    if (!report.loadData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), error))
        return 0;
    // What was read writes back and reads again to the same template.
    TReportTemplate again;
    if (!again.loadData(report.toData(size % 2 == 1), error) || !(again == report))
        __builtin_trap();
    // A new document has no values or empty ones, and blank texts are where printing once
    // fell over: every template runs without values, with empty and blank values, and with
    // the values of a filled-in demo document, zero text included.
    static const QString demo = QStringLiteral("1=1234567890\r\n2=Firma \"Ala\" Sp. z o.o.\\nul. Długa 1\r\n3=4\r\n"
                                               "4=2026\r\n10=1234.56\r\n11=0\r\n12=0.5\r\n32=1\r\n"
                                               "33=61109010140000071219812874\r\n");
    static const QString empty = [] {
        QString text;
        for (int n = 1; n <= 45; ++n)
            text += QString::number(n) + (n % 2 ? QStringLiteral("=\r\n") : QStringLiteral("=  \r\n"));
        return text;
    }();
    for (const QString &values : {QString(), empty, demo}) {
        TReportTemplateEngine engine;
        engine.SetTemplate(report);
        engine.SetZeroText(QStringLiteral("-,--"));
        for (const TReportVariable &v : TPrintData(values).ReportVariables(size % 3 == 0, true, QStringLiteral("-,--")))
            engine.SetVariable(v.name, v.expression());
        if (engine.PrepareReport()) {
            TTemplatePrintOptions options;
            options.pages = QStringLiteral("1-3");
            engine.Dump(options);
        }
    }
    return 0;
}

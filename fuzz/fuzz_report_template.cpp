// libs: printing
// Any bytes as a report template (plain or compressed): loaded, prepared with a document's
// variables and recorded on the page engine. Loading refuses or accepts, preparation
// succeeds or names its fault; neither may crash, hang or exhaust memory.
#include "common/user_interface.h"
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
    TReportTemplateEngine engine;
    engine.SetTemplate(report);
    engine.SetVariable(QStringLiteral("shaddows"), QStringLiteral("True"));
    engine.SetVariable(QStringLiteral("1"), QStringLiteral("'1234567890'"));
    engine.SetVariable(QStringLiteral("2"), QStringLiteral("12.5"));
    engine.SetVariable(QStringLiteral("3"), QStringLiteral("'61109010140000071219812874'"));
    if (engine.PrepareReport()) {
        TTemplatePrintOptions options;
        options.pages = QStringLiteral("1-3");
        engine.Dump(options);
    }
    return 0;
}

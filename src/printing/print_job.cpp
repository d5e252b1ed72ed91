#include "print_job.h"

#include "common/app_paths.h"
#include "common/ini_file.h"
#include "common/path_resolver.h"
#include "printing/script_printer.h"

#include <QFileInfo>

namespace {

// The ini file drops blanks around values, and " " is one of the zero texts: the stored
// text is enclosed in quotes.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString unquoted(const QString &text)
{
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

} // namespace

QStringList TPrintJob::zeroTexts()
{
    return {QStringLiteral("0,00"), QStringLiteral("0"), QStringLiteral("-,--"), QStringLiteral("-"),
            QStringLiteral(" ")};
}

QString TPrintJob::settingsFile()
{
    return ConfigDir() + QStringLiteral("zeltovarko.ini");
}

TPrintJob::TOptions TPrintJob::LoadOptions(const QString &iniFile)
{
    TIniFile ini(iniFile);
    ini.load();
    TOptions options;
    const QString section = settingsSection();
    options.capitals = ini.readBool(section, QStringLiteral("Capitals"), options.capitals);
    options.graphics = ini.readBool(section, QStringLiteral("Graphics"), options.graphics);
    if (ini.valueExists(section, QStringLiteral("ZeroAs")))
        options.zeroAs = unquoted(ini.readString(section, QStringLiteral("ZeroAs")));
    return options;
}

bool TPrintJob::SaveOptions(const TOptions &options, const QString &iniFile)
{
    TIniFile ini(iniFile);
    ini.load();
    const QString section = settingsSection();
    ini.writeBool(section, QStringLiteral("Capitals"), options.capitals);
    ini.writeBool(section, QStringLiteral("Graphics"), options.graphics);
    ini.writeString(section, QStringLiteral("ZeroAs"), quoted(options.zeroAs));
    return ini.save();
}

void TPrintJob::SetPageCount(int pages)
{
    m_pages = QList<bool>(qBound(0, pages, 10000), true);
}

void TPrintJob::setPageChecked(int page, bool checked)
{
    if (page >= 1 && page <= m_pages.size())
        m_pages[page - 1] = checked;
}

bool TPrintJob::pageChecked(int page) const
{
    return page >= 1 && page <= m_pages.size() && m_pages.at(page - 1);
}

QString TPrintJob::selectedPages() const
{
    QStringList pages;
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i))
            pages << QString::number(i + 1);
    }
    return pages.join(QLatin1Char(','));
}

bool TPrintJob::IsTemplateFile(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("fr3"), Qt::CaseInsensitive) == 0;
}

QString TPrintJob::existingLayoutFile() const
{
    if (m_layoutFile.trimmed().isEmpty())
        return QString();
    const QString resolved = ResolvePath(m_layoutFile);
    return QFileInfo(resolved).isFile() ? resolved : QString();
}

QString TPrintJob::missingLayoutText() const
{
    return QStringLiteral("Wybrany formularz nie istnieje\n") + m_layoutFile;
}

void TPrintJob::PrepareScriptPrinter(TScriptPrinter &printer) const
{
    printer.setScriptFile(m_layoutFile);
    printer.setDescription(m_description);
    printer.setTitle(QStringLiteral("Drukowanie"));
    printer.setDataFile(QString());
    printer.setParamsFile(QString());
    printer.ClearParams();
    for (const TPrintParam &param : m_data.ScriptParams(m_options.capitals))
        printer.AddParam(param.number, param.value);
}

bool TPrintJob::RunScript(TScriptPrinter &printer, bool preview) const
{
    printer.SetPages(selectedPages());
    printer.setPrintGraphics(m_options.graphics);
    printer.setZeroAs(m_options.zeroAs);
    return preview ? printer.Preview() : printer.Print();
}

bool TPrintJob::PrepareTemplate(ITemplateReports &reports, QString *error) const
{
    const QString file = existingLayoutFile();
    if (file.isEmpty() || !reports.LoadFromFile(file)) {
        if (error)
            *error = file.isEmpty() ? missingLayoutText() : reports.LastError();
        return false;
    }
    reports.ClearVariables();
    reports.SetZeroText(m_options.zeroAs);
    const QList<TReportVariable> variables =
        m_data.ReportVariables(m_options.capitals, m_options.graphics, m_options.zeroAs);
    for (const TReportVariable &variable : variables)
        reports.SetVariable(variable.name, variable.expression());
    return true;
}

TTemplatePrintOptions TPrintJob::TemplatePrintOptions(const QString &printerName) const
{
    TTemplatePrintOptions options = m_templateOptions;
    options.pages = selectedPages();
    options.printerName = printerName;
    return options;
}

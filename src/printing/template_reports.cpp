#include "template_reports.h"

namespace {

TTemplateReportsFactory &factory()
{
    static TTemplateReportsFactory f;
    return f;
}

} // namespace

namespace TemplateReports {

void SetFactory(TTemplateReportsFactory f) { factory() = std::move(f); }

bool Registered() { return bool(factory()); }

std::unique_ptr<ITemplateReports> Create() { return factory() ? factory()() : nullptr; }

QString MissingEngineText()
{
    return QStringLiteral("Wydruki według szablonów raportów (.fr3) nie są dostępne w tej instalacji programu.\r\n"
                          "Wybierz formularz wydruku w postaci skryptu (.scr).");
}

} // namespace TemplateReports

#pragma once
// The page set-up of a report template page (paper, orientation, margins, duplex), asked in
// a small dialog; the designer sets one page with it, the preview every page of the report.

#include "printing/report_template.h"

class QWidget;

// Shows the dialog with the page's settings; on OK they are written into page (its objects
// stay as they are). True when the user confirmed and something changed.
bool EditTemplatePageSetup(QWidget *parent, TTemplatePage &page, const QString &title);

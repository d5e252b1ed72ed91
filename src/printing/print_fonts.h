#pragma once
// Form fonts on Linux. Scripts name the fonts their forms were laid out with; each name
// resolves to an installed family with the same metrics, so text widths (and with them
// clipping, right alignment and wrapping) match what the scripts were written for.

#include <QFont>
#include <QString>

struct TMWFontInfo;

// The installed family a form font name stands for ("ARIAL CE" -> "Liberation Sans").
QString ResolveFormFontFamily(const QString &formName);
// A QFont for a form font at its point size, hinting off so that widths scale linearly
// with the resolution of the surface.
QFont MakeFormFont(const TMWFontInfo &font);
// The line advance in inches that the Windows bitmap form fonts ("MS Sans Serif", "Small
// Fonts", "MS Serif") had at a point size; 0 for every other font. Forms laid out with them
// step their lines by the bitmap's whole-pixel height at 96 dpi, which their outline twins
// miss by a few tenths of a millimetre a line - centimetres down a page of a pre-printed form.
double BitmapFormFontLineHeight(const QString &formName, double pointSize);
// Registers the substitutions with Qt's font database (once per process).
void InstallFormFontSubstitutions();

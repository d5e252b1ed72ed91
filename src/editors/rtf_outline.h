#pragma once
// What a rich-text document says, written as plain lines for people and tests: its plain
// text, and its outline of paragraphs and runs of equally formatted characters.

#include <QString>

class QTextDocument;

// One line per paragraph; a line break inside a paragraph starts a new line as well.
QString RtfPlainText(const QTextDocument *document);

// Per paragraph "para align=left|center|right|justify bullet=0|1", then per run
// "  run font="NAME" size=N bold=0|1 italic=0|1 underline=0|1 strike=0|1 color=#RRGGBB
// text="TEXT"" (size in points; neighbouring runs alike are one run; in TEXT a line break is
// written \n and '"' and '\' get a '\' before them).
QString RtfOutline(const QTextDocument *document);

#pragma once
// Writes a QTextDocument as RTF that Windows-era and current word processors read: the
// Windows-1250 code page with "\'hh" escapes, "\uN" for characters outside it, a font
// table with the Central European character set and a colour table. Pure ASCII, so a note
// travels unchanged through any code page; the same content always gives the same bytes.

#include <QByteArray>
#include <QString>

class QTextDocument;

class TRtfWriter
{
public:
    static QByteArray write(const QTextDocument *document);
};

// The RTF of document as text (for the RTFText property and the database's note).
QString WriteRtfText(const QTextDocument *document);

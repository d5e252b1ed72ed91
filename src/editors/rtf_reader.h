#pragma once
// Reads rich text (RTF) into a QTextDocument: the subset letters and notes use — fonts,
// sizes, colours, bold, italic, underline, strike-through, alignment, indents, bullets,
// tabs and line breaks — from files written by current word processors and by the older
// Windows-era editors. Everything else (pictures, objects, field instructions, style
// sheets, unknown destinations) is passed over without being shown.

#include <QByteArray>
#include <QString>

class QTextDocument;

class TRtfReader
{
public:
    // Whether bytes start like an RTF file ("{\rtf", blanks before it allowed).
    static bool looksLikeRtf(const QByteArray &bytes);

    // Replaces the content of document with rtf. False (the document left empty) when the
    // text is not RTF at all. Damaged RTF — unbalanced braces, nesting deeper than any
    // editor writes, broken escapes, a \bin longer than the file — still gives the
    // readable part and true, with warning() saying what was passed over.
    bool read(const QByteArray &rtf, QTextDocument *document);

    QString errorString() const { return m_error; }
    QString warning() const { return m_warning; }

private:
    QString m_error;
    QString m_warning;
};

// The same for a note held as text: its characters are the bytes of the RTF in the
// Windows-1250 code page (how notes travel through the database and the RTFText property).
bool ReadRtfText(const QString &rtf, QTextDocument *document, QString *error = nullptr);

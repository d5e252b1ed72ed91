#pragma once
// What the checkers of papyra-cli found in a form author's files. The program reads those
// files in silence (a faulty line is skipped, an unknown name ignored); the checkers say
// each fault with its file and line, on stderr: "FILE:LINE: error: TEXT". Errors make the
// exit status 1; warnings (a file in another encoding than its kind uses) do not.

#include <QString>
#include <QTextStream>

class TMSXMLParser;
class TZeltoFormList;

class TCheckReport
{
public:
    explicit TCheckReport(QTextStream &err);

    // line 0: the file as a whole.
    void error(const QString &file, int line, const QString &text);
    void warning(const QString &file, int line, const QString &text);
    int errors() const { return m_errors; }
    // 1 when an error was said, else 0.
    int exitStatus() const { return m_errors > 0 ? 1 : 0; }

    // The encodings of the files a form type is made of: layouts, the catalogue and help
    // pages are UTF-8 (an XML file may declare another encoding, which then holds);
    // print scripts, expression files and import scripts are Windows-1250.
    enum TEncoding { UTF8, Windows1250 };
    // Warns when the bytes of file are plainly not in encoding: a byte that is no UTF-8,
    // or Polish letters written in UTF-8 where Windows-1250 is read (they would show as
    // "Ä…" for "ą"). The line is the first where it shows.
    void checkEncoding(const QString &file, TEncoding encoding);

    // Reads an XML file handed to a checker: its encoding checked, then parsed. False, with
    // the parse error said at its line (followed by consequence), when it does not parse.
    bool loadXml(const QString &file, TMSXMLParser &parser, const QString &consequence = QString());

private:
    void say(const QString &file, int line, const char *kind, const QString &text);

    QTextStream &m_err;
    int m_errors = 0;
};

// The standard controls and the fillable form classes with their built-in entries: what a
// catalogue may name and what a layout is built into.
void RegisterFormClasses(TZeltoFormList &forms);

// A values file as papyra-cli reads it: what calc and import write (UTF-8) and what the
// program writes (Windows-1250) both, told apart by their bytes, so no conversion is needed
// between the commands. False when the file cannot be read.
bool ReadValuesFile(const QString &fileName, QString &text);

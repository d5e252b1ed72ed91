#pragma once
// The one Windows-1250 codec of the program. Print scripts, expression files, import
// scripts, INI lists and field-values files are Windows-1250 texts.

#include <QByteArray>
#include <QString>

namespace Cp1250 {
// Bytes without a character in the code page come back as the C1 control of the same
// number, so a decode and encode round trip never loses a byte.
QString decode(const QByteArray &bytes);
// Characters outside the code page become "?".
QByteArray encode(const QString &text);
bool canEncode(const QString &text);
} // namespace Cp1250

// Whole-file helpers; false when the file cannot be read or written.
bool ReadCp1250File(const QString &fileName, QString &text);
bool WriteCp1250File(const QString &fileName, const QString &text);

// The code pages of the DOS ledger's files, numbered as the importers' PL property: 0 plain
// letters, 1 Mazovia, 2 Latin-2 (852), 3 overstrike (letter, backspace, mark), 4 Windows-1250.
// Only the eighteen Polish letters differ between them; every other byte is copied.
namespace LedgerCodePage {
constexpr int kPlain = 0;
constexpr int kMazovia = 1;
constexpr int kLatin2 = 2;
constexpr int kOverstrike = 3;
constexpr int kWindows1250 = 4;
bool isValid(int codePage);
} // namespace LedgerCodePage

// Converts the Polish letters of text from code page `from` to code page `to`. Plain
// letters carry no Polish letter, so a text read as code page 0 is copied as it is; an
// overstrike text is read by its three-byte groups. Unknown code pages copy the text.
QByteArray ConvertCodePage(int from, int to, const QByteArray &text);
// The same for a length-prefixed text of the given capacity: the result is cut to capacity.
QByteArray ConvertCodePage(int from, int to, const QByteArray &text, int capacity);
// A ledger text as the program's text: converted to Windows-1250 and decoded.
QString LedgerText(int codePage, const QByteArray &text);

/*
 * Translates the fixed English messages of the expression reader and tree into Polish for display.
 * A message is first compared whole against the fixed texts, then matched against the two patterns
 * that name an operator and a value kind, then against the patterns that carry one name, which is
 * substituted into the Polish text. Enum names such as "opMult" and kind names such as "Float" are
 * turned into symbols and Polish words on the way. A message none of these match is returned
 * unchanged.
 */
#include "expressions/expression_messages.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

// Maps the enum names that OperatorName puts into messages back to the symbols a user types, e.g.
// "opNEQ" to "<>"; any other name is returned as it is.
QString operatorText(const QString &name)
{
    static const struct
    {
        const char *name;
        const char *text;
    } operators[] = {{"opNot", "NOT"}, {"opExp", "^"},   {"opMult", "*"},  {"opDivide", "/"}, {"opDiv", "DIV"},
                     {"opMod", "MOD"}, {"opAnd", "AND"}, {"opShl", "SHL"}, {"opShr", "SHR"},  {"opPlus", "+"},
                     {"opMinus", "-"}, {"opOr", "OR"},   {"opXor", "XOR"}, {"opEq", "="},     {"opNEQ", "<>"},
                     {"opLT", "<"},    {"opGT", ">"},    {"opLTE", "<="},  {"opGTE", ">="}};
    for (const auto &o : operators)
        if (name == QLatin1String(o.name))
            return QString::fromLatin1(o.text);
    return name;
}

// Covers the kind names KindName produces, plus "prInteger" and "boolean", which appear in the
// "Cannot read … as …" messages of the base AsInteger and AsBoolean.
QString kindText(const QString &kind)
{
    if (kind == "String"_L1)
        return u"tekst"_s;
    if (kind == "Float"_L1)
        return u"liczba"_s;
    if (kind == "Integer"_L1 || kind == "prInteger"_L1)
        return u"liczba całkowita"_s;
    if (kind == "Boolean"_L1 || kind == "boolean"_L1)
        return u"wartość logiczna"_s;
    return kind;
}

} // namespace

QString ExpressionMessageInPolish(const QString &message)
{
    // Messages with a name in them: the pattern, and the Polish text with %1 for the name.
    static const struct
    {
        const char *pattern;
        const char *polish;
    } named[] = {
        {"^Unknown Identifier (.*)$", "nieznana nazwa „%1”"},
        {"^Invalid parameters? to (.*)$", "niepoprawne parametry funkcji %1"},
        {"^(.*) not appropriate$", "„%1” nie pasuje w tym miejscu"},
        {"^(\\w+) not allowed here$", "operator %1 nie jest dozwolony w tym miejscu"},
        {"^List index out of bounds \\((.*)\\)$", "numer parametru poza zakresem (%1)"},
        {"^cannot apply (\\w+) to boolean operands$", "operatora %1 nie można użyć dla wartości logicznych"},
    };
    static const struct
    {
        const char *english;
        const char *polish;
    } fixed[] = {
        {"Expression too complex", "wyrażenie jest zbyt złożone"},
        {"Floating point division by zero", "dzielenie przez zero"},
        {"Division by zero", "dzielenie przez zero"},
        {"Invalid floating point operation", "niedozwolone działanie na liczbach"},
        {"Floating point overflow", "wynik poza zakresem liczb"},
        {"Integer overflow", "wynik poza zakresem liczb całkowitych"},
        {"Bad numeric format", "niepoprawny zapis liczby"},
        {"Hex string too long", "liczba szesnastkowa jest za długa"},
        {"Invalid char in hex number", "niedozwolony znak w liczbie szesnastkowej"},
        {"Unterminated string", "tekst bez zamykającego apostrofu"},
        {"String too long", "tekst jest za długi"},
        {"invalid sub-expression", "niepoprawne wyrażenie w nawiasie"},
        {" ) expected", "brak nawiasu zamykającego „)”"},
        {"Unexpected end of factor", "wyrażenie urywa się"},
        {"Syntax error", "błąd składni"},
        {"Incorrectly formed parameters", "niepoprawnie zapisane parametry funkcji"},
    };
    // Fixed texts must match the whole message exactly, including the leading space of " )
    // expected".
    for (const auto &f : fixed)
        if (message == QLatin1String(f.english))
            return QString::fromUtf8(f.polish);
    // E.g. "Operator opPlus incompatible with Boolean" becomes "operator + nie działa na
    // wartościach typu wartość logiczna".
    static const QRegularExpression incompatible(u"^Operator (\\w+) incompatible with (\\w+)$"_s);
    if (const auto m = incompatible.match(message); m.hasMatch())
        return u"operator %1 nie działa na wartościach typu %2"_s.arg(operatorText(m.captured(1)), kindText(m.captured(2)));
    static const QRegularExpression unreadable(u"^Cannot read (\\w+) as (\\w+)$"_s);
    if (const auto m = unreadable.match(message); m.hasMatch())
        return u"wartość typu %1 tam, gdzie potrzebna jest wartość typu %2"_s.arg(kindText(m.captured(1)),
                                                                                    kindText(m.captured(2)));
    // The first pattern that matches wins. "Invalid parameters? to" accepts both "Invalid
    // parameter to COPY" and "Invalid parameters to If". A captured name starting with "op" is
    // shown as its symbol, so "opMult not allowed here" names "*".
    for (const auto &n : named) {
        const QRegularExpression pattern(QString::fromLatin1(n.pattern));
        if (const auto m = pattern.match(message); m.hasMatch()) {
            QString name = m.captured(1);
            if (name.startsWith("op"_L1))
                name = operatorText(name);
            return QString::fromUtf8(n.polish).arg(name);
        }
    }
    return message;
}

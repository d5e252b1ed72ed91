// Reading an expression text into a tree: the tokens, the precedence levels, and the
// callback that answers the names the library does not know itself.

#include "expression_tree.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Syntax faults throw EExpressionSyntax, while the tree nodes that the parser builds can throw
// EExpression from their constructors, e.g. for an operator that does not fit its operands.
[[noreturn]] void fail(const QString &message)
{
    throw EExpressionSyntax(message);
}

} // namespace

namespace {

// Other marks a character that no rule reads, such as "#" or a non-ASCII letter. Where an operand
// is expected it gives "Syntax error"; after a complete expression it gives "not appropriate".
enum class TokenKind { End, Integer, Float, String, Name, Boolean, Operator, LParen, RParen, Comma, Other };

// One token: its kind, the position of its first character (quoted in the "not appropriate"
// message), and the value field that its kind uses.
struct Token
{
    TokenKind kind = TokenKind::End;
    int start = 0;
    QString text;        // names (upper-case), strings, digits of too large integers
    double floatValue = 0;
    qint32 intValue = 0; // integers; Booleans as 0/1
    TOperator op = opNot;
};

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Only ASCII letters and "_" start a name, so an accented letter outside a string literal is an
// Other token.
bool isNameStart(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || isDigit(c);
}

// Value of a hex digit in either case, or -1 for anything else, which ends the digits of a "$"
// literal.
int hexValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - u'A' + 10;
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - u'a' + 10;
    return -1;
}

// Limits on literals: the characters of a number (an exponent's "-" included), the digits after
// "$", and the characters of a string after doubled apostrophes have been folded to one.
constexpr int kMaxNumberLength = 28;
constexpr int kMaxHexDigits = 255;
constexpr int kMaxStringLength = 256;

class Parser
{
public:
    // m_callback is held by reference, so the callback must outlive the parser; ParseExpression
    // keeps both alive within one call.
    Parser(const QString &text, const TIdentifierCallback &callback)
        : m_text(text)
        , m_callback(callback)
    {
        // The text ends at its first NUL character, as the original zero-terminated text did.
        const qsizetype nul = m_text.indexOf(QChar(0));
        if (nul >= 0)
            m_text.truncate(nul);
    }

    TExpressionPtr parse()
    {
        next();
        TExpressionPtr e = relational();
        // Anything left after the top-level expression is reported by its first character: "1 2"
        // gives "2 not appropriate" and "(1))" gives ") not appropriate".
        if (m_token.kind != TokenKind::End)
            fail(QStringLiteral("%1 not appropriate").arg(m_text.at(m_token.start)));
        return e;
    }

private:
    void next()
    {
        const int n = int(m_text.size());
        // Every code unit up to 32, control characters included, separates tokens.
        while (m_pos < n && m_text[m_pos].unicode() <= 32)
            ++m_pos;
        m_token = Token();
        m_token.start = m_pos;
        if (m_pos >= n)
            return;
        const QChar c = m_text[m_pos];
        auto symbol = [this](TOperator op, int length) {
            m_token.kind = TokenKind::Operator;
            m_token.op = op;
            m_pos += length;
        };
        // One character of lookahead serves the two-character operators <>, <= and >=; past the
        // end a null QChar matches none of them.
        const QChar following = m_pos + 1 < n ? m_text[m_pos + 1] : QChar();
        switch (c.unicode()) {
        case u'+': return symbol(opPlus, 1);
        case u'-': return symbol(opMinus, 1);
        case u'*': return symbol(opMult, 1);
        case u'/': return symbol(opDivide, 1);
        case u'^': return symbol(opExp, 1);
        case u'=': return symbol(opEq, 1);
        case u'<':
            if (following == QLatin1Char('>'))
                return symbol(opNEQ, 2);
            if (following == QLatin1Char('='))
                return symbol(opLTE, 2);
            return symbol(opLT, 1);
        case u'>':
            if (following == QLatin1Char('='))
                return symbol(opGTE, 2);
            return symbol(opGT, 1);
        case u'(': m_token.kind = TokenKind::LParen; ++m_pos; return;
        case u')': m_token.kind = TokenKind::RParen; ++m_pos; return;
        case u',': m_token.kind = TokenKind::Comma; ++m_pos; return;
        case u'$': return readHex();
        case u'\'': return readString();
        default: break;
        }
        // A point starts a number only when a digit follows it, so ".5" is a number and a lone "."
        // is an Other token.
        if (isDigit(c) || (c == QLatin1Char('.') && isDigit(following)))
            return readNumber();
        if (isNameStart(c))
            return readName();
        m_token.kind = TokenKind::Other;
        ++m_pos;
    }

    // Reads digits with at most one point and one exponent marker (e or E, optionally followed by
    // "-" but not "+"), and stops at the first other character. "1.2.3", "1e5e2", "2.5e1.0" and
    // "2E" fail as "Bad numeric format", as does any run longer than kMaxNumberLength.
    void readNumber()
    {
        const int n = int(m_text.size());
        const int from = m_pos;
        bool point = false;
        bool exponent = false;
        bool bad = false;
        int exponentDigits = 0;
        while (m_pos < n) {
            const QChar c = m_text[m_pos];
            if (isDigit(c)) {
                if (exponent)
                    ++exponentDigits;
            } else if (c == QLatin1Char('.')) {
                if (point || exponent)
                    bad = true;
                point = true;
            } else if (c == QLatin1Char('e') || c == QLatin1Char('E')) {
                if (exponent)
                    bad = true;
                exponent = true;
                // The minus is taken into the number only directly after the marker, so "1e-3" is
                // one token while "1-3" stays a subtraction.
                if (m_pos + 1 < n && m_text[m_pos + 1] == QLatin1Char('-'))
                    ++m_pos;
            } else {
                break;
            }
            ++m_pos;
        }
        const int length = m_pos - from;
        if (bad || (exponent && exponentDigits == 0) || length > kMaxNumberLength)
            fail(QStringLiteral("Bad numeric format"));
        // Room for the digits plus the "0" put before a leading point and after a bare one.
        char latin[kMaxNumberLength + 3];
        int used = 0;
        if (m_text[from] == QLatin1Char('.'))
            latin[used++] = '0';
        for (int i = from; i < m_pos; ++i) {
            latin[used++] = char(m_text[i].unicode());
            // "5." and "5.e3" are numbers; from_chars wants a digit after the point.
            if (m_text[i] == QLatin1Char('.') && (i + 1 == m_pos || !isDigit(m_text[i + 1])))
                latin[used++] = '0';
        }
        // Without a point or an exponent, the digits are summed in 64 bits, stopping once the
        // qint32 maximum is passed. 2147483647 stays an Integer, while 3000000000 becomes a String
        // token holding its digits.
        if (!point && !exponent) {
            qint64 v = 0;
            for (int i = 0; i < used && v <= std::numeric_limits<qint32>::max(); ++i)
                v = v * 10 + (latin[i] - '0');
            if (v <= std::numeric_limits<qint32>::max()) {
                m_token.kind = TokenKind::Integer;
                m_token.intValue = qint32(v);
            } else {
                m_token.kind = TokenKind::String;
                m_token.text = m_text.mid(from, length);
            }
            return;
        }
        // from_chars must consume every character and give a finite double, so "1e400" is refused.
        // By this point "5." has become "5.0" and ".5" has become "0.5".
        double v = 0;
        const auto result = std::from_chars(latin, latin + used, v);
        if (result.ec != std::errc() || result.ptr != latin + used || !std::isfinite(v))
            fail(QStringLiteral("Bad numeric format"));
        m_token.kind = TokenKind::Float;
        m_token.floatValue = v;
    }

    // Reads "$" and hex digits into an unsigned 32-bit value that is kept as the same bits, so
    // "$FFFFFFFF" is -1 and "$7FFFFFFF" is 2147483647.
    void readHex()
    {
        const int n = int(m_text.size());
        ++m_pos; // "$"
        int digits = 0;
        quint64 value = 0;
        bool tooLarge = false;
        while (m_pos < n && hexValue(m_text[m_pos]) >= 0) {
            if (++digits > kMaxHexDigits)
                fail(QStringLiteral("Hex string too long"));
            value = value * 16 + quint64(hexValue(m_text[m_pos]));
            // A value past 32 bits is only marked here and refused after the loop. So 256 or more
            // digits still report "Hex string too long" first, while "$" alone and "$100000000"
            // both give "Invalid char in hex number".
            if (value > 0xFFFFFFFFull) {
                tooLarge = true;
                value &= 0xFFFFFFFFull;
            }
            ++m_pos;
        }
        if (digits == 0 || tooLarge)
            fail(QStringLiteral("Invalid char in hex number"));
        m_token.kind = TokenKind::Integer;
        m_token.intValue = qint32(quint32(value));
    }

    // Reads up to the closing apostrophe; two apostrophes in a row stand for one, so 'It''s'
    // yields It's. More than kMaxStringLength characters gives "String too long", and running off
    // the end gives "Unterminated string".
    void readString()
    {
        const int n = int(m_text.size());
        ++m_pos; // opening apostrophe
        QString value;
        for (;;) {
            if (m_pos >= n)
                fail(QStringLiteral("Unterminated string"));
            const QChar c = m_text[m_pos++];
            if (c == QLatin1Char('\'')) {
                if (m_pos < n && m_text[m_pos] == QLatin1Char('\'')) {
                    ++m_pos;
                } else {
                    break;
                }
            }
            if (value.size() >= kMaxStringLength)
                fail(QStringLiteral("String too long"));
            value += c;
        }
        m_token.kind = TokenKind::String;
        m_token.text = value;
    }

    // Names are upper-cased, so "and", "True" and "if" match the word operators, the Booleans and
    // the built-in names below.
    void readName()
    {
        const int n = int(m_text.size());
        const int from = m_pos;
        while (m_pos < n && isNameChar(m_text[m_pos]))
            ++m_pos;
        const QString name = m_text.mid(from, m_pos - from).toUpper();
        static const struct {
            const char *word;
            TOperator op;
        } words[] = {{"NOT", opNot}, {"DIV", opDiv}, {"MOD", opMod}, {"AND", opAnd},
                     {"SHL", opShl}, {"SHR", opShr}, {"OR", opOr},   {"XOR", opXor}};
        for (const auto &w : words) {
            if (name == QLatin1String(w.word)) {
                m_token.kind = TokenKind::Operator;
                m_token.op = w.op;
                return;
            }
        }
        if (name == QLatin1String("TRUE") || name == QLatin1String("FALSE")) {
            m_token.kind = TokenKind::Boolean;
            m_token.intValue = name == QLatin1String("TRUE");
            return;
        }
        m_token.kind = TokenKind::Name;
        m_token.text = name;
    }

    bool atOperator(std::initializer_list<TOperator> ops) const
    {
        if (m_token.kind != TokenKind::Operator)
            return false;
        for (const TOperator op : ops)
            if (m_token.op == op)
                return true;
        return false;
    }

    // Each node's depth is fixed when it is built, so checking every new node stops a long chain
    // such as 1+1+…+1 as soon as it passes kMaxExpressionDepth.
    static TExpressionPtr bounded(TExpressionPtr node)
    {
        if (node->Depth() > kMaxExpressionDepth)
            fail(QStringLiteral("Expression too complex"));
        return node;
    }

    // Precedence rises from here: relational operators bind loosest, then + - OR XOR, then * / DIV
    // MOD AND SHL SHR, then ^, and the unary operators bind tightest. Each level is
    // left-associative, so 1 < 2 = TRUE reads as (1 < 2) = TRUE.
    TExpressionPtr relational()
    {
        TExpressionPtr left = additive();
        while (atOperator({opEq, opNEQ, opLT, opGT, opLTE, opGTE})) {
            const TOperator op = m_token.op;
            next();
            TExpressionPtr right = additive();
            left = bounded(std::make_unique<TRelationalOp>(op, std::move(left), std::move(right)));
        }
        return left;
    }

    TExpressionPtr additive()
    {
        TExpressionPtr left = multiplicative();
        while (atOperator({opPlus, opMinus, opOr, opXor})) {
            const TOperator op = m_token.op;
            next();
            TExpressionPtr right = multiplicative();
            left = bounded(std::make_unique<TBinaryOp>(op, std::move(left), std::move(right)));
        }
        return left;
    }

    TExpressionPtr multiplicative()
    {
        TExpressionPtr left = power();
        while (atOperator({opMult, opDivide, opDiv, opMod, opAnd, opShl, opShr})) {
            const TOperator op = m_token.op;
            next();
            TExpressionPtr right = power();
            left = bounded(std::make_unique<TBinaryOp>(op, std::move(left), std::move(right)));
        }
        return left;
    }

    // ^ is left-associative as well: 2 ^ 3 ^ 2 reads as (2 ^ 3) ^ 2, which is 64.
    TExpressionPtr power()
    {
        TExpressionPtr left = primary();
        while (atOperator({opExp})) {
            next();
            TExpressionPtr right = primary();
            left = bounded(std::make_unique<TBinaryOp>(opExp, std::move(left), std::move(right)));
        }
        return left;
    }

    // m_nesting counts the primary calls currently open, which bounds recursion through
    // parentheses, runs of unary operators and function arguments at kMaxExpressionNesting.
    TExpressionPtr primary()
    {
        if (++m_nesting > kMaxExpressionNesting)
            fail(QStringLiteral("Expression too complex"));
        TExpressionPtr result = primaryBody();
        --m_nesting;
        return result;
    }

    TExpressionPtr primaryBody()
    {
        switch (m_token.kind) {
        // A unary operator takes a primary as its operand, so -2 ^ 2 reads as (-2) ^ 2 and NOT A
        // AND B as (NOT A) AND B. A binary operator in this place, as in "* 2", gives "opMult not
        // allowed here".
        case TokenKind::Operator: {
            const TOperator op = m_token.op;
            if (op != opNot && op != opPlus && op != opMinus)
                fail(QStringLiteral("%1 not allowed here").arg(OperatorName(op)));
            next();
            TExpressionPtr operand = primary();
            return bounded(std::make_unique<TUnaryOp>(op, std::move(operand)));
        }
        case TokenKind::Integer: {
            auto node = std::make_unique<TIntegerLiteral>(m_token.intValue);
            next();
            return node;
        }
        case TokenKind::Float: {
            auto node = std::make_unique<TFloatLiteral>(m_token.floatValue);
            next();
            return node;
        }
        case TokenKind::String: {
            auto node = std::make_unique<TStringLiteral>(m_token.text);
            next();
            return node;
        }
        case TokenKind::Boolean: {
            auto node = std::make_unique<TBooleanLiteral>(m_token.intValue != 0);
            next();
            return node;
        }
        // Empty parentheses are refused at once; the inner expression starts again at the
        // relational level and must be closed by ")".
        case TokenKind::LParen: {
            next();
            if (m_token.kind == TokenKind::RParen)
                fail(QStringLiteral("invalid sub-expression"));
            TExpressionPtr inner = relational();
            if (m_token.kind != TokenKind::RParen)
                fail(QStringLiteral(" ) expected"));
            next();
            return inner;
        }
        case TokenKind::Name:
            return name();
        // These tokens mean an operand is missing, as in "1 +" or "(1 + )". fail does not return,
        // so control never falls into the next case.
        case TokenKind::End:
        case TokenKind::RParen:
        case TokenKind::Comma:
            fail(QStringLiteral("Unexpected end of factor"));
        case TokenKind::Other:
            break;
        }
        fail(QStringLiteral("Syntax error"));
    }

    // A name followed by "(" takes a comma-separated list whose items are full expressions.
    // Without "(", params stays null and is passed on as null to the function nodes and to the
    // callback. "PI()" reaches primaryBody with ")" and gives "Unexpected end of factor".
    TExpressionPtr name()
    {
        const QString id = m_token.text;
        next();
        TParameterListPtr params;
        if (m_token.kind == TokenKind::LParen) {
            params = std::make_unique<TParameterList>();
            do {
                next();
                params->Add(relational());
            } while (m_token.kind == TokenKind::Comma);
            if (m_token.kind != TokenKind::RParen)
                fail(QStringLiteral("Incorrectly formed parameters"));
            next();
        }
        // Built-in names are checked first (IF, the casts, then the math and string functions), so
        // the callback is asked only about other names and cannot replace these.
        if (id == QLatin1String("IF"))
            return bounded(std::make_unique<TConditional>(std::move(params)));
        if (id == QLatin1String("STRING"))
            return bounded(std::make_unique<TTypeCast>(id, std::move(params), vkString));
        if (id == QLatin1String("FLOAT"))
            return bounded(std::make_unique<TTypeCast>(id, std::move(params), vkFloat));
        if (id == QLatin1String("BOOLEAN"))
            return bounded(std::make_unique<TTypeCast>(id, std::move(params), vkBoolean));
        TMathExpression::TMathFunction math;
        if (TMathExpression::Find(id, math))
            return bounded(std::make_unique<TMathExpression>(math, std::move(params)));
        TStringExpression::TStringFunction string;
        if (TStringExpression::Find(id, string))
            return bounded(std::make_unique<TStringExpression>(string, std::move(params)));
        // A null answer from the callback, or the lack of a callback, makes the name an unknown
        // identifier.
        if (m_callback) {
            TExpressionPtr node = m_callback(id, params);
            if (node)
                return bounded(std::move(node));
        }
        fail(QStringLiteral("Unknown Identifier %1").arg(id));
    }

    QString m_text;
    const TIdentifierCallback &m_callback;
    int m_pos = 0;
    int m_nesting = 0;
    Token m_token;
};

} // namespace

// Parses the whole text in one pass; faults are thrown with the fixed English messages that
// ExpressionMessageInPolish knows.
TExpressionPtr ParseExpression(const QString &text, const TIdentifierCallback &callback)
{
    Parser parser(text, callback);
    return parser.parse();
}

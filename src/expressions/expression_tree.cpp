/*
 * Evaluates the trees that the reader builds. Each node fixes its ValueKind when it is
 * constructed, throwing at once for an operator that does not fit its operands, and answers later
 * through AsString, AsFloat, AsInteger and AsBoolean. The TExpression base versions widen from a
 * node's kind and throw EExpression for every other request, while arithmetic faults throw
 * EMathError with fixed texts. Operator and function nodes record a depth one above their deepest
 * child, which the reader bounds. Case changes only bring in characters that Cp1250::canEncode
 * accepts, and non-ASCII texts compare by their Cp1250 bytes.
 */
#include "expression_tree.h"

#include "common/code_page.h"
#include "common/shared_routines.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw EExpression(message);
}

// Arithmetic faults throw EMathError rather than EExpression and carry the fixed texts below.
[[noreturn]] void mathFail(const char *message)
{
    throw EMathError(QString::fromLatin1(message));
}

const char *const kOverflow = "Floating point overflow";
const char *const kInvalidOp = "Invalid floating point operation";
const char *const kZeroDivide = "Floating point division by zero";

// A float result that left the range of the double becomes the arithmetic fault the
// processor would have raised.
double checkedFloat(long double v)
{
    // Results are computed in long double and checked before narrowing. NaN is an invalid
    // operation, and 1e300 * 1e300 is an overflow here even where long double can still hold it.
    if (std::isnan(v))
        mathFail(kInvalidOp);
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<double>::max())
        mathFail(kOverflow);
    return double(v);
}

// Power is computed as exp(b * ln a), so the base must be above zero. 2 ^ 0.5 is about 1.414,
// while 0 ^ 2, (-2) ^ 2 and a NaN base raise an invalid operation.
double powerOf(double a, double b)
{
    if (!(a > 0))
        mathFail(kInvalidOp);
    return checkedFloat(std::exp((long double)b * std::log((long double)a)));
}

// Narrows a rounded value to qint32. NaN is an invalid operation, and anything outside
// -2147483648..2147483647, such as ROUND(3e9), is "Integer overflow".
qint32 toInteger(long double v)
{
    if (std::isnan(v))
        mathFail(kInvalidOp);
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        mathFail("Integer overflow");
    return qint32(v);
}

// Keeps the low 32 bits as two's complement, so integer + - * wrap: 2147483647 + 1 gives
// -2147483648.
qint32 wrap(qint64 v)
{
    return qint32(quint32(quint64(v)));
}

bool isRelational(TOperator op)
{
    return op >= opEq && op <= opGTE;
}

// The kind an operator gives for a common kind of its operands; false when the operator is
// not defined for that kind.
bool resultKind(TOperator op, ValueKind common, ValueKind &result)
{
    // String allows only + and comparisons, and Float rejects DIV, MOD and the bit words ("7.0 DIV
    // 2" is incompatible with Float). Integer accepts every other operator, but ^ and / give a
    // Float: 7 / 2 is 3.5, while 7 DIV 2 is 3.
    switch (common) {
    case vkString:
        if (op == opPlus) {
            result = vkString;
            return true;
        }
        if (isRelational(op)) {
            result = vkBoolean;
            return true;
        }
        return false;
    case vkFloat:
        if (op == opExp || op == opMult || op == opDivide || op == opPlus || op == opMinus) {
            result = vkFloat;
            return true;
        }
        if (isRelational(op)) {
            result = vkBoolean;
            return true;
        }
        return false;
    case vkInteger:
        if (op == opExp || op == opDivide) {
            result = vkFloat;
            return true;
        }
        if (isRelational(op)) {
            result = vkBoolean;
            return true;
        }
        result = vkInteger;
        return true;
    case vkBoolean:
        if (op == opNot || op == opAnd || op == opOr || op == opXor || op == opEq || op == opNEQ) {
            result = vkBoolean;
            return true;
        }
        return false;
    }
    return false;
}

[[noreturn]] void incompatible(TOperator op, ValueKind kind)
{
    fail(QStringLiteral("Operator %1 incompatible with %2").arg(OperatorName(op), KindName(kind)));
}

// Turns a three-way result (-1, 0 or 1) into the operator's answer; an operator that is not
// relational throws.
bool compareResult(TOperator op, int c)
{
    switch (op) {
    case opEq: return c == 0;
    case opNEQ: return c != 0;
    case opLT: return c < 0;
    case opGT: return c > 0;
    case opLTE: return c <= 0;
    case opGTE: return c >= 0;
    default: break;
    }
    fail(QStringLiteral("%1 is not relational operator").arg(OperatorName(op)));
}

bool isAscii(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Uses only <, so two NaNs would read as equal; the float comparison refuses NaN before calling
// this.
template <typename T>
int threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// ---- names and errors ----

QString KindName(ValueKind kind)
{
    switch (kind) {
    case vkString: return QStringLiteral("String");
    case vkFloat: return QStringLiteral("Float");
    case vkInteger: return QStringLiteral("Integer");
    case vkBoolean: return QStringLiteral("Boolean");
    }
    return QString();
}

// names is indexed by the TOperator value, so its order has to follow the enum's. Messages carry
// these names, and ExpressionMessageInPolish maps them back to symbols.
QString OperatorName(TOperator op)
{
    static const char *const names[] = {"opNot", "opExp",  "opMult", "opDivide", "opDiv", "opMod", "opAnd",
                                        "opShl", "opShr",  "opPlus", "opMinus",  "opOr",  "opXor", "opEq",
                                        "opNEQ", "opLT",   "opGT",   "opLTE",    "opGTE"};
    return QString::fromLatin1(names[op]);
}

// Keeps the message both as text and as its UTF-8 bytes.
EExpression::EExpression(const QString &message)
    : m_message(message)
    , m_what(message.toUtf8())
{
}

// ASCII letters are shifted directly. Any other character takes its upper-case form only when
// Cp1250::canEncode accepts that form, and otherwise stays as it is; LowerCaseText follows the
// same rule.
QString UpperCaseText(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c.unicode() < 0x80) {
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = QChar(c.unicode() - 32);
            continue;
        }
        const QChar upper = c.toUpper();
        if (upper != c && Cp1250::canEncode(QString(upper)))
            c = upper;
    }
    return result;
}

QString LowerCaseText(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c.unicode() < 0x80) {
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() + 32);
            continue;
        }
        const QChar lower = c.toLower();
        if (lower != c && Cp1250::canEncode(QString(lower)))
            c = lower;
    }
    return result;
}

// Texts that are pure ASCII compare by UTF-16 code units. Otherwise both are compared as Cp1250
// bytes, so accented letters sort by their byte values in that encoding. The result is reduced to
// -1, 0 or 1.
int CompareTexts(const QString &a, const QString &b)
{
    if (isAscii(a) && isAscii(b))
        return threeWay(QStringView(a).compare(QStringView(b)), 0);
    const QByteArray x = Cp1250::encode(a);
    const QByteArray y = Cp1250::encode(b);
    return threeWay(x.compare(y), 0);
}

// ---- base conversions ----

QString TExpression::AsString() const
{
    // The base readers widen from a node's kind: Float, Integer and Boolean read as text, Integer
    // and Boolean read as Float, and Boolean reads as Integer (TRUE is 1). Any other request, such
    // as AsFloat on a String, throws e.g. "Cannot read String as Float".
    switch (Kind()) {
    case vkFloat: return FloatToText(AsFloat());
    case vkInteger: return QString::number(AsInteger());
    case vkBoolean: return AsBoolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case vkString: break;
    }
    fail(QStringLiteral("Cannot read %1 as String").arg(KindName(Kind())));
}

double TExpression::AsFloat() const
{
    const ValueKind kind = Kind();
    if (kind == vkInteger)
        return AsInteger();
    if (kind == vkBoolean)
        return AsBoolean() ? 1 : 0;
    fail(QStringLiteral("Cannot read %1 as Float").arg(KindName(kind)));
}

// Float is not narrowed to Integer ("Cannot read Float as prInteger"); only Boolean is converted.
qint32 TExpression::AsInteger() const
{
    const ValueKind kind = Kind();
    if (kind == vkBoolean)
        return AsBoolean() ? 1 : 0;
    fail(QStringLiteral("Cannot read %1 as prInteger").arg(KindName(kind)));
}

// No kind converts to Boolean, so a node of another kind that is asked for a truth value throws.
bool TExpression::AsBoolean() const
{
    fail(QStringLiteral("Cannot read %1 as boolean").arg(KindName(Kind())));
}

// ---- parameters and literals ----

void TParameterList::Add(TExpressionPtr expression)
{
    m_items.push_back(std::move(expression));
}

// Indexes are zero-based; one outside the list throws "List index out of bounds (n)".
TExpression *TParameterList::Param(int index) const
{
    if (index < 0 || index >= Count())
        fail(QStringLiteral("List index out of bounds (%1)").arg(index));
    return m_items[std::size_t(index)].get();
}

// An empty list has depth 0, so a function call's depth is its deepest argument plus one.
int TParameterList::Depth() const
{
    int depth = 0;
    for (const TExpressionPtr &item : m_items)
        depth = std::max(depth, item->Depth());
    return depth;
}

QString TFloatLiteral::AsString() const
{
    return FloatToText(m_value);
}

QString TBooleanLiteral::AsString() const
{
    return m_value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// ---- operators ----

TUnaryOp::TUnaryOp(TOperator op, TExpressionPtr operand)
    : m_op(op)
    , m_operand(std::move(operand))
    , m_kind(m_operand->Kind())
{
    // The depth is recorded before the checks, and the node takes its operand's kind: -2 is an
    // Integer and NOT TRUE a Boolean.
    setDepth(m_operand->Depth() + 1);
    if (op != opNot && op != opPlus && op != opMinus)
        fail(QStringLiteral("%1 is not simple unary operator").arg(OperatorName(op)));
    bool allowed;
    // NOT works on Integer (bitwise) and Boolean; + and - work on Float and Integer, and + alone
    // also on String.
    if (op == opNot)
        allowed = m_kind == vkInteger || m_kind == vkBoolean;
    else
        allowed = m_kind == vkFloat || m_kind == vkInteger || (op == opPlus && m_kind == vkString);
    if (!allowed)
        incompatible(op, m_kind);
}

double TUnaryOp::AsFloat() const
{
    if (m_kind != vkFloat)
        return TExpression::AsFloat();
    const double v = m_operand->AsFloat();
    return m_op == opMinus ? -v : v;
}

qint32 TUnaryOp::AsInteger() const
{
    if (m_kind != vkInteger)
        return TExpression::AsInteger();
    const qint32 v = m_operand->AsInteger();
    switch (m_op) {
    // Negation wraps: -(-2147483648) stays -2147483648.
    case opMinus: return wrap(-qint64(v));
    case opNot: return ~v;
    default: return v;
    }
}

bool TUnaryOp::AsBoolean() const
{
    if (m_kind != vkBoolean)
        return TExpression::AsBoolean();
    return !m_operand->AsBoolean();
}

TBinaryOp::TBinaryOp(TOperator op, TExpressionPtr left, TExpressionPtr right)
    : m_op(op)
    , m_left(std::move(left))
    , m_right(std::move(right))
{
    setDepth(std::max(m_left->Depth(), m_right->Depth()) + 1);
    if (op == opNot || isRelational(op))
        fail(QStringLiteral("%1 is not a simple binary operator").arg(OperatorName(op)));
    // Both operands are read at the smaller ValueKind of the two, and resultKind sets the node's
    // own kind. A mismatch is thrown here at build time, before any value is read.
    m_operandKind = std::min(m_left->Kind(), m_right->Kind());
    if (!resultKind(op, m_operandKind, m_kind))
        incompatible(op, m_operandKind);
}

QString TBinaryOp::AsString() const
{
    if (m_kind == vkString)
        return m_left->AsString() + m_right->AsString();
    return TExpression::AsString();
}

double TBinaryOp::AsFloat() const
{
    if (m_kind != vkFloat)
        return TExpression::AsFloat();
    // Operands are widened to long double so that checkedFloat can catch results that a double
    // cannot hold.
    const long double a = m_left->AsFloat();
    const long double b = m_right->AsFloat();
    switch (m_op) {
    case opExp: return powerOf(double(a), double(b));
    case opMult: return checkedFloat(a * b);
    case opPlus: return checkedFloat(a + b);
    case opMinus: return checkedFloat(a - b);
    case opDivide:
        // 0 / 0 is an invalid operation; any other number divided by 0 is a division by zero.
        if (b == 0)
            mathFail(a == 0 ? kInvalidOp : kZeroDivide);
        return checkedFloat(a / b);
    default: break;
    }
    incompatible(m_op, m_operandKind);
}

qint32 TBinaryOp::AsInteger() const
{
    if (m_kind != vkInteger)
        return TExpression::AsInteger();
    const qint32 a = m_left->AsInteger();
    const qint32 b = m_right->AsInteger();
    switch (m_op) {
    case opMult: return wrap(qint64(a) * b);
    case opPlus: return wrap(qint64(a) + b);
    case opMinus: return wrap(qint64(a) - b);
    case opDiv:
    case opMod:
        if (b == 0)
            mathFail("Division by zero");
        // -2147483648 DIV -1 is the one quotient that does not fit and is an integer overflow,
        // while -2147483648 MOD -1 gives 0. Otherwise DIV truncates toward zero and MOD keeps the
        // sign of the left operand: -7 DIV 2 is -3, and -7 MOD 2 is -1.
        if (a == std::numeric_limits<qint32>::min() && b == -1) {
            if (m_op == opMod)
                return 0;
            mathFail("Integer overflow");
        }
        return m_op == opDiv ? a / b : a % b;
    case opAnd: return a & b;
    case opOr: return a | b;
    case opXor: return a ^ b;
    // Shifts use only the low five bits of the count and act on unsigned bits: 1 SHL 33 is 2, and
    // -1 SHR 28 is 15.
    case opShl: return qint32(quint32(a) << (quint32(b) & 31u));
    case opShr: return qint32(quint32(a) >> (quint32(b) & 31u));
    default: break;
    }
    incompatible(m_op, m_operandKind);
}

bool TBinaryOp::AsBoolean() const
{
    if (m_kind != vkBoolean)
        return TExpression::AsBoolean();
    switch (m_op) {
    // AND and OR skip the right operand when the left one already decides the result.
    case opAnd: return m_left->AsBoolean() && m_right->AsBoolean();
    case opOr: return m_left->AsBoolean() || m_right->AsBoolean();
    case opXor: return m_left->AsBoolean() != m_right->AsBoolean();
    default: break;
    }
    incompatible(m_op, m_operandKind);
}

TRelationalOp::TRelationalOp(TOperator op, TExpressionPtr left, TExpressionPtr right)
    : m_op(op)
    , m_left(std::move(left))
    , m_right(std::move(right))
{
    setDepth(std::max(m_left->Depth(), m_right->Depth()) + 1);
    if (!isRelational(op))
        fail(QStringLiteral("%1 is not relational operator").arg(OperatorName(op)));
    // Strings, floats and integers accept all six comparisons, Booleans only = and <>; TRUE <
    // FALSE is refused here as incompatible with Boolean.
    m_operandKind = std::min(m_left->Kind(), m_right->Kind());
    ValueKind result;
    if (!resultKind(op, m_operandKind, result))
        incompatible(op, m_operandKind);
}

QString TRelationalOp::AsString() const
{
    return TExpression::AsString();
}

double TRelationalOp::AsFloat() const
{
    return TExpression::AsFloat();
}

qint32 TRelationalOp::AsInteger() const
{
    return TExpression::AsInteger();
}

bool TRelationalOp::AsBoolean() const
{
    // Strings compare through CompareTexts, floats numerically with NaN refused, integers exactly,
    // and Booleans only for equality.
    switch (m_operandKind) {
    case vkString:
        return compareResult(m_op, CompareTexts(m_left->AsString(), m_right->AsString()));
    case vkFloat: {
        const double a = m_left->AsFloat();
        const double b = m_right->AsFloat();
        if (std::isnan(a) || std::isnan(b))
            mathFail(kInvalidOp);
        return compareResult(m_op, threeWay(a, b));
    }
    case vkInteger:
        return compareResult(m_op, threeWay(m_left->AsInteger(), m_right->AsInteger()));
    case vkBoolean:
        if (m_op != opEq && m_op != opNEQ)
            fail(QStringLiteral("cannot apply %1 to boolean operands").arg(OperatorName(m_op)));
        return (m_left->AsBoolean() == m_right->AsBoolean()) == (m_op == opEq);
    }
    return false;
}

// ---- functions ----

TFunction::TFunction(TParameterListPtr params)
    : m_params(std::move(params))
{
    // A call without parentheses has depth 1.
    setDepth((m_params ? m_params->Depth() : 0) + 1);
}

TTypeCast::TTypeCast(const QString &name, TParameterListPtr params, ValueKind target)
    : TFunction(std::move(params))
    , m_name(name)
    , m_target(target)
{
}

// Only the first argument is used. A cast with no arguments throws "Invalid parameter to STRING"
// (or FLOAT, or BOOLEAN), and the readers below pass straight through to the argument's own
// readers.
const TExpression *TTypeCast::operand() const
{
    if (ParameterCount() < 1)
        fail(QStringLiteral("Invalid parameter to %1").arg(m_name));
    return m_params->Param(0);
}

QString TTypeCast::AsString() const
{
    return operand()->AsString();
}

double TTypeCast::AsFloat() const
{
    return operand()->AsFloat();
}

qint32 TTypeCast::AsInteger() const
{
    return operand()->AsInteger();
}

bool TTypeCast::AsBoolean() const
{
    return operand()->AsBoolean();
}

namespace {

const char *const kMathNames[] = {"TRUNC", "ROUND", "ABS", "ARCTAN", "COS",  "SIN", "EXP",
                                  "LN",    "SQRT",  "SQR", "FRAC",   "INT",  "PI",  "POWER"};
const char *const kStringNames[] = {"UPPER", "LOWER", "COPY", "POS", "LENGTH"};

} // namespace

TMathExpression::TMathExpression(TMathFunction function, TParameterListPtr params)
    : TFunction(std::move(params))
    , m_function(function)
{
}

// Names are matched exactly against kMathNames, whose order must follow TMathFunction up to
// mfPower; the reader passes names in upper case.
bool TMathExpression::Find(const QString &name, TMathFunction &function)
{
    for (int i = 0; i <= mfPower; ++i) {
        if (name == QLatin1String(kMathNames[i])) {
            function = TMathFunction(i);
            return true;
        }
    }
    return false;
}

ValueKind TMathExpression::Kind() const
{
    // TRUNC and ROUND give an Integer; the other math functions give a Float.
    return m_function == mfTrunc || m_function == mfRound ? vkInteger : vkFloat;
}

void TMathExpression::checkParameters() const
{
    // PI ignores its arguments; POWER wants two, every other math function one, and no argument
    // may be of String kind.
    if (m_function == mfPi)
        return;
    const int wanted = m_function == mfPower ? 2 : 1;
    bool ok = ParameterCount() == wanted;
    for (int i = 0; ok && i < wanted; ++i)
        ok = m_params->Kind(i) != vkString;
    if (!ok)
        fail(QStringLiteral("Invalid parameter to %1").arg(QLatin1String(kMathNames[m_function])));
}

double TMathExpression::AsFloat() const
{
    checkParameters();
    if (m_function == mfPi)
        return 3.141592653589793;
    const long double x = m_params->AsFloat(0);
    switch (m_function) {
    case mfTrunc: return checkedFloat(std::trunc(x));
    // nearbyint rounds with the current rounding mode; in the default mode halves go to the even
    // neighbour, so ROUND(2.5) is 2 and ROUND(3.5) is 4.
    case mfRound: return checkedFloat(std::nearbyint(x));
    case mfAbs: return checkedFloat(std::fabs(x));
    case mfArcTan: return checkedFloat(std::atan(x));
    case mfCos:
    case mfSin:
        // Beyond 2^63 the processor leaves the argument unreduced; the result reads as 0.
        if (!(std::fabs(x) < 9223372036854775808.0L))
            return 0;
        return checkedFloat(m_function == mfCos ? std::cos(x) : std::sin(x));
    case mfExp: return checkedFloat(std::exp(x));
    // LN(0) is a division by zero; a negative or NaN argument is an invalid operation.
    case mfLn:
        if (x == 0)
            mathFail(kZeroDivide);
        if (!(x > 0))
            mathFail(kInvalidOp);
        return checkedFloat(std::log(x));
    case mfSqrt:
        if (!(x >= 0))
            mathFail(kInvalidOp);
        return checkedFloat(std::sqrt(x));
    case mfSqr: return checkedFloat(x * x);
    // FRAC keeps the sign: FRAC(-2.75) is -0.75.
    case mfFrac: return checkedFloat(x - std::trunc(x));
    case mfInt: return checkedFloat(std::trunc(x));
    case mfPower: return powerOf(double(x), m_params->AsFloat(1));
    case mfPi: break;
    }
    return 0;
}

qint32 TMathExpression::AsInteger() const
{
    if (Kind() != vkInteger)
        return TExpression::AsInteger();
    checkParameters();
    const long double x = m_params->AsFloat(0);
    // Integer reads round in long double and narrow through toInteger, so TRUNC(-2.7) is -2 and
    // TRUNC(1e10) overflows.
    return toInteger(m_function == mfTrunc ? std::trunc(x) : std::nearbyint(x));
}

TStringExpression::TStringExpression(TStringFunction function, TParameterListPtr params)
    : TFunction(std::move(params))
    , m_function(function)
{
}

// Matches exactly against kStringNames, whose order must follow TStringFunction up to sfLength.
bool TStringExpression::Find(const QString &name, TStringFunction &function)
{
    for (int i = 0; i <= sfLength; ++i) {
        if (name == QLatin1String(kStringNames[i])) {
            function = TStringFunction(i);
            return true;
        }
    }
    return false;
}

ValueKind TStringExpression::Kind() const
{
    return m_function == sfPos || m_function == sfLength ? vkInteger : vkString;
}

void TStringExpression::checkParameters() const
{
    bool ok;
    switch (m_function) {
    // COPY wants three arguments, the second and third of Integer or Boolean kind; POS wants two;
    // UPPER, LOWER and LENGTH want one.
    case sfCopy:
        ok = ParameterCount() == 3;
        for (int i = 1; ok && i < 3; ++i)
            ok = m_params->Kind(i) == vkInteger || m_params->Kind(i) == vkBoolean;
        break;
    case sfPos:
        ok = ParameterCount() == 2;
        break;
    default:
        ok = ParameterCount() == 1;
        break;
    }
    if (!ok)
        fail(QStringLiteral("Invalid parameter to %1").arg(QLatin1String(kStringNames[m_function])));
}

QString TStringExpression::AsString() const
{
    if (Kind() != vkString)
        return TExpression::AsString();
    checkParameters();
    const QString s = m_params->AsString(0);
    switch (m_function) {
    case sfUpper: return UpperCaseText(s);
    case sfLower: return LowerCaseText(s);
    // COPY(s, index, count) is 1-based: an index below 1 counts as 1, and a count of 0 or less, or
    // an index past the end, gives "". COPY('ABCDE', 2, 10) takes min(10, 5 - 2 + 1) = 4
    // characters, giving "BCDE".
    case sfCopy: {
        qint64 index = m_params->AsInteger(1);
        const qint64 count = m_params->AsInteger(2);
        if (index < 1)
            index = 1;
        if (count <= 0 || index > s.size())
            return QString();
        return s.mid(index - 1, qsizetype(std::min<qint64>(count, s.size() - index + 1)));
    }
    default: break;
    }
    return QString();
}

qint32 TStringExpression::AsInteger() const
{
    if (Kind() != vkInteger)
        return TExpression::AsInteger();
    checkParameters();
    // LENGTH counts UTF-16 code units.
    if (m_function == sfLength)
        return qint32(m_params->AsString(0).size());
    // POS(sub, s) gives the 1-based place of the first occurrence of sub in s, or 0 when it is
    // absent or sub is empty: POS('C', 'ABC') is 3.
    const QString sub = m_params->AsString(0);
    if (sub.isEmpty())
        return 0;
    return qint32(m_params->AsString(1).indexOf(sub) + 1);
}

TConditional::TConditional(TParameterListPtr params)
    : TFunction(std::move(params))
{
}

// IF needs exactly three arguments and a condition of Boolean kind. Only the chosen branch is
// returned, so the other one is not evaluated, and Resolved is applied to it again so that nested
// IFs reduce to the node that gives the value.
const TExpression *TConditional::Resolved() const
{
    if (ParameterCount() != 3)
        fail(QStringLiteral("Invalid parameters to If"));
    const TExpression *condition = m_params->Param(0)->Resolved();
    if (condition->Kind() != vkBoolean)
        fail(QStringLiteral("Invalid parameters to If"));
    return m_params->Param(condition->AsBoolean() ? 1 : 2)->Resolved();
}

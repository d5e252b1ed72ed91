/*
 * Turns a TReportTemplate into printed, previewed or exported pages. SetVariable parses each
 * variable once into a typed value. parse() gives the expression library a callback that resolves
 * <name> references, PAGE, TOTALPAGES, FORMAT and the user functions. PrepareReport evaluates
 * every object's condition and contents page by page into prepared pages that point back at the
 * template's pages and objects, and Record draws the chosen prepared pages into a TMWPrintObject.
 * SetTemplate, SetVariable and SetZeroText clear m_prepared, and each output method prepares again
 * when needed before recording; any failure leaves a Polish message in m_error.
 */
#include "printing/report_template_engine.h"

#include "common/path_resolver.h"
#include "common/regular_file.h"
#include "common/shared_routines.h"
#include "expressions/expression_messages.h"
#include "expressions/expression_tree.h"
#include "printing/barcode.h"
#include "printing/paper_sizes.h"
#include "printing/printers.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Variables are written <name> inside expressions; the name the expression library sees.
const QString kVariablePrefix = u"VAR__"_s;
// Pictures larger than this many pixels are refused rather than decoded.
constexpr qint64 kMaxPicturePixels = 40LL * 1000 * 1000;
// Texts keep a little room from their frame.
constexpr double kTextPadding = 0.5; // mm

// A fault outside the expression library (memory, most likely) still reaches the user in
// Polish.
QString internalError(const std::exception &ex)
{
    // The exception's own text, read as UTF-8, is appended in brackets after the Polish words.
    return u"błąd wewnętrzny programu (%1)"_s.arg(QString::fromUtf8(ex.what()));
}

// Positions count from 1, as in print scripts: substring("1234567890", 4, 2) gives "45"; a part
// past the end of s comes out shorter or empty rather than failing.
QString substring(const QString &s, int from, int count)
{
    return s.mid(from - 1, count);
}

// A user function's node: evaluated whenever its value is read, as every node is.
class TUserFunctionNode : public TExpression
{
public:
    // The node owns its parameter list; the function is called again on each AsString.
    TUserFunctionNode(const QString &name, TParameterListPtr params) : m_name(name), m_params(std::move(params)) {}
    QString AsString() const override
    {
        // Exactly one parameter is checked when the value is read, not when parsed, so the error
        // surfaces through evaluate().
        if (!m_params || m_params->Count() != 1)
            throw EExpression(u"Invalid parameter to %1"_s.arg(m_name));
        // A call CallUserFunction refuses (an NRB argument that is not 26 characters) prints as an
        // empty text.
        return TReportTemplateEngine::CallUserFunction(m_name, m_params->AsString(0)).value_or(QString());
    }
    ValueKind Kind() const override { return vkString; }

private:
    QString m_name;
    TParameterListPtr m_params;
};

// A numbered field that arrived as the zero text: it prints as the zero text and counts as
// 0 wherever a number is wanted, so that + and - (and comparisons with numbers) treat it as
// the zero it stands for.
class TZeroTextNode : public TExpression
{
public:
    explicit TZeroTextNode(const QString &text) : m_text(text) {}
    QString AsString() const override { return m_text; }
    double AsFloat() const override { return 0; }
    qint32 AsInteger() const override { return 0; }
    // Reporting integer kind makes truthOf read it through AsInteger, so a zero-text field counts
    // as false in a condition.
    ValueKind Kind() const override { return vkInteger; }

private:
    QString m_text;
};

// FORMAT(value, picture): a number through a number picture exactly as print scripts format
// amounts ("0" is a digit place too).
class TFormatNode : public TExpression
{
public:
    // The zero text is copied from the engine when the expression is parsed.
    TFormatNode(TParameterListPtr params, const QString &zeroText) : m_params(std::move(params)), m_zeroText(zeroText) {}
    QString AsString() const override
    {
        if (!m_params || m_params->Count() != 2)
            throw EExpression(u"Invalid parameter to FORMAT"_s);
        const TExpression *value = m_params->Param(0);
        double x = 0;
        // A zero-text field, looked at through Resolved(), is not formatted as 0 but prints its
        // own text unchanged.
        if (dynamic_cast<const TZeroTextNode *>(value->Resolved())) {
            return value->AsString();
        } else if (value->Kind() == vkString) {
            // The zero text and other texts print as they are.
            const QString text = value->AsString();
            // A text that is no number, e.g. "brak", prints as it is instead of failing.
            if (!TextToFloat(text, x))
                return text;
        } else {
            x = value->AsFloat();
        }
        // Surrounding blanks the picture produces are trimmed off.
        return FormatPicture(m_params->AsString(1), x, m_zeroText).trimmed();
    }
    ValueKind Kind() const override { return vkString; }

private:
    TParameterListPtr m_params;
    QString m_zeroText;
};

// <name> becomes VAR__name, outside string constants.
QString replaceVariableReferences(const QString &expression)
{
    QString out;
    out.reserve(expression.size() + 16);
    bool quoted = false;
    for (qsizetype i = 0; i < expression.size(); ++i) {
        const QChar ch = expression[i];
        // A doubled apostrophe toggles twice, so '' inside a constant keeps the scan inside it.
        if (ch == u'\'') {
            quoted = !quoted;
        } else if (!quoted && ch == u'<') {
            qsizetype j = i + 1;
            // A name is ASCII letters, digits and underscores only.
            while (j < expression.size() && (expression[j].isLetterOrNumber() || expression[j] == u'_')
                   && expression[j].unicode() < 128)
                ++j;
            // Without at least one name character and a closing >, the < is copied unchanged, so
            // "a < b" and "<>" stay operators; "<10>+1" becomes "VAR__10+1".
            if (j > i + 1 && j < expression.size() && expression[j] == u'>') {
                out += kVariablePrefix + expression.mid(i + 1, j - i - 1);
                // Together with the loop's ++i this skips the closing >.
                i = j;
                continue;
            }
        }
        out += ch;
    }
    return out;
}

// 'text' with doubled apostrophes: the text, whatever its length (the expression library
// stops string constants at 256 characters, and a document's field may be longer).
bool unquote(const QString &value, QString &text)
{
    // The value must start and end with an apostrophe.
    if (value.size() < 2 || !value.startsWith(u'\'') || !value.endsWith(u'\''))
        return false;
    const QString inner = value.mid(1, value.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        // Every apostrophe inside must be doubled; a lone one means the value is more than one
        // constant, e.g. "'a'+'b'", and the caller then parses it as an expression.
        if (inner[i] == u'\'') {
            if (i + 1 >= inner.size() || inner[i + 1] != u'\'')
                return false;
            ++i;
        }
    }
    text = inner;
    // "'it''s'" gives "it's".
    text.replace(u"''"_s, u"'"_s);
    return true;
}

bool truthOf(const TExpression &e)
{
    switch (e.Kind()) {
    case vkBoolean:
        return e.AsBoolean();
    case vkInteger:
        return e.AsInteger() != 0;
    case vkFloat:
        return e.AsFloat() != 0;
    case vkString: {
        // Texts count as true only as 1, X, T, TAK or TRUE after trimming and upper-casing: " tak
        // " is true, "N" false.
        const QString s = e.AsString().trimmed().toUpper();
        return s == "1"_L1 || s == "X"_L1 || s == "T"_L1 || s == "TAK"_L1 || s == "TRUE"_L1;
    }
    }
    return false;
}

// Reads the picture's size from its header first, so an oversized picture is refused before any
// pixels are decoded; on failure error is set and a null image returned.
QImage decodePicture(const QByteArray &bytes, QString &error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The reader's own allocation limit is lower than the documented picture limit; room
    // for the largest allowed picture at eight bytes a pixel (16-bit colour with alpha).
    reader.setAllocationLimit(int(kMaxPicturePixels * 8 / (1024 * 1024)) + 1);
    // An unreadable header gives an invalid size; the read below then decides.
    const QSize size = reader.size();
    // The product is taken in 64 bits; e.g. 8000 × 6000 = 48,000,000 pixels exceeds the 40,000,000
    // limit and is refused.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPicturePixels) {
        error = u"obraz jest za duży (%1 × %2 punktów)"_s.arg(size.width()).arg(size.height());
        return QImage();
    }
    QImage image = reader.read();
    if (image.isNull())
        error = u"to nie jest obraz, który program umie odczytać"_s;
    return image;
}

// Default, and any value outside the enum, maps to dxDefault.
TMWDuplex engineDuplex(TTemplateDuplex d)
{
    switch (d) {
    case TTemplateDuplex::Vertical:
        return dxVertical;
    case TTemplateDuplex::Horizontal:
        return dxHorizontal;
    case TTemplateDuplex::None:
        return dxNone;
    case TTemplateDuplex::Default:
        break;
    }
    return dxDefault;
}

} // namespace

TReportTemplateEngine::TReportTemplateEngine(const TPrintSetup &setup) : m_setup(setup)
{
}

// Keeps message for the caller and returns false, so failures read as "return fail(…)".
bool TReportTemplateEngine::fail(const QString &message)
{
    m_error = message;
    return false;
}

// On a failed load the previous template and prepared pages stay as they were.
bool TReportTemplateEngine::LoadFromFile(const QString &file)
{
    TReportTemplate t;
    QString error;
    if (!t.load(file, error))
        return fail(error);
    SetTemplate(t);
    return true;
}

void TReportTemplateEngine::SetTemplate(const TReportTemplate &report)
{
    // Prepared pages point into the old template's pages, so they are discarded before the
    // template is replaced.
    m_pages.clear();
    m_prepared = false;
    m_template = report;
    m_error.clear();
}

QString TReportTemplateEngine::ReportName() const
{
    if (!m_template.name.isEmpty())
        return m_template.name;
    // With no name in the template, the file's name without its directory is used.
    return QFileInfo(m_template.fileName).fileName();
}

// ---------------------------------------------------------------- variables

void TReportTemplateEngine::ClearVariables()
{
    m_variables.clear();
}

void TReportTemplateEngine::SetVariable(const QString &name, const QString &valueExpression)
{
    TVariable v;
    v.name = name;
    v.expression = valueExpression;
    const QString trimmed = valueExpression.trimmed();
    // A single quoted constant bypasses the parser, so a field longer than the library's
    // 256-character string limit keeps its whole text.
    if (unquote(trimmed, v.text)) {
        v.kind = vkString;
    } else {
        try {
            // Any other value is parsed and evaluated now, once; its kind decides which of text,
            // number and flag hold the value.
            const TExpressionPtr e = ParseExpression(trimmed);
            v.kind = e->Kind();
            switch (e->Kind()) {
            case vkString:
                v.text = e->AsString();
                break;
            case vkFloat:
                v.number = e->AsFloat();
                v.text = FloatToText(v.number);
                break;
            case vkInteger:
                v.number = e->AsInteger();
                v.text = e->AsString();
                break;
            case vkBoolean:
                v.flag = e->AsBoolean();
                v.text = e->AsString();
                break;
            }
        } catch (const EExpression &ex) {
            // A bad value is stored, not thrown; it is reported only when an expression actually
            // refers to this variable.
            v.error = ExpressionMessageInPolish(ex.message());
        } catch (const std::exception &ex) {
            v.error = internalError(ex);
        }
    }
    v.zero = holdsZeroText(v);
    // Keyed by the upper-cased name, so setting "abc" later replaces "ABC"; HasVariable and
    // VariableText upper-case their argument the same way.
    m_variables[name.toUpper()] = v;
    m_prepared = false;
}

void TReportTemplateEngine::SetZeroText(const QString &text)
{
    m_zeroText = text;
    // Whether a variable holds the zero text depends on the zero text, so every stored variable is
    // checked again.
    for (auto &[key, v] : m_variables)
        v.zero = holdsZeroText(v);
    m_prepared = false;
}

bool TReportTemplateEngine::holdsZeroText(const TVariable &v) const
{
    // Only a numbered name such as "12" qualifies: with zero text "-", variable 12 = '-' holds it,
    // while a variable named Suma = '-' does not.
    bool numbered = false;
    v.name.toInt(&numbered);
    // An empty zero text never matches.
    return numbered && v.kind == vkString && !m_zeroText.isEmpty() && v.text == m_zeroText;
}

bool TReportTemplateEngine::HasVariable(const QString &name) const
{
    return m_variables.count(name.toUpper()) > 0;
}

QString TReportTemplateEngine::VariableText(const QString &name) const
{
    const auto it = m_variables.find(name.toUpper());
    // A missing variable gives an empty text, the same as an empty value; HasVariable tells them
    // apart.
    return it == m_variables.end() ? QString() : it->second.text;
}

// ---------------------------------------------------------------- user functions

const std::vector<TReportTemplateEngine::TUserFunctionInfo> &TReportTemplateEngine::UserFunctions()
{
    // The declarations are kept as the templates of old registered them, misspelt result
    // type included: a template may quote them.
    static const std::vector<TUserFunctionInfo> functions = {
        {u"NIP3223"_s, u"function NIP3223(s:String):Stirng"_s, u"Formatuje NIP do postaci ###-##-##-###"_s},
        {u"NIP3322"_s, u"function NIP3322(s:String):Stirng"_s, u"Formatuje NIP do postaci ###-###-##-##"_s},
        {u"NRB"_s, u"function NRB(s:String):Stirng"_s, u"Formatuje numer rachunku bankowego"_s},
    };
    // Built once on first call and shared by all engines.
    return functions;
}

// known is set false only for a name this function does not handle; NRB with a wrong length
// returns nothing but leaves known true.
std::optional<QString> TReportTemplateEngine::CallUserFunction(const QString &name, const QString &s, bool *known)
{
    const QString upper = name.toUpper();
    if (known)
        *known = true;
    if (upper == "NIP3223"_L1)
        return substring(s, 1, 3) + u'-' + substring(s, 4, 2) + u'-' + substring(s, 6, 2) + u'-' + substring(s, 8, 3);
    if (upper == "NIP3322"_L1)
        return substring(s, 1, 3) + u'-' + substring(s, 4, 3) + u'-' + substring(s, 7, 2) + u'-' + substring(s, 9, 2);
    if (upper == "NRB"_L1) {
        // Exactly 26 characters: a number already containing spaces is refused.
        if (s.size() != 26)
            return std::nullopt;
        // Two leading characters, then six groups of four starting at 2, 6, 10, 14, 18 and 22,
        // together covering all 26.
        QStringList groups{s.left(2)};
        for (int i = 2; i < 26; i += 4)
            groups << s.mid(i, 4);
        return groups.join(u' ');
    }
    if (known)
        *known = false;
    return std::nullopt;
}

// ---------------------------------------------------------------- expressions

std::unique_ptr<TExpression> TReportTemplateEngine::parse(const QString &expression) const
{
    // Called for each identifier the library meets; returning nullptr leaves the name to the
    // library itself.
    const TIdentifierCallback callback = [this](const QString &name, TParameterListPtr &params) -> TExpressionPtr {
        QString key = name;
        // Only names rewritten from <name> carry the prefix; the variable is then looked up by the
        // bare name.
        if (key.startsWith(kVariablePrefix))
            key = key.mid(kVariablePrefix.size());
        else if (params && (name == "NIP3223"_L1 || name == "NIP3322"_L1 || name == "NRB"_L1))
            return std::make_unique<TUserFunctionNode>(name, std::move(params));
        else if (params && name == "FORMAT"_L1)
            return std::make_unique<TFormatNode>(std::move(params), m_zeroText);
        const auto it = m_variables.find(key);
        if (it != m_variables.end()) {
            const TVariable &v = it->second;
            // Referring to a variable whose value failed to parse is an error naming the variable,
            // its value and the reason.
            if (!v.error.isEmpty())
                throw EExpression(u"zmienna „%1” ma niepoprawną wartość %2 (%3)"_s.arg(v.name, v.expression, v.error));
            switch (ValueKind(v.kind)) {
            case vkString:
                // Zero-text fields get a node that prints the text yet counts as 0.
                if (v.zero)
                    return std::make_unique<TZeroTextNode>(v.text);
                return std::make_unique<TStringLiteral>(v.text);
            case vkFloat:
                return std::make_unique<TFloatLiteral>(v.number);
            case vkInteger:
                // Integers are stored as double and narrowed back here.
                return std::make_unique<TIntegerLiteral>(qint32(v.number));
            case vkBoolean:
                return std::make_unique<TBooleanLiteral>(v.flag);
            }
        }
        // PAGE is the template page being prepared, set by PrepareReport; TOTALPAGES is the
        // template's page count, not the number of pages chosen for output.
        if (!params && key == "PAGE"_L1)
            return std::make_unique<TIntegerLiteral>(m_currentPage);
        if (!params && key == "TOTALPAGES"_L1)
            return std::make_unique<TIntegerLiteral>(qint32(m_template.pages.size()));
        // Only <name> references reach this point; unknown plain identifiers fall through to
        // nullptr.
        if (name.startsWith(kVariablePrefix)) {
            // A field the document does not have (a form older than its template) prints
            // empty; a misspelt name is a fault of the template.
            bool numbered = false;
            key.toInt(&numbered);
            // <12> missing from the document prints empty; <Suma> missing is an error.
            if (numbered)
                return std::make_unique<TStringLiteral>(QString());
            throw EExpression(u"nie ma zmiennej „%1”"_s.arg(key));
        }
        return nullptr;
    };
    // References are rewritten to prefixed names before parsing so the callback can recognise
    // them.
    return ParseExpression(replaceVariableReferences(expression), callback);
}

// Gives both the text of the value and its truth from one parsed tree; on failure returns false
// with a Polish message and leaves out and truth unset.
bool TReportTemplateEngine::evaluate(const QString &expression, QString &out, bool &truth, QString &error) const
{
    try {
        const TExpressionPtr e = parse(expression);
        out = e->AsString();
        truth = truthOf(*e);
        return true;
    } catch (const EExpression &ex) {
        error = ExpressionMessageInPolish(ex.message());
    } catch (const std::exception &ex) {
        error = internalError(ex);
    }
    return false;
}

// "Suma: [<10> + <11>] zł": each [expression] replaced by its value; [[ is a bracket.
bool TReportTemplateEngine::evaluateText(const QString &text, QString &out, QString &error) const
{
    // A text without expressions is its own value, shared rather than copied (texts of a
    // template may be long).
    if (!text.contains(u'[')) {
        out = text;
        return true;
    }
    out.clear();
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // Plain text up to the next bracket is copied in one piece.
        const qsizetype open = text.indexOf(u'[', i);
        // A length of -1 copies the rest of the text when no bracket follows.
        out += QStringView(text).mid(i, open < 0 ? -1 : open - i);
        if (open < 0)
            break;
        i = open;
        // "[[" yields a literal "["; a lone "]" outside an expression is plain text.
        if (i + 1 < text.size() && text[i + 1] == u'[') {
            out += u'[';
            i += 2;
            continue;
        }
        // The closing bracket is the first one outside a string constant.
        qsizetype j = i + 1;
        bool quoted = false;
        // Brackets nested outside constants are counted, so "[a[1]]" closes at the second "]": the
        // inner "[" raises depth to 1, the first "]" lowers it to 0, the second finds 0 and stops.
        int depth = 0;
        for (; j < text.size(); ++j) {
            if (text[j] == u'\'')
                quoted = !quoted;
            else if (!quoted && text[j] == u'[')
                ++depth;
            else if (!quoted && text[j] == u']' && depth-- == 0)
                break;
        }
        // A text with an unclosed expression fails as a whole.
        if (j >= text.size()) {
            error = u"brak zamykającego nawiasu „]” w tekście"_s;
            return false;
        }
        const QString expression = text.mid(i + 1, j - i - 1);
        QString value;
        bool truth = false;
        QString failure;
        if (!evaluate(expression, value, truth, failure)) {
            // Only the first 80 characters of the expression are quoted in the message.
            error = u"błąd w wyrażeniu [%1]: %2"_s.arg(expression.left(80), failure);
            return false;
        }
        out += value;
        i = j + 1;
    }
    return true;
}

// ---------------------------------------------------------------- preparation

bool TReportTemplateEngine::prepareObject(const TTemplateObject &o, TPreparedObject &out, QString &error)
{
    // Points into the template's object list; valid as long as that list is not changed.
    out.source = &o;
    switch (o.kind) {
    case TTemplateObjectKind::Text:
        return evaluateText(o.text, out.text, error);
    case TTemplateObjectKind::CheckBox: {
        // A check box with no expression prepares with nothing to evaluate.
        if (o.text.trimmed().isEmpty())
            return true;
        QString value;
        if (!evaluate(o.text, value, out.checked, error)) {
            // The argument is read before error is overwritten, so the inner message is kept
            // inside the new one.
            error = u"błąd w wyrażeniu %1: %2"_s.arg(o.text.left(80), error);
            return false;
        }
        return true;
    }
    case TTemplateObjectKind::Barcode: {
        bool truth = false;
        if (!o.text.trimmed().isEmpty() && !evaluate(o.text, out.text, truth, error)) {
            error = u"błąd w wyrażeniu %1: %2"_s.arg(o.text.left(80), error);
            return false;
        }
        // Blanks around the code are dropped before its length is checked.
        out.text = out.text.trimmed();
        // A document without a code prints no bars.
        if (out.text.isEmpty())
            return true;
        // 12 or 13 digits, ASCII only, so digits of other scripts that isDigit accepts are
        // refused.
        const bool digits = (out.text.size() == 12 || out.text.size() == 13)
                            && std::all_of(out.text.begin(), out.text.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
        if (digits)
            out.image = RenderEan13(out.text);
        // Anything RenderEan13 cannot draw, or a code of the wrong shape, fails the whole report.
        if (out.image.isNull()) {
            error = u"„%1” nie jest poprawnym kodem EAN-13"_s.arg(out.text.left(40));
            return false;
        }
        return true;
    }
    case TTemplateObjectKind::Picture: {
        // Bytes kept in the template win over a picture file.
        QByteArray bytes = o.picture;
        if (bytes.isEmpty() && !o.pictureFile.isEmpty()) {
            const QString dir = QFileInfo(m_template.fileName).absolutePath();
            // A relative picture file is resolved in the template's directory and read only up to
            // the template file limit of 32 MiB.
            const QString path = ResolvePathIn(dir, o.pictureFile);
            if (!ReadRegularFile(path, TReportTemplate::kMaxFileSize, bytes)) {
                error = u"nie można odczytać pliku obrazu %1"_s.arg(o.pictureFile);
                return false;
            }
        }
        // An object with no picture at all prepares fine and draws nothing.
        if (bytes.isEmpty())
            return true;
        QString failure;
        out.image = decodePicture(bytes, failure);
        if (out.image.isNull()) {
            error = u"obraz: %1"_s.arg(failure);
            return false;
        }
        return true;
    }
    case TTemplateObjectKind::Line:
    case TTemplateObjectKind::Rectangle:
        return true;
    }
    return true;
}

bool TReportTemplateEngine::PrepareReport()
{
    // Old prepared pages are dropped even if this preparation fails; m_prepared stays false until
    // every page succeeds.
    m_pages.clear();
    m_prepared = false;
    if (m_template.pages.empty())
        return fail(u"Nie wczytano szablonu wydruku."_s);
    // Pages are built in a local vector, so a failure leaves m_pages empty rather than half
    // filled.
    std::vector<TPreparedPage> pages;
    pages.reserve(m_template.pages.size());
    for (size_t p = 0; p < m_template.pages.size(); ++p) {
        const TTemplatePage &page = m_template.pages[p];
        // PAGE inside this page's expressions yields this number, counted from 1.
        m_currentPage = int(p + 1);
        TPreparedPage prepared;
        prepared.source = &page;
        prepared.objects.reserve(page.objects.size());
        for (const TTemplateObject &o : page.objects) {
            QString error;
            // A blank condition always shows the object; a false one skips it entirely, so its
            // expressions and pictures are never evaluated or read.
            if (!o.condition.trimmed().isEmpty()) {
                QString value;
                bool shown = false;
                if (!evaluate(o.condition, value, shown, error)) {
                    // The first failing object stops preparation; the message names the object and
                    // its template page.
                    return fail(u"Błąd w warunku obiektu „%1” na stronie %2 szablonu: %3"_s.arg(o.name).arg(p + 1).arg(error));
                }
                if (!shown)
                    continue;
            }
            TPreparedObject object;
            if (!prepareObject(o, object, error))
                return fail(u"Obiekt „%1” na stronie %2 szablonu: %3"_s.arg(o.name).arg(p + 1).arg(error));
            prepared.objects.push_back(std::move(object));
        }
        pages.push_back(std::move(prepared));
    }
    // Back to 0 once preparation is over.
    m_currentPage = 0;
    m_pages = std::move(pages);
    m_prepared = true;
    m_error.clear();
    return true;
}

void TReportTemplateEngine::SetDuplex(TTemplatePrintOptions::Duplex duplex)
{
    // Default keeps each page's own duplex setting.
    if (duplex == TTemplatePrintOptions::Duplex::Default)
        return;
    const TTemplateDuplex mode = duplex == TTemplatePrintOptions::Duplex::Vertical     ? TTemplateDuplex::Vertical
                                 : duplex == TTemplatePrintOptions::Duplex::Horizontal ? TTemplateDuplex::Horizontal
                                                                                       : TTemplateDuplex::None;
    // Pages are changed in place, so prepared pages pointing at them stay valid and see the new
    // mode.
    for (TTemplatePage &p : m_template.pages)
        p.duplex = mode;
}

void TReportTemplateEngine::SetPageSetup(const TTemplatePage &settings)
{
    // In place: the prepared pages point at these pages, and what they hold stays valid.
    for (TTemplatePage &p : m_template.pages) {
        // Objects stay; paper, orientation, margins and duplex come from settings for every page.
        p.takePaperAndMargins(settings);
        p.duplex = settings.duplex;
    }
}

std::vector<int> TReportTemplateEngine::SelectPages(const TTemplatePrintOptions &options) const
{
    const int count = int(m_pages.size());
    // Entries 1..count; all start wanted when no pages are given.
    std::vector<bool> wanted(size_t(count) + 1, options.pages.trimmed().isEmpty());
    for (const QString &piece : options.pages.split(u',', Qt::SkipEmptyParts)) {
        const QStringList range = piece.trimmed().split(u'-');
        bool ok1 = false;
        bool ok2 = false;
        const int from = range.value(0).trimmed().toInt(&ok1);
        // With count 4, "1-3,5" selects 1, 2 and 3: "5" becomes 5–5, clamped to 4, so it adds
        // nothing. "3-" has no second number and is skipped, as is "a" or "1-2-3".
        const int to = range.size() == 2 ? range.value(1).trimmed().toInt(&ok2) : from;
        if (!ok1 || (range.size() == 2 && !ok2) || range.size() > 2)
            continue;
        // The range is clamped to 1..count; a reversed range such as "5-2" selects nothing.
        for (int n = std::max(1, from); n <= std::min(count, to); ++n)
            wanted[size_t(n)] = true;
    }
    std::vector<int> pages;
    for (int n = 1; n <= count; ++n) {
        if (!wanted[size_t(n)])
            continue;
        // Odd and even are the page numbers of the report.
        if ((options.parity == TTemplatePrintOptions::Parity::Odd && n % 2 == 0)
            || (options.parity == TTemplatePrintOptions::Parity::Even && n % 2 == 1))
            continue;
        pages.push_back(n);
    }
    // Reversal comes after filtering, so "Odd" on five pages gives 5, 3, 1.
    if (options.reverseOrder)
        std::reverse(pages.begin(), pages.end());
    return pages;
}

// ---------------------------------------------------------------- output

bool TReportTemplateEngine::startDocument(TMWPrintObject &engine) const
{
    // The first template page decides paper, orientation and duplex for the whole document; Record
    // calls this only after PrepareReport, which refuses a template without pages.
    const TTemplatePage &first = m_template.pages.front();
    TPaperSize paper = PAPER_A4;
    // A paper name the program does not know prints on A4.
    if (!PaperByFormWord(first.paper, paper))
        paper = PAPER_A4;
    engine.setPaperSize(paper);
    engine.setOrientation(first.orientation == TTemplateOrientation::Landscape ? poLandscape : poPortrait);
    engine.setDuplex(engineDuplex(first.duplex));
    engine.setTitle(ReportName());
    engine.setShowProgress(false);
    engine.setTransparent(true);
    // Pages break only where Record calls NewPage.
    engine.setAutomaticPaging(false);
    engine.SetMeasurement(mtMM);
    return engine.BeginDocument();
}

void TReportTemplateEngine::recordPage(TMWPrintObject &engine, const TPreparedPage &page) const
{
    // Object rectangles are measured from the margins, so each is shifted by the left and top
    // margins.
    const double left = page.source->marginLeft;
    const double top = page.source->marginTop;
    auto frameLines = [&](const QRectF &r, int sides, double width, const QColor &color) {
        engine.SetPenColor(color);
        if (sides & tfTop)
            engine.DrawLineMM(width, r.top(), r.right(), r.top(), r.left());
        if (sides & tfRight)
            engine.DrawLineMM(width, r.bottom(), r.right(), r.top(), r.right());
        if (sides & tfBottom)
            engine.DrawLineMM(width, r.bottom(), r.left(), r.bottom(), r.right());
        if (sides & tfLeft)
            engine.DrawLineMM(width, r.bottom(), r.left(), r.top(), r.left());
    };
    auto fillBox = [&](const QRectF &r, const QColor &fill) {
        // Only a valid colour on a box of positive size is filled.
        if (fill.isValid() && r.width() > 0 && r.height() > 0)
            engine.FillBoxWithPen(0, false, fill, r.bottom(), r.right(), r.top(), r.left());
    };
    for (const TPreparedObject &p : page.objects) {
        const TTemplateObject &o = *p.source;
        const QRectF r = o.rect.translated(left, top);
        switch (o.kind) {
        case TTemplateObjectKind::Text: {
            fillBox(r, o.fill);
            TMWFontInfo font;
            font.name = o.fontName;
            font.size = o.fontSize;
            font.style = o.fontStyle;
            font.color = o.fontColor;
            engine.SetFont(font);
            // Text has kTextPadding on each side.
            const double inner = std::max(0.0, r.width() - 2 * kTextPadding);
            const double lineHeight = engine.LineHeight();
            // Lines that do not fit the box are left out, as a box on a form has no more room;
            // the first line prints even in a box lower than a line. An empty or blank text
            // has no line at all (a form with empty fields prints its frames only).
            const int room = lineHeight > 0 ? std::max(1, int(std::floor((r.height() + 0.01) / lineHeight))) : -1;
            QStringList lines;
            if (o.wordWrap) {
                // BreakLines gets the inner width in inches and at most room lines.
                lines = engine.BreakLines(p.text, inner / 25.4, room);
            } else {
                QString t = p.text;
                t.replace(u"\r\n"_s, u"\n"_s);
                // Without word wrap only explicit line breaks split the text; "\r\n" is reduced to
                // "\n" first so no "\r" prints.
                lines = t.split(u'\n');
            }
            const int fit = room < 0 ? int(lines.size()) : std::min(room, int(lines.size()));
            const double block = fit * lineHeight;
            double y = r.top();
            if (o.vAlign == TTemplateVAlign::Center)
                y += (r.height() - block) / 2;
            else if (o.vAlign == TTemplateVAlign::Bottom)
                y += r.height() - block;
            for (int i = 0; i < fit; ++i, y += lineHeight) {
                const QString &line = lines[i];
                // Empty lines print nothing but keep their height.
                if (line.isEmpty())
                    continue;
                double x = r.left() + kTextPadding;
                if (o.hAlign != TTemplateHAlign::Left) {
                    const double width = engine.TextWidth(line);
                    // Right alignment keeps the padding from the right edge; centring uses the
                    // whole box width.
                    x = o.hAlign == TTemplateHAlign::Right ? r.right() - kTextPadding - width
                                                           : r.left() + (r.width() - width) / 2;
                }
                // Coordinates are kept from going below 0, the page's edge.
                engine.WriteText(line, std::max(0.0, y), std::max(0.0, x));
            }
            // The frame is drawn after fill and text, so it lies on top.
            if (o.frame)
                frameLines(r, o.frame, o.frameWidth, o.frameColor);
            break;
        }
        case TTemplateObjectKind::Line:
            engine.SetPenColor(o.frameColor);
            // The line runs from the rectangle's top-left to its bottom-right; a negative width or
            // height makes it slope the other way.
            engine.DrawLineMM(o.frameWidth, r.top() + o.rect.height(), r.left() + o.rect.width(), r.top(), r.left());
            break;
        case TTemplateObjectKind::Rectangle:
            fillBox(r, o.fill);
            if (o.frame)
                frameLines(r, o.frame, o.frameWidth, o.frameColor);
            break;
        case TTemplateObjectKind::Picture:
        case TTemplateObjectKind::Barcode: {
            // Pictures that failed nothing but are empty, or boxes of no size, draw nothing.
            if (p.image.isNull() || r.width() <= 0 || r.height() <= 0)
                break;
            QRectF target = r;
            if (o.kind == TTemplateObjectKind::Picture && o.keepAspect) {
                // A 400 × 200 picture in a 50 × 50 mm box becomes 50 × 25 mm, centred with 12.5 mm
                // above and below; bar codes always fill the whole box.
                const QSizeF fitted = QSizeF(p.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                target = QRectF(r.left() + (r.width() - fitted.width()) / 2, r.top() + (r.height() - fitted.height()) / 2,
                                fitted.width(), fitted.height());
            }
            engine.DrawPicture(p.image, target.height(), target.width(), std::max(0.0, target.top()),
                               std::max(0.0, target.left()));
            break;
        }
        case TTemplateObjectKind::CheckBox: {
            fillBox(r, o.fill);
            if (o.frame)
                frameLines(r, o.frame, o.frameWidth, o.frameColor);
            if (p.checked) {
                // The cross is inset by 20 % of the smaller side: a 5 × 5 mm box has a 1 mm inset
                // and a 3 × 3 mm cross.
                const double inset = std::min(r.width(), r.height()) * 0.2;
                const QRectF c = r.adjusted(inset, inset, -inset, -inset);
                // At least 0.3 mm: the default frame width 0.2 gives 0.3.
                const double pen = std::max(0.3, o.frameWidth * 1.5);
                engine.SetPenColor(o.fontColor);
                engine.DrawLineMM(pen, c.bottom(), c.right(), c.top(), c.left());
                engine.DrawLineMM(pen, c.top(), c.right(), c.bottom(), c.left());
            }
            break;
        }
        }
    }
    // The pen is left black for whatever is drawn next.
    engine.SetPenColor(Qt::black);
}

bool TReportTemplateEngine::Record(TMWPrintObject &engine, const std::vector<int> &pages)
{
    // Prepares on demand, so a report whose variables changed is evaluated again.
    if (!m_prepared && !PrepareReport())
        return false;
    if (pages.empty())
        return fail(u"Nie wybrano żadnej strony do wydruku."_s);
    if (!startDocument(engine))
        return fail(u"Nie można rozpocząć wydruku."_s);
    bool first = true;
    for (const int n : pages) {
        // Page numbers outside the prepared pages are skipped without error.
        if (n < 1 || n > int(m_pages.size()))
            continue;
        // A new page is started between pages only, never before the first.
        if (!first)
            engine.NewPage();
        first = false;
        recordPage(engine, m_pages[size_t(n - 1)]);
    }
    return true;
}

bool TReportTemplateEngine::ShowPreview(const TTemplatePrintOptions &options)
{
    if (!m_prepared && !PrepareReport())
        return false;
    // Without a user interface nothing is shown, yet the call succeeds.
    if (m_setup.ui)
        m_setup.ui->showTemplatePreview(*this, options);
    return true;
}

bool TReportTemplateEngine::ShowPagePreview(const TTemplatePrintOptions &options)
{
    // Previews on the device with a print dialog, using the setup's interface and printer choice.
    TMWPrintObject engine;
    engine.SetUi(m_setup.ui);
    engine.SetPrinterChoice(m_setup.printer);
    engine.setPreview(true);
    engine.setShowPrintDialog(true);
    engine.setOutputMode(TMWPrintObject::omDevice);
    if (!m_prepared && !PrepareReport())
        return false;
    // A duplex choice other than Default is written into every template page before recording.
    SetDuplex(options.duplex);
    if (!Record(engine, SelectPages(options)))
        return false;
    engine.EndDocument();
    return true;
}

bool TReportTemplateEngine::Print(const TTemplatePrintOptions &options)
{
    TMWPrintObject engine;
    engine.SetUi(m_setup.ui);
    engine.SetPrinterChoice(m_setup.printer);
    engine.setPrinterName(options.printerName);
    engine.setCopies(options.copies);
    engine.setPreview(false);
    engine.setShowPrintDialog(false);
    engine.setOutputMode(TMWPrintObject::omRecordOnly);
    if (!m_prepared && !PrepareReport())
        return false;
    SetDuplex(options.duplex);
    const std::vector<int> pages = SelectPages(options);
    if (!Record(engine, pages))
        return false;
    // The job is two-sided as its first page asks.
    engine.setDuplex(engineDuplex(m_template.pages[size_t(pages.front() - 1)].duplex));
    engine.EndDocument();
    if (!engine.PrintRecorded()) {
        // The user left the PDF file dialog without a file: nothing went wrong, and nothing
        // is said, as when a script's print is cancelled.
        const TPrintTarget &target = engine.lastPrint();
        if (target.printer == PdfPrinterName() && target.pdfFileName.isEmpty())
            return fail(QString());
        return fail(u"Wydruk nie powiódł się."_s);
    }
    return true;
}

bool TReportTemplateEngine::ExportPdf(const QString &file, const TTemplatePrintOptions &options)
{
    // No printer is involved: the pages are recorded and then written as PDF.
    TMWPrintObject engine;
    engine.setOutputMode(TMWPrintObject::omRecordOnly);
    if (!m_prepared && !PrepareReport())
        return false;
    if (!Record(engine, SelectPages(options)))
        return false;
    engine.EndDocument();
    if (!engine.WritePdf(file))
        return fail(u"Nie można zapisać pliku PDF %1."_s.arg(file));
    return true;
}

bool TReportTemplateEngine::ExportJpeg(const QString &prefix, const TTemplatePrintOptions &options,
                                       QStringList *written, double dpi)
{
    TMWPrintObject engine;
    engine.setOutputMode(TMWPrintObject::omRecordOnly);
    if (!m_prepared && !PrepareReport())
        return false;
    const std::vector<int> pages = SelectPages(options);
    if (!Record(engine, pages))
        return false;
    engine.EndDocument();
    for (int i = 0; i < engine.totalPages(); ++i) {
        // Files are named by report page numbers: prefix "strona" with pages 2 and 4 gives
        // strona2.jpg and strona4.jpg.
        const QString file = prefix + QString::number(pages[size_t(i)]) + u".jpg"_s;
        // Scaled from 96 dpi: 300 dpi gives a factor of 3.125.
        const QImage image = engine.RenderPageImage(i, dpi / 96.0, 96);
        QImage stamped = image;
        // 300 dpi is 300 / 0.0254 = 11,811 dots per metre, stored so viewers see the intended
        // resolution.
        const int dpm = int(std::lround(dpi / 0.0254));
        stamped.setDotsPerMeterX(dpm);
        stamped.setDotsPerMeterY(dpm);
        // JPEG quality 90; the first failure stops the export, and the files already written stay
        // listed in written.
        if (!stamped.save(file, "JPEG", 90))
            return fail(u"Nie można zapisać pliku %1."_s.arg(file));
        if (written)
            written->append(file);
    }
    return true;
}

QStringList TReportTemplateEngine::Dump(const TTemplatePrintOptions &options)
{
    TMWPrintObject engine;
    engine.setOutputMode(TMWPrintObject::omRecordOnly);
    // An empty list means failure; the reason is in m_error.
    if (!m_prepared && !PrepareReport())
        return {};
    if (!Record(engine, SelectPages(options)))
        return {};
    engine.EndDocument();
    return engine.Dump();
}

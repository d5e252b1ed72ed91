#pragma once
// A report template (".fr3"): pages of paper with objects placed on them in millimetres.
// The file is XML of our own (see docs/report-templates.md), either plain or compressed;
// this class reads, checks and writes it. Evaluating the texts is the report engine's
// business (TReportTemplateEngine); the designer edits this model directly.

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

enum class TTemplateObjectKind { Text, Line, Rectangle, Picture, CheckBox, Barcode };

enum class TTemplateHAlign { Left, Center, Right };
enum class TTemplateVAlign { Top, Center, Bottom };
enum class TTemplateOrientation { Portrait, Landscape };
enum class TTemplateDuplex { Default, Vertical, Horizontal, None };

// Frame sides of a text or check box.
enum TTemplateFrameSide { tfLeft = 1, tfTop = 2, tfRight = 4, tfBottom = 8, tfAll = 15 };

struct TTemplateObject
{
    TTemplateObjectKind kind = TTemplateObjectKind::Text;
    QString name;
    // Millimetres from the top-left corner of the page's margins. A line runs from the
    // rectangle's top-left to its bottom-right corner (width or height 0 for a straight one).
    QRectF rect;
    // Text: the text with [expressions]; check box: the expression that checks it; bar code:
    // the expression giving the thirteen (or twelve) digits.
    QString text;
    // An expression: the object is printed only when it is true. Empty: always.
    QString condition;
    QString fontName = QStringLiteral("Arial");
    double fontSize = 10;
    int fontStyle = 0; // TMWFontStyle bits
    QColor fontColor = Qt::black;
    TTemplateHAlign hAlign = TTemplateHAlign::Left;
    TTemplateVAlign vAlign = TTemplateVAlign::Top;
    bool wordWrap = true;
    int frame = 0;               // TTemplateFrameSide bits; a rectangle is always framed
    double frameWidth = 0.2;     // mm; also the pen of lines and the cross of check boxes
    QColor frameColor = Qt::black;
    QColor fill;                 // invalid: none
    QByteArray picture;          // the picture file's bytes, kept in the template
    QString pictureFile;         // or a file beside the template
    bool keepAspect = true;
    // XML comments the file had just before the object, written back before it.
    QStringList comments;

    bool operator==(const TTemplateObject &) const = default;
};

struct TTemplatePage
{
    QString paper = QStringLiteral("A4");
    TTemplateOrientation orientation = TTemplateOrientation::Portrait;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
    TTemplateDuplex duplex = TTemplateDuplex::Default;
    // A scan of the paper the page prints onto (PNG, JPEG or a page of a PDF), shown under
    // the page in the designer at its true size so fields can be dragged onto its boxes.
    // It never prints. A name without a directory is found beside the template.
    QString background;
    int backgroundPage = 1; // of a PDF, from 1
    std::vector<TTemplateObject> objects;
    // XML comments the file had just before the page.
    QStringList comments;

    // The paper in millimetres, orientation applied; A4 for a paper this program lacks.
    QSizeF paperSizeMM() const;
    // Takes the paper, orientation and margins of another page; what it holds stays.
    void takePaperAndMargins(const TTemplatePage &other)
    {
        paper = other.paper;
        orientation = other.orientation;
        marginLeft = other.marginLeft;
        marginTop = other.marginTop;
        marginRight = other.marginRight;
        marginBottom = other.marginBottom;
    }
    bool operator==(const TTemplatePage &) const = default;
};

class TReportTemplate
{
public:
    // Limits every template must keep: they keep a hostile file from exhausting memory or
    // time, and are far above anything a form needs.
    static constexpr int kMaxPages = 200;
    static constexpr int kMaxObjects = 20000;
    static constexpr double kMaxCoordinate = 5000; // mm
    static constexpr double kMaxFontSize = 400;    // pt
    static constexpr qint64 kMaxFileSize = 32 * 1024 * 1024;
    // The XML a compressed file unpacks to.
    static constexpr qint64 kMaxXmlSize = 64 * 1024 * 1024;

    QString name; // the report's name for the print menu; may be empty
    QString fileName; // where it was read from (pictures are found beside it)
    std::vector<TTemplatePage> pages;
    // XML comments after the last page (and at the end of it).
    QStringList trailingComments;

    // A new template: one empty A4 page, Arial, 10 mm margins.
    static TReportTemplate makeDefault();

    // False with a Polish message in error; the template is unchanged then.
    bool load(const QString &file, QString &error);
    bool loadData(const QByteArray &data, QString &error);
    // The XML text of the template; compressed: the same XML in the compressed form.
    QByteArray toData(bool compressed = false) const;
    // Writes a temporary file beside the target and renames it over the target, so the
    // file is either the old one or the whole new one, never a part.
    bool save(const QString &file, QString &error, bool compressed = false) const;

    // The name of the template's report for the print menu; the file's name when the
    // template names none or cannot be read.
    static QString ReportName(const QString &file);

    // A colour as the file writes it: "#rrggbb", "#aarrggbb" when it is not opaque, "none"
    // for no colour.
    static QString colorName(const QColor &color);
    // The names the model uses in XML ("text", "line", …).
    static QString kindName(TTemplateObjectKind kind);
    // A name no object of the page set has yet: prefix + number.
    QString uniqueName(const QString &prefix) const;

    bool operator==(const TReportTemplate &o) const
    {
        return name == o.name && pages == o.pages && trailingComments == o.trailingComments;
    }
};

// The magic that begins a compressed template.
inline constexpr char kCompressedTemplateMagic[] = "PTZ1";

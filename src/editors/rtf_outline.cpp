#include "rtf_outline.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

namespace {

QString alignmentName(Qt::Alignment align)
{
    align &= Qt::AlignHorizontal_Mask;
    if (align & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (align & (Qt::AlignRight | Qt::AlignTrailing))
        return QStringLiteral("right");
    if (align & Qt::AlignJustify)
        return QStringLiteral("justify");
    return QStringLiteral("left");
}

QString quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        if (c == QChar::LineSeparator)
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

QString runAttributes(const QTextDocument *document, const QTextCharFormat &format)
{
    const QStringList families = format.fontFamilies().toStringList();
    const QString family = !families.isEmpty() && !families.constFirst().isEmpty() ? families.constFirst()
                                                                                   : document->defaultFont().family();
    double size = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : 0;
    if (size <= 0)
        size = document->defaultFont().pointSizeF();
    const QColor color = format.foreground().style() != Qt::NoBrush ? format.foreground().color() : QColor(Qt::black);
    return QStringLiteral("font=\"%1\" size=%2 bold=%3 italic=%4 underline=%5 strike=%6 color=%7")
        .arg(quoted(family), QString::number(size), QString::number(int(format.fontWeight() > QFont::Medium)),
             QString::number(int(format.fontItalic())), QString::number(int(format.fontUnderline())),
             QString::number(int(format.fontStrikeOut())), color.name().toUpper());
}

} // namespace

QString RtfPlainText(const QTextDocument *document)
{
    QString out;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QString line = block.text();
        line.replace(QChar::LineSeparator, u'\n');
        out += line;
        out += u'\n';
    }
    return out;
}

QString RtfOutline(const QTextDocument *document)
{
    QString out;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        out += QStringLiteral("para align=%1 bullet=%2\n")
                   .arg(alignmentName(block.blockFormat().alignment()), QString::number(int(block.textList() != nullptr)));
        QString attributes;
        QString text;
        auto flush = [&] {
            if (!text.isEmpty())
                out += QStringLiteral("  run %1 text=\"%2\"\n").arg(attributes, quoted(text));
            text.clear();
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QString next = runAttributes(document, fragment.charFormat());
            if (next != attributes)
                flush();
            attributes = next;
            text += fragment.text();
        }
        flush();
    }
    return out;
}

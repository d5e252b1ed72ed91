/*
 * Implements the shared conversions: line splitting and joining with CRLF, alignment mapping,
 * bounded picture loading and caption measuring.
 */
#include "forms/control_helpers.h"

#include "common/app_paths.h"
#include "common/path_resolver.h"
#include "common/regular_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>

namespace Vcl {

QStringList SplitLines(const QString &text)
{
    // Scanned by hand: layouts split an item list for every list control they make, and a
    // pattern would be compiled each time.
    QStringList lines;
    // start marks where the current line begins. A CR directly followed by LF counts as one break,
    // so a\r\nb\n\nc gives a, b, an empty line and c.
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

QString JoinLines(const QStringList &lines)
{
    QString out;
    for (const QString &l : lines)
        out += l + QStringLiteral("\r\n");
    return out;
}

Qt::Alignment HorizontalAlignment(TAlignment a)
{
    switch (a) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

QPixmap LoadPicture(const QString &file)
{
    if (file.trimmed().isEmpty())
        return QPixmap();
    const QString path = IsAbsolutePath(file) ? ResolvePath(file) : ResolvePathIn(AppDir(), file);
    // A layout from outside may name anything: a device, a FIFO, a huge file.
    constexpr qint64 kMaxPictureFileSize = 32 * 1024 * 1024;
    constexpr int kMaxPictureMegabytes = 256;
    QByteArray bytes;
    if (!ReadRegularFile(path, kMaxPictureFileSize, bytes))
        return QPixmap();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The file suffix is passed as a format hint, and the reader refuses images that need more
    // than 256 megabytes. An unreadable image gives a null pixmap.
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLatin1());
    reader.setAllocationLimit(kMaxPictureMegabytes);
    return QPixmap::fromImage(reader.read());
}

QSize CaptionSize(const QLabel *label)
{
    const QFontMetrics fm(label->font());
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    int w = 0;
    for (const QString &l : lines)
        w = qMax(w, fm.horizontalAdvance(l));
    // Height is one font line per caption line, with at least one line, so three lines at 15
    // pixels give 45. Width is never below the label's size hint or 1.
    return QSize(qMax(qMax(w, label->sizeHint().width()), 1), fm.height() * qMax(1, int(lines.size())));
}

} // namespace Vcl

#pragma once
// Small conversions the control families share: texts as a string list holds them,
// horizontal alignments, pictures named relative to the program directory.

#include "forms/layout_vocabulary.h"

#include <QPixmap>
#include <QSize>
#include <QStringList>

class QLabel;

namespace Vcl {
// Lines of a text as a string list would hold them: split at any line break, a final
// break not making an extra line.
QStringList SplitLines(const QString &text);
// Every line followed by "\r\n".
QString JoinLines(const QStringList &lines);
// The toolkit's horizontal alignment for a text alignment.
Qt::Alignment HorizontalAlignment(TAlignment alignment);
// The picture in file, relative to the program directory unless absolute; none for no name.
QPixmap LoadPicture(const QString &file);
// The size an unwrapped label needs to show its whole caption, line by line: the widest
// line's advance, or more where the glyphs' ink passes it.
QSize CaptionSize(const QLabel *label);
}

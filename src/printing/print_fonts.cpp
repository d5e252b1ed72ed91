#include "printing/print_fonts.h"

#include "printing/print_engine.h"

#include <QHash>

namespace {

const QString kSans = QStringLiteral("Liberation Sans");
const QString kSerif = QStringLiteral("Liberation Serif");
const QString kMono = QStringLiteral("Liberation Mono");

const QHash<QString, QString> &substitutions()
{
    // Keys upper-case. The Windows bitmap fonts have no metric twin; the sans and serif
    // twins of their outline successors come closest.
    static const QHash<QString, QString> map = {
        {QStringLiteral("ARIAL"), kSans},
        {QStringLiteral("HELVETICA"), kSans},
        {QStringLiteral("MS SANS SERIF"), kSans},
        {QStringLiteral("MICROSOFT SANS SERIF"), kSans},
        {QStringLiteral("SMALL FONTS"), kSans},
        {QStringLiteral("TAHOMA"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("VERDANA"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("ARIAL NARROW"), QStringLiteral("Liberation Sans Narrow")},
        {QStringLiteral("TIMES NEW ROMAN"), kSerif},
        {QStringLiteral("TIMES"), kSerif},
        {QStringLiteral("MS SERIF"), kSerif},
        {QStringLiteral("COURIER NEW"), kMono},
        {QStringLiteral("COURIER"), kMono},
        {QStringLiteral("FIXEDSYS"), kMono},
        {QStringLiteral("LUCIDA CONSOLE"), QStringLiteral("DejaVu Sans Mono")},
    };
    return map;
}

struct BitmapSize
{
    int points;
    int pixels; // cell height (ascent + descent) of the 96-dpi face
};

// The sizes each bitmap face was drawn in, with its line height in pixels at 96 dpi.
const QHash<QString, QList<BitmapSize>> &bitmapFaces()
{
    static const QHash<QString, QList<BitmapSize>> faces = {
        {QStringLiteral("MS SANS SERIF"), {{8, 13}, {10, 16}, {12, 20}, {14, 24}, {18, 29}, {24, 37}}},
        {QStringLiteral("MS SERIF"), {{8, 11}, {10, 13}, {12, 16}, {14, 19}, {18, 24}, {24, 32}}},
        {QStringLiteral("SMALL FONTS"), {{2, 3}, {3, 5}, {4, 6}, {5, 8}, {6, 10}, {7, 11}}},
    };
    return faces;
}

QString formFontKey(const QString &formName)
{
    QString key = formName.trimmed().toUpper();
    // Central-European variants of the old fonts ("Arial CE") share the metrics.
    if (key.endsWith(QLatin1String(" CE")))
        key.chop(3);
    return key;
}

} // namespace

double BitmapFormFontLineHeight(const QString &formName, double pointSize)
{
    const auto face = bitmapFaces().constFind(formFontKey(formName));
    if (face == bitmapFaces().constEnd() || !(pointSize > 0))
        return 0;
    // The system never stretched a bitmap face freely: it took the drawn size, or a whole
    // multiple of one (16 points as twice 8), that came nearest below the size asked for,
    // and the smallest drawn size below all of them.
    const QList<BitmapSize> &sizes = face.value();
    int bestPoints = 0;
    int bestTimes = 0;
    int pixels = sizes.front().pixels;
    for (const BitmapSize &s : sizes) {
        const int times = int(pointSize / s.points);
        if (times < 1)
            continue;
        // A size drawn as such beats the same size made by multiplying a smaller one.
        if (times * s.points > bestPoints || (times * s.points == bestPoints && times < bestTimes)) {
            bestPoints = times * s.points;
            bestTimes = times;
            pixels = times * s.pixels;
        }
    }
    return pixels / 96.0;
}

QString ResolveFormFontFamily(const QString &formName)
{
    const auto it = substitutions().constFind(formFontKey(formName));
    if (it != substitutions().constEnd())
        return it.value();
    return formName.trimmed().isEmpty() ? kSans : formName.trimmed();
}

QFont MakeFormFont(const TMWFontInfo &info)
{
    QFont f(ResolveFormFontFamily(info.name));
    f.setPointSizeF(info.size > 0 ? info.size : 8);
    f.setBold(info.style & fsBold);
    f.setItalic(info.style & fsItalic);
    f.setUnderline(info.style & fsUnderline);
    f.setStrikeOut(info.style & fsStrikeOut);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

void InstallFormFontSubstitutions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QStringList names = {QStringLiteral("MS Sans Serif"), QStringLiteral("Small Fonts"),
                               QStringLiteral("MS Serif"), QStringLiteral("Arial"),
                               QStringLiteral("Times New Roman"), QStringLiteral("Courier New")};
    for (const QString &n : names)
        QFont::insertSubstitution(n, ResolveFormFontFamily(n));
}

// The sources are UTF-8. A literal handed to a Latin-1 view (QLatin1String, QLatin1Char,
// fromLatin1, "..."_L1) has its Polish letters read byte by byte: "ę" becomes "Ä™" and a
// comparison with the program's own text never matches. Such a literal is a fault this
// check finds anywhere in the tree; Polish texts are written u"..."_s or QStringLiteral.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

bool hasNonAscii(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7F)
            return true;
    return false;
}

// "line: text" for every Latin-1 literal holding a character outside ASCII.
QStringList latin1LiteralsOutsideAscii(const QString &source)
{
    // A string literal (or several run together) or a character literal.
    static const QString literal = uR"((?:"(?:[^"\\\n]|\\.)*"\s*)+|'(?:[^'\\\n]|\\.)+')"_s;
    static const QRegularExpression call(uR"(\b(?:QLatin1String|QLatin1StringView|QLatin1Char|QLatin1Literal|fromLatin1)\s*\(\s*()"_s
                                         + literal + u")"_s);
    static const QRegularExpression suffix(u"("_s + literal + uR"()\s*_L1\b)"_s);
    QStringList found;
    for (const QRegularExpression *pattern : {&call, &suffix}) {
        QRegularExpressionMatchIterator it = pattern->globalMatch(source);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (!hasNonAscii(m.capturedView(1)))
                continue;
            const qsizetype line = QStringView(source).left(m.capturedStart(1)).count(u'\n') + 1;
            found << QString::number(line) + u": "_s + m.captured(0).simplified();
        }
    }
    return found;
}

} // namespace

TEST(SourceLiterals, TheCheckFindsPolishTextInLatin1Literals)
{
    // The snippets are put together here so that this file itself holds none of them.
    const QString latin1 = u"QLatin1"_s;
    const struct
    {
        QString source;
        int found;
    } cases[] = {
        {latin1 + u"String(\"Wybierz firmę...\")"_s, 1},
        {latin1 + u"StringView (\n  \"Łódź\")"_s, 1},
        {latin1 + u"Char('ł')"_s, 1},
        {u"QString::from"_s + latin1.mid(1) + u"(\"ab\" \"ść\")"_s, 1},
        {u"\"zażółć\""_s + u"_L1"_s, 1},
        {latin1 + u"String(\"Wybierz firme...\")"_s, 0},
        {latin1 + u"Char('x') + QStringLiteral(\"ę\")"_s, 0},
        {u"u\"Wybierz firmę...\"_s"_s, 0},
        {latin1 + u"String(name) // ę"_s, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(latin1LiteralsOutsideAscii(c.source).size(), c.found) << c.source.toStdString();
    EXPECT_EQ(latin1LiteralsOutsideAscii(u"a\nb\n"_s + latin1 + u"String(\"ą\")"_s).value(0).left(2), u"3:"_s);
}

TEST(SourceLiterals, NoPolishTextIsReadAsLatin1)
{
    const QString root = qEnvironmentVariable("PAPYRA_SOURCE_DIR");
    ASSERT_FALSE(root.isEmpty());
    QStringList found;
    int files = 0;
    for (const QString &folder : {u"src"_s, u"tests"_s, u"fuzz"_s, u"bench"_s}) {
        QDirIterator it(root + u'/' + folder, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            ++files;
            for (const QString &hit : latin1LiteralsOutsideAscii(QString::fromUtf8(file.readAll())))
                found << path.mid(root.size() + 1) + u':' + hit;
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

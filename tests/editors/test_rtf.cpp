// The RTF reader and writer: files other editors wrote, the formatting words one by one,
// what we write and whether a word processor reads it back, damaged input.

#include "editors/rtf_outline.h"
#include "editors/rtf_reader.h"
#include "editors/rtf_writer.h"

#include "test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

namespace {

// An unreadable or missing fixture gives an empty array. The .dump comparison turns this into a
// failure through ASSERT_FALSE(expected.isEmpty()).
QByteArray fixture(const QString &name)
{
    QFile file(FixturePath(QStringLiteral("editors/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A refused input becomes the string "ERROR " plus the reason, so it shows up as a mismatch in
// EXPECT_EQ rather than as a separate failure. The reader's warning is copied out only when the
// caller passes a place for it.
QString outlineOf(const QByteArray &rtf, QString *warning = nullptr)
{
    QTextDocument document;
    TRtfReader reader;
    if (!reader.read(rtf, &document))
        return QStringLiteral("ERROR ") + reader.errorString();
    if (warning)
        *warning = reader.warning();
    return RtfOutline(&document);
}

// The result of read is ignored, so an input the reader refuses comes back as whatever the writer
// makes of the document left behind.
QByteArray rewritten(const QByteArray &rtf)
{
    QTextDocument document;
    TRtfReader reader;
    reader.read(rtf, &document);
    return TRtfWriter::write(&document);
}

// One run line of the outline. Font and size are fixed to Arial and 12, and %1 to %4 are the bold,
// italic, underline and strike flags in that order.
const char *const kRun = "  run font=\"Arial\" size=12 bold=%1 italic=%2 underline=%3 strike=%4 color=%5 text=\"%6\"\n";

// Each of the four characters of flags fills one placeholder. For example, "1100" means bold and
// italic, and "0010" means underline only.
QString run(const QString &text, const QString &flags = QStringLiteral("0000"), const QString &color = QStringLiteral("#000000"))
{
    return QString::fromLatin1(kRun).arg(flags.at(0), flags.at(1), flags.at(2), flags.at(3), color, text);
}

// The outline line that opens a paragraph, giving its alignment and whether it is bulleted.
QString para(const char *align = "left", int bullet = 0)
{
    return QStringLiteral("para align=%1 bullet=%2\n").arg(QLatin1String(align)).arg(bullet);
}

} // namespace

// Each .rtf fixture is compared, via its outline, against the .dump fixture of the same name.
TEST(RtfReader, FilesOtherEditorsWrote)
{
    // A Windows-era note (Windows-1250 escapes, \u with \uc, nested groups, unknown
    // destinations, \pntext bullets, a picture) and a LibreOffice Writer export.
    for (const char *name : {"windows_era_note", "libreoffice_letter"}) {
        const QString expected = QString::fromUtf8(fixture(QString::fromLatin1(name) + QStringLiteral(".dump")));
        ASSERT_FALSE(expected.isEmpty()) << name;
        EXPECT_EQ(outlineOf(fixture(QString::fromLatin1(name) + QStringLiteral(".rtf"))), expected) << name;
    }
}

TEST(RtfReader, FormattingWords)
{
    // Color table entry 0 is empty (the automatic color) and entry 1 is red, so \cf1 gives #FF0000
    // and \cf0 goes back to black. Every case body is placed after this head and closed with "}".
    const QByteArray head = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}";
    struct Case
    {
        const char *name;
        QByteArray body;
        QString outline;
    };
    const Case cases[] = {
        {"groups give back what they changed", "a{\\b b{\\i c}d}e\\par",
         para() + run(QStringLiteral("a")) + run(QStringLiteral("b"), QStringLiteral("1000")) +
             run(QStringLiteral("c"), QStringLiteral("1100")) + run(QStringLiteral("d"), QStringLiteral("1000")) +
             run(QStringLiteral("e"))},
        {"explicit off and \\plain", "\\b\\i\\ul\\strike\\cf1 x\\b0\\i0\\ulnone\\strike0\\cf0 y\\b\\ul z\\plain w\\par",
         para() + run(QStringLiteral("x"), QStringLiteral("1111"), QStringLiteral("#FF0000")) + run(QStringLiteral("y")) +
             run(QStringLiteral("z"), QStringLiteral("1010")) + run(QStringLiteral("w"))},
        {"underline kinds and \\ul0", "\\uldb a\\ul0 b\\ulwave c\\par",
         para() + run(QStringLiteral("a"), QStringLiteral("0010")) + run(QStringLiteral("b")) +
             run(QStringLiteral("c"), QStringLiteral("0010"))},
        {"alignment per paragraph, \\pard resets", "\\qc a\\par b\\par\\pard c\\par\\qr d\\par\\pard\\qj e\\par",
         para("center") + run(QStringLiteral("a")) + para("center") + run(QStringLiteral("b")) + para() +
             run(QStringLiteral("c")) + para("right") + run(QStringLiteral("d")) + para("justify") + run(QStringLiteral("e"))},
        {"\\'hh in the default code page, \\uN and \\ucN",
         "\\'a5\\'b9\\'8c \\u321?\\uc2\\u378\\'3f\\'3f\\uc0\\u8364 !\\par",
         para() + run(QStringLiteral("ĄąŚ Łź€!"))},
        {"\\u below zero is the upper half", "\\u-3?\\u-1279?\\par", para() + run(QStringLiteral("\uFFFD\uFB01"))},
        {"escaped characters, \\tab, \\line, \\~", "\\{a\\}\\\\\\tab b\\line c\\~d\\par",
         para() + run(QStringLiteral("{a}\\\\\tb\\nc\u00A0d"))},
        {"unknown {\\* } destinations, fields show their result",
         "a{\\*\\nowy{\\b ukryty}}{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}b\\par",
         para() + run(QStringLiteral("alinkb"))},
        {"listtext bullets, then none after \\pard", "{\\listtext\\f0 \\u8226?\\tab}\\ls1 a\\par{\\listtext \\u8226?\\tab}b\\par\\pard c\\par",
         para("left", 1) + run(QStringLiteral("a")) + para("left", 1) + run(QStringLiteral("b")) + para() + run(QStringLiteral("c"))},
        {"sizes in half points, a missing size is 12 points", "\\fs21 a\\fs b\\par",
         para() + QString::fromLatin1(kRun).replace(QStringLiteral("size=12"), QStringLiteral("size=10.5")).arg(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("#000000"), QStringLiteral("a")) +
             run(QStringLiteral("b"))},
        {"a trailing \\par makes no empty paragraph, an empty line stays", "a\\par\\par b\\par",
         para() + run(QStringLiteral("a")) + para() + para() + run(QStringLiteral("b"))},
        {"text without \\par", "tylko tekst", para() + run(QStringLiteral("tylko tekst"))},
    };
    // Each case starts from a fresh reader and document inside outlineOf, so no formatting carries
    // over between cases.
    for (const Case &c : cases)
        EXPECT_EQ(outlineOf(head + c.body + "}"), c.outline) << c.name;
}

// The document-wide \ansicpg1252 applies to \f0. \f1 is marked \fcharset238, so the bytes written
// under \f1 are decoded through code page 1250 instead, and the same escape style gives different
// letters in the two fonts.
TEST(RtfReader, CodePageComesFromTheFontsCharacterSet)
{
    // Windows-era files often say \ansicpg1252 and mark the Polish fonts with charset 238.
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 Arial CE;}}"
                           "\\f0 \\'e9\\f1 \\'b3\\'ea\\par}";
    QTextDocument document;
    TRtfReader reader;
    ASSERT_TRUE(reader.read(rtf, &document));
    EXPECT_EQ(RtfPlainText(&document), QStringLiteral("éłę\n"));
}

TEST(RtfReader, DamagedInputGivesTheReadablePartQuickly)
{
    // About 20 MB of picture data inside a \pict group, which must be skipped as a whole; only the
    // text around it remains.
    QByteArray picture = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}} przed{\\pict\\pngblip ";
    picture += QByteArray(20 * 1024 * 1024, 'a');
    picture += "} po\\par}";
    // 200000 nested groups around "b". The expected text is "ac", so the letter at the deepest
    // level is dropped while the text outside the nesting is kept.
    QByteArray nested = "{\\rtf1 a";
    nested += QByteArray(200000, '{');
    nested += "b";
    nested += QByteArray(200000, '}');
    nested += "c\\par}";
    struct Case
    {
        const char *name;
        QByteArray rtf;
        QString text;
        bool warned;
    };
    // In the \bin4 case the four bytes after the delimiting space, "}}{{", are binary data rather
    // than braces. The next "}" closes the picture group, giving "ab" with no warning. In the
    // broken escape case, "\'zz" keeps the letters "zz", while "\'4" and the final "\'" are
    // dropped.
    const Case cases[] = {
        {"missing closing braces", "{\\rtf1{\\b jeden\\par dwa", QStringLiteral("jeden\ndwa\n"), true},
        {"closing brace too many", "{\\rtf1 jeden}} dwa}", QStringLiteral("jeden\n"), true},
        {"endless nesting", nested, QStringLiteral("ac\n"), true},
        {"only opening braces", QByteArray("{\\rtf1 ") + QByteArray(100000, '{'), QStringLiteral("\n"), true},
        {"\\bin longer than the file", "{\\rtf1 a{\\pict\\bin999999999 }}", QStringLiteral("a\n"), true},
        {"\\bin with braces in its data", "{\\rtf1 a{\\pict\\bin4 }}{{}b\\par}", QStringLiteral("ab\n"), false},
        {"broken \\' escapes", "{\\rtf1 a\\'zz b\\'4 c\\'", QStringLiteral("azz b c\n"), true},
        {"a 20 MB picture", picture, QStringLiteral(" przed po\n"), false},
        {"huge numbers", "{\\rtf1\\fs99999999999999\\uc99999\\u99999999999 x\\cf-5\\f-7 y\\par}", QStringLiteral("\n"), true},
        {"a lone backslash at the end", "{\\rtf1 a\\", QStringLiteral("a\n"), true},
    };
    for (const Case &c : cases) {
        QElapsedTimer timer;
        timer.start();
        QTextDocument document;
        TRtfReader reader;
        ASSERT_TRUE(reader.read(c.rtf, &document)) << c.name;
        // Each damaged input must still be read, counting as a success, within three seconds.
        EXPECT_LT(timer.elapsed(), 3000) << c.name;
        EXPECT_EQ(RtfPlainText(&document), c.text) << c.name;
        // A warning must be present exactly when the case expects one; the message is printed when
        // this check fails.
        EXPECT_EQ(!reader.warning().isEmpty(), c.warned) << c.name << ": " << reader.warning().toStdString();
    }
}

TEST(RtfReader, TextThatIsNoRtfIsRefused)
{
    // Empty bytes, plain text, a misspelt \rtx1 header, and an RTF header without the opening
    // brace are all refused.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("zwykły tekst"), QByteArray("{\\rtx1 a}"), QByteArray("\\rtf1 a")}) {
        QTextDocument document;
        document.setPlainText(QStringLiteral("poprzednia treść"));
        TRtfReader reader;
        EXPECT_FALSE(reader.read(bytes, &document)) << bytes.constData();
        EXPECT_FALSE(reader.errorString().isEmpty());
        // The document had text in it beforehand, so a refused read still leaves it emptied.
        EXPECT_TRUE(document.isEmpty());
    }
}

// Bold 11-point green Arial and a plain second run carry characters from inside and outside code
// page 1250, RTF special characters, a tab and a line separator.
TEST(RtfWriter, WindowsCodePageEscapesUnicodeForTheRestAndAsciiOnly)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontFamilies({QStringLiteral("Arial")});
    bold.setFontPointSize(11);
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(0, 0x80, 0));
    cursor.insertText(QStringLiteral("Zażółć {x} \\ "), bold);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Łódzka Antykwa")});
    cursor.insertText(QStringLiteral("Ж\u2713\uFB01\t\u2028€"), plain);
    const QByteArray rtf = TRtfWriter::write(&document);

    // Every byte written must be printable ASCII or a newline; anything outside that range has to
    // be escaped.
    for (const char c : rtf)
        ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
    // The writer always declares code page 1250 and marks every font with \fcharset238. Even the
    // font name's non-ASCII letters are written as \' escapes.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250\\deff0"));
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset238 Arial;}{\\f1\\fnil\\fcharset238 \\'a3\\'f3dzka Antykwa;}}"));
    EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red0\\green128\\blue0;}"));
    EXPECT_TRUE(rtf.contains("\\fs22\\b\\cf1 Za\\'bf\\'f3\\'b3\\'e6 \\{x\\} \\\\ "));
    EXPECT_TRUE(rtf.contains("\\u1046?\\u10003?\\u-1279?\\tab\\line \\'80"));
    EXPECT_TRUE(rtf.endsWith("\\par\n}"));

    // Read back: the same outline; written again: the same bytes.
    QTextDocument again;
    TRtfReader reader;
    ASSERT_TRUE(reader.read(rtf, &again));
    EXPECT_EQ(RtfOutline(&again), RtfOutline(&document));
    // Writing what was read back gives byte for byte the same output, so the writer's output is
    // stable under a round trip.
    EXPECT_EQ(TRtfWriter::write(&again), rtf);
}

TEST(RtfWriter, RoundTripsKeepTheOutlineAndTheBytes)
{
    for (const char *name : {"windows_era_note.rtf", "libreoffice_letter.rtf"}) {
        const QByteArray original = fixture(QString::fromLatin1(name));
        // The first rewrite may differ from the fixture; from then on the outline must match the
        // original and every further rewrite must give the same bytes.
        const QByteArray first = rewritten(original);
        EXPECT_EQ(outlineOf(first), outlineOf(original)) << name;
        EXPECT_EQ(rewritten(first), first) << name;
    }
    // Margins and indents survive in twips; an empty document is one empty paragraph.
    const QByteArray indented = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\li567\\ri283\\fi-283\\sb120\\sa60 wci\\'eacie\\par}";
    // \li, \ri, \fi, \sb and \sa are measured in twips, and the same values must come back through
    // a read and a write.
    const QByteArray out = rewritten(indented);
    EXPECT_TRUE(out.contains("\\pard\\li567\\ri283\\fi-283\\sb120\\sa60")) << out.constData();
    EXPECT_EQ(rewritten(out), out);
    QTextDocument empty;
    // A document with no text is still written as one empty left-aligned paragraph.
    EXPECT_EQ(outlineOf(TRtfWriter::write(&empty)), para());
}

TEST(RtfWriter, TextHelpersCarryNotesThroughStrings)
{
    QTextDocument document;
    // The string helpers take and give RTF as a QString, so the note can travel in a text field.
    ASSERT_TRUE(ReadRtfText(QStringLiteral("{\\rtf1\\ansi\\ansicpg1250 Notatka o zwrocie \\'b3\\'f3d\\'9f}"), &document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Notatka o zwrocie łódź"));
    // Windows-era notes may carry the code page's bytes unescaped.
    ASSERT_TRUE(ReadRtfText(QStringLiteral("{\\rtf1\\ansi\\ansicpg1250 żółw}"), &document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("żółw"));
    // The rewritten note must read back to the same plain text.
    const QString text = WriteRtfText(&document);
    QTextDocument again;
    ASSERT_TRUE(ReadRtfText(text, &again));
    EXPECT_EQ(again.toPlainText(), QStringLiteral("żółw"));
    QString error;
    // Plain text is refused, and the reason is given through the optional error argument.
    EXPECT_FALSE(ReadRtfText(QStringLiteral("żółw"), &document, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A real word processor reads what we write, Polish letters and all.
TEST(RtfWriter, LibreOfficeReadsOurLetter)
{
    // The check needs LibreOffice's soffice on the PATH, and the test is skipped when it is not
    // there.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        SKIP_FOR_MISSING_PACKAGE() << "soffice (Debian package libreoffice-writer-nogui) is not installed; "
                        "the check that LibreOffice reads our RTF did not run";
    QTextDocument document;
    ASSERT_TRUE(TRtfReader().read(fixture(QStringLiteral("windows_era_note.rtf")), &document));
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("ZAŻÓŁĆ GĘŚLĄ JAŹŃ — zażółć gęślą jaźń, symbol \u2713 i \u0416"));
    TTestDir dir;
    dir.write(QStringLiteral("list.rtf"), TRtfWriter::write(&document));
    QProcess office;
    // A user profile inside the test directory keeps the conversion away from any existing
    // LibreOffice profile. The profile, the RTF and the converted list.txt all share that
    // directory.
    office.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + dir.path() + QStringLiteral("profile"),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt:Text"),
                           QStringLiteral("--outdir"), dir.path(), dir.file(QStringLiteral("list.rtf"))});
    // The conversion gets up to two minutes before the test gives up.
    ASSERT_TRUE(office.waitForFinished(120000));
    QFile converted(dir.file(QStringLiteral("list.txt")));
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly)) << office.readAllStandardError().constData();
    QString theirs = QString::fromUtf8(converted.readAll());
    // The byte-order mark LibreOffice puts before the text is removed so it does not end up in the
    // first line.
    theirs.remove(QChar(0xFEFF));
    QStringList theirLines = theirs.split(QLatin1Char('\n'));
    while (!theirLines.isEmpty() && theirLines.last().isEmpty())
        theirLines.removeLast();
    QStringList ourLines = RtfPlainText(&document).split(QLatin1Char('\n'));
    // RtfPlainText ends every paragraph with "\n", so the split leaves one empty last element,
    // which is removed before the lines are counted.
    ourLines.removeLast();
    ASSERT_EQ(theirLines.size(), ourLines.size()) << theirs.toStdString();
    for (int i = 0; i < ourLines.size(); ++i) {
        QString line = theirLines[i].trimmed();
        // Bullets come out as the bullet character before the text.
        if (line.startsWith(QChar(0x2022)) || line.startsWith(QChar(0xB7)))
            line = line.mid(1).trimmed();
        EXPECT_EQ(line, ourLines[i].trimmed()) << i;
    }
}

// RunPapyraCli runs the command-line tool with a subcommand and returns its exit status and its
// standard output and error text.
TEST(RtfCli, TextDumpAndRoundTrip)
{
    const QString source = FixturePath(QStringLiteral("editors/windows_era_note.rtf"));
    const TCliRun text = RunPapyraCli({QStringLiteral("rtf"), QStringLiteral("text"), source});
    EXPECT_EQ(text.status, 0);
    EXPECT_TRUE(text.out.startsWith(QStringLiteral("Notatka służbowa\nPodatnik złożył korektę zeznania za rok 2006, a urząd odpowiedział\n")))
        << text.out.toStdString();
    const TCliRun dump = RunPapyraCli({QStringLiteral("rtf"), QStringLiteral("dump"), source});
    EXPECT_EQ(dump.status, 0);
    EXPECT_EQ(dump.out, QString::fromUtf8(fixture(QStringLiteral("windows_era_note.dump"))));

    TTestDir dir;
    const QString once = dir.file(QStringLiteral("raz.rtf"));
    const QString twice = dir.file(QStringLiteral("dwa.rtf"));
    // A file written by roundtrip must give the same dump as the source, and a second roundtrip
    // must give identical bytes.
    EXPECT_EQ(RunPapyraCli({QStringLiteral("rtf"), QStringLiteral("roundtrip"), source, once}).status, 0);
    EXPECT_EQ(RunPapyraCli({QStringLiteral("rtf"), QStringLiteral("dump"), once}).out, dump.out);
    EXPECT_EQ(RunPapyraCli({QStringLiteral("rtf"), QStringLiteral("roundtrip"), once, twice}).status, 0);
    QFile a(once), b(twice);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    // Not RTF, a missing file, wrong arguments.
    const QString plain = dir.write(QStringLiteral("zwykly.txt"), "zwykły tekst");
    // Exit status 1 is for an input that cannot be read as RTF or cannot be opened; 2 is for an
    // unknown subcommand such as "print".
    const TCliRun notRtf = RunPapyraCli({QStringLiteral("rtf"), QStringLiteral("text"), plain});
    EXPECT_EQ(notRtf.status, 1);
    EXPECT_TRUE(notRtf.err.contains(QStringLiteral("RTF")));
    EXPECT_EQ(RunPapyraCli({QStringLiteral("rtf"), QStringLiteral("text"), dir.file(QStringLiteral("brak.rtf"))}).status, 1);
    EXPECT_EQ(RunPapyraCli({QStringLiteral("rtf"), QStringLiteral("print"), source}).status, 2);
}


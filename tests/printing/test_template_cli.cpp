// papyra-cli template, template-vars and template-func as automation sees them.

#include "common/code_page.h"
#include "test_support.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Próba">
  <page><text x="0" y="0" width="100" height="6">A[PAGE]: [&lt;1&gt;] [NIP3322(&lt;2&gt;)]</text></page>
  <page><text x="0" y="0" width="100" height="6">A[PAGE]: [&lt;5&gt;]</text></page>
  <page><text x="0" y="0" width="100" height="6" if="&lt;shaddows&gt;">A[PAGE]</text></page>
</report>
)";

QStringList textLines(const QString &out)
{
    QStringList lines;
    for (const QString &l : out.split(u'\n', Qt::SkipEmptyParts))
        if (l.startsWith("text "_L1) || l.startsWith("page "_L1))
            lines << l;
    return lines;
}

TEST(TemplateCli, DumpWithValuesAndPrintOptions)
{
    TTestDir dir;
    const QString file = dir.write(u"t.fr3"_s, kTemplate);
    const QString values = dir.write(u"v.txt"_s, Cp1250::encode(u"1=Łódź\r\n2=1234567890\r\n5=0\r\n"_s));
    const TCliRun plain = RunPapyraCli({u"template"_s, file, u"--values"_s, values, u"--dump"_s});
    ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
    EXPECT_EQ(textLines(plain.out), (QStringList{u"page 1"_s, u"text 10.50 10.00 \"A1: Łódź 123-456-78-90\""_s,
                                                 u"page 2"_s, u"text 10.50 10.00 \"A2: -,--\""_s, u"page 3"_s,
                                                 u"text 10.50 10.00 \"A3\""_s}));

    const TCliRun options = RunPapyraCli({u"template"_s, file, u"--values"_s, values, u"--caps"_s, u"--zero-as"_s,
                                          u"0"_s, u"--graphics"_s, u"0"_s, u"--order"_s, u"last"_s, u"--pages"_s,
                                          u"1,2"_s, u"--dump"_s});
    ASSERT_EQ(options.status, 0) << options.err.toStdString();
    EXPECT_EQ(textLines(options.out), (QStringList{u"page 1"_s, u"text 10.50 10.00 \"A2: 0\""_s, u"page 2"_s,
                                                   u"text 10.50 10.00 \"A1: ŁÓDŹ 123-456-78-90\""_s}));

    // A field missing from the print data prints empty.
    const TCliRun even = RunPapyraCli({u"template"_s, file, u"--parity"_s, u"even"_s, u"--dump"_s});
    ASSERT_EQ(even.status, 0) << even.err.toStdString();
    EXPECT_EQ(textLines(even.out), (QStringList{u"page 1"_s, u"text 10.50 10.00 \"A2: \""_s}));
}

// A new document's print: the demo statement without any values dumps and exports.
TEST(TemplateCli, ShippedTemplateWithoutValues)
{
    TTestDir dir;
    const QString file = qEnvironmentVariable("PAPYRA_APPDIR") + u"/Druki/zestawienie_vat.fr3"_s;
    const TCliRun dump = RunPapyraCli({u"template"_s, file, u"--dump"_s});
    ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
    EXPECT_EQ(textLines(dump.out).filter(u"page "_s).size(), 2);
    const TCliRun pdf = RunPapyraCli({u"template"_s, file, u"--pdf"_s, dir.file(u"o.pdf"_s)});
    EXPECT_EQ(pdf.status, 0) << pdf.err.toStdString();
}

TEST(TemplateCli, PdfJpegAndErrors)
{
    TTestDir dir;
    const QString file = dir.write(u"t.fr3"_s, QByteArray(kTemplate).replace("[&lt;1&gt;] [NIP3322(&lt;2&gt;)]", "").replace("[&lt;5&gt;]", ""));
    const QString pdf = dir.file(u"o.pdf"_s);
    const TCliRun run = RunPapyraCli({u"template"_s, file, u"--pdf"_s, pdf});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF-"));

    const TCliRun jpeg = RunPapyraCli({u"template"_s, file, u"--parity"_s, u"odd"_s, u"--jpeg"_s, dir.file(u"p"_s)});
    ASSERT_EQ(jpeg.status, 0) << jpeg.err.toStdString();
    EXPECT_EQ(jpeg.out, dir.file(u"p1.jpg\n"_s) + dir.file(u"p3.jpg\n"_s));
    EXPECT_TRUE(QFile::exists(dir.file(u"p3.jpg"_s)));

    for (const QStringList &args : {QStringList{u"template"_s, file}, QStringList{u"template"_s, file, u"--dump"_s, u"--pdf"_s, pdf},
                                    QStringList{u"template"_s, file, u"--order"_s, u"middle"_s, u"--dump"_s},
                                    QStringList{u"template"_s, file, u"--graphics"_s, u"2"_s, u"--dump"_s},
                                    QStringList{u"template-vars"_s, u"--pages"_s, u"1"_s},
                                    QStringList{u"template-func"_s, u"NRB"_s}})
        EXPECT_EQ(RunPapyraCli(args).status, 2) << args.join(u' ').toStdString();

    const TCliRun missing = RunPapyraCli({u"template"_s, dir.file(u"brak.fr3"_s), u"--dump"_s});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(u"Nie ma pliku szablonu wydruku"_s));
    const QString hostile = dir.write(u"zly.fr3"_s, "<report><page><chart/></page></report>");
    const TCliRun bad = RunPapyraCli({u"template"_s, hostile, u"--dump"_s});
    EXPECT_EQ(bad.status, 1);
    EXPECT_TRUE(bad.err.contains(u"Nieznany rodzaj obiektu „chart”"_s)) << bad.err.toStdString();
    const TCliRun none = RunPapyraCli({u"template"_s, file, u"--pages"_s, u"7"_s, u"--dump"_s});
    EXPECT_EQ(none.status, 1);
}

TEST(TemplateCli, VariablesAndFunctions)
{
    TTestDir dir;
    const QString values = dir.write(u"v.txt"_s, Cp1250::encode(u"12=0012345\r\n13=0.5\r\n14=0\r\n5=Kowalski\r\n"
                                                                u"15=123456789012345\r\nbez numeru\r\n"_s));
    const TCliRun vars = RunPapyraCli({u"template-vars"_s, u"--values"_s, values, u"--caps"_s, u"--graphics"_s, u"0"_s});
    ASSERT_EQ(vars.status, 0) << vars.err.toStdString();
    EXPECT_EQ(vars.out, u"shaddows=False\nwer='Papyra wersja 4.00'\nwer1='Zelto'\n12='0012345'\n13=0.5\n14='-,--'\n"
                        u"5='KOWALSKI'\n15='123456789012345'\n"_s);
    EXPECT_EQ(RunPapyraCli({u"template-vars"_s, u"--zero-as"_s, u" "_s}).out,
              u"shaddows=True\nwer='Papyra wersja 4.00'\nwer1='Zelto'\n"_s);
    EXPECT_EQ(RunPapyraCli({u"template-vars"_s, u"--values"_s, dir.file(u"brak.txt"_s)}).status, 1);

    EXPECT_EQ(RunPapyraCli({u"template-func"_s, u"nip3223"_s, u"abcdefghij"_s}).out, u"abc-de-fg-hij\n"_s);
    EXPECT_EQ(RunPapyraCli({u"template-func"_s, u"NIP3322"_s, u"abcdefghij"_s}).out, u"abc-def-gh-ij\n"_s);
    EXPECT_EQ(RunPapyraCli({u"template-func"_s, u"NRB"_s, u"6110901014000007121981287"_s}).out, u"\n"_s);
    EXPECT_EQ(RunPapyraCli({u"template-func"_s, u"Nrb"_s, u"61109010140000071219812874"_s}).out,
              u"61 1090 1014 0000 0712 1981 2874\n"_s);
    EXPECT_EQ(RunPapyraCli({u"template-func"_s, u"SUMA"_s, u"1"_s}).status, 1);
}

} // namespace

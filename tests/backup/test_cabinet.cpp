// The cabinet layer: what it writes, the system's cabinet tools read byte for byte, and
// what they write, it reads; folders, dates, attributes, events, and names that would lead
// out of the destination.

#include "backup/cabinet_errors.h"
#include "backup/cabinet_reader.h"
#include "backup/cabinet_writer.h"
#include "backup/stream_cabinet_file_handler.h"

#include "cabinet_input.h"
#include "test_support.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes that compress somewhat, like a database: runs of text and of noise.
QByteArray sampleBytes(int size, quint32 seed)
{
    // Builds the buffer chunk by chunk with a linear congruential generator, so the same size and
    // seed always give the same bytes.
    QByteArray out;
    out.reserve(size);
    // The seed is scrambled by multiplication and offset by one, so seed 0 still starts from a
    // nonzero state.
    quint32 x = seed * 2654435761u + 1;
    while (out.size() < size) {
        // Unsigned arithmetic wraps, making this a step modulo 2^32.
        x = x * 1664525u + 1013904223u;
        // The top four bits are below 6 in 6 of 16 cases; then x >> 26 lies in 0..23, so a text
        // prefix of 10 to 33 characters is added. For example, with x >> 28 equal to 2, x >> 26 is
        // 8..11, giving 18 to 21 characters. Otherwise 64 noise bytes follow, each the top byte of
        // a fresh state.
        if ((x >> 28) < 6)
            out.append(QByteArray("Deklaracja VAT-7 za miesiac; pole 45=1234.56\n").left(int(x >> 26) + 10));
        else
            for (int i = 0; i < 64; ++i) {
                x = x * 1664525u + 1013904223u;
                out.append(char(x >> 24));
            }
    }
    // The last chunk can run past the requested size, so the result is cut to exactly size; for
    // size 0 the loop never runs.
    out.truncate(size);
    return out;
}

// Returns an empty array when the file cannot be opened.
QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Outcome of an external program: its exit code, or -1 for a timeout or crash, with stdout and
// stderr merged.
struct TRun
{
    int status;
    QString out;
};

TRun run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // After 60 seconds the program is killed and waited for, so no child process outlives the
    // test.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {-1, QString()};
    }
    // A crash reports -1 instead of whatever exit code the process object holds.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// Sets access and modification time to the same whole second through utimensat on the encoded
// path. An ASSERT in this void helper only ends the helper, not the calling test.
void setModified(const QString &file, const QDateTime &moment)
{
    struct timespec times[2];
    times[0].tv_sec = moment.toSecsSinceEpoch();
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
}

// Writer and reader share one stream file handler, attached in SetUp before any test body uses
// them.
class CabinetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        writer.setFileHandler(&handler);
        reader.setFileHandler(&handler);
    }

    // Packs the files under their bare names into cabinet.
    void pack(const QString &cabinet, const QStringList &files, int threshold = 900000, int setID = 0)
    {
        writer.Open(cabinet, QString(), setID, threshold, 2147483647);
        for (const QString &file : files)
            writer.AddFile(file, QFileInfo(file).fileName(), TCabinetWriter::ctMSZIP, false);
        writer.FlushCabinet(false);
        writer.Close();
    }

    TTestDir dir;
    TStreamCabinetFileHandler handler;
    TCabinetWriter writer;
    TCabinetReader reader;
};

} // namespace

TEST_F(CabinetTest, FilesPastTheFolderThresholdGoIntoNewFoldersAndEveryToolExtractsThemByteForByte)
{
    // 600 000 bytes stay in the first folder, the next file takes it past 900 000, so the
    // third starts a second folder; the empty file travels along.
    const QMap<QString, QByteArray> files = {
        {QStringLiteral("a.gdb"), sampleBytes(600000, 1)},
        {QStringLiteral("b.bin"), sampleBytes(700001, 2)},
        {QStringLiteral("c.txt"), QByteArray("krótki plik\n")},
        {QStringLiteral("empty.dat"), QByteArray()},
    };
    QStringList paths;
    // A QMap iterates in key order, so files are added as a.gdb, b.bin, c.txt, empty.dat, and
    // Contents reports them in that order.
    for (auto it = files.begin(); it != files.end(); ++it)
        paths << dir.write(QStringLiteral("in/") + it.key(), it.value());
    const QString cabinet = dir.file(QStringLiteral("out.cab"));
    pack(cabinet, paths, 900000, 7);

    TFDICabinetInfo info;
    // The header must report two folders, four files, the set ID 7 given to pack, a size equal to
    // the file on disk, and no following cabinet.
    ASSERT_TRUE(reader.IsCabinet(cabinet, info));
    EXPECT_EQ(info.cFolders, 2);
    EXPECT_EQ(info.cFiles, 4);
    EXPECT_EQ(info.setID, 7);
    EXPECT_EQ(info.cbCabinet, QFileInfo(cabinet).size());
    EXPECT_FALSE(info.hasnext);
    const auto contents = reader.Contents(cabinet);
    ASSERT_EQ(contents.size(), 4);
    // a.gdb and b.bin share folder 0: 600000 + 700001 = 1300001 passes 900000 only once b.bin is
    // in, so c.txt opens folder 1.
    EXPECT_EQ(contents[0].Folder, 0);
    EXPECT_EQ(contents[1].Folder, 0);
    EXPECT_EQ(contents[2].Folder, 1);

    // Ours, into a directory given without its final separator.
    QDir().mkpath(dir.file(QStringLiteral("ours")));
    // The destination is given without a trailing separator; DestinationPath reports it with the
    // separator appended.
    reader.Extract(cabinet, dir.file(QStringLiteral("ours")));
    EXPECT_EQ(reader.DestinationPath(), dir.file(QStringLiteral("ours/")));
    for (auto it = files.begin(); it != files.end(); ++it)
        EXPECT_EQ(readAll(dir.file(QStringLiteral("ours/") + it.key())), it.value()) << it.key().toStdString();

    // The tool path is fixed at build time and empty when the tool was not found. The rest of the
    // test is then skipped, after the reader's own extraction has already been checked.
    if (QStringLiteral(PAPYRA_CABEXTRACT).isEmpty())
        SKIP_FOR_MISSING_PACKAGE() << "cabextract is not installed (scripts/packages/build)";
    // -t tests every file; both exit status 0 and the tool's closing summary line are required.
    const TRun test = run(QStringLiteral(PAPYRA_CABEXTRACT), {QStringLiteral("-t"), cabinet});
    EXPECT_EQ(test.status, 0) << test.out.toStdString();
    EXPECT_TRUE(test.out.contains(QLatin1String("All done, no errors"))) << test.out.toStdString();
    // The tool extracts into its own directory, so the comparisons never see the reader's output.
    const TRun extract =
        run(QStringLiteral(PAPYRA_CABEXTRACT), {QStringLiteral("-q"), QStringLiteral("-d"), dir.file(QStringLiteral("theirs")), cabinet});
    ASSERT_EQ(extract.status, 0) << extract.out.toStdString();
    for (auto it = files.begin(); it != files.end(); ++it)
        EXPECT_EQ(readAll(dir.file(QStringLiteral("theirs/") + it.key())), it.value()) << it.key().toStdString();
}

TEST_F(CabinetTest, CabinetsOfTheGcabToolAreRead)
{
    if (QStringLiteral(PAPYRA_GCAB).isEmpty())
        SKIP_FOR_MISSING_PACKAGE() << "gcab is not installed (scripts/packages/build)";
    const QByteArray one = sampleBytes(250000, 3);
    const QByteArray two = sampleBytes(40000, 4);
    dir.write(QStringLiteral("src/firma.gdb"), one);
    dir.write(QStringLiteral("src/notes.txt"), two);
    const QString cabinet = dir.file(QStringLiteral("gcab.cab"));
    QProcess p;
    // Run from the source directory, the other tool stores the two entries under bare names.
    p.setWorkingDirectory(dir.file(QStringLiteral("src")));
    p.start(QStringLiteral(PAPYRA_GCAB), {QStringLiteral("-c"), QStringLiteral("-z"), cabinet, QStringLiteral("firma.gdb"),
                                          QStringLiteral("notes.txt")});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    TFDICabinetInfo info;
    ASSERT_TRUE(reader.IsCabinet(cabinet, info));
    EXPECT_EQ(info.cFiles, 2);
    QDir().mkpath(dir.file(QStringLiteral("out")));
    // The destination is given with its trailing separator, the other spelling from the first
    // test.
    reader.Extract(cabinet, dir.file(QStringLiteral("out/")));
    EXPECT_EQ(readAll(dir.file(QStringLiteral("out/firma.gdb"))), one);
    EXPECT_EQ(readAll(dir.file(QStringLiteral("out/notes.txt"))), two);
}

TEST_F(CabinetTest, DatesAndTheReadOnlyAttributeSurviveTheRoundTrip)
{
    struct Case
    {
        const char *name;
        QDateTime modified;
        bool readOnly;
    };
    // Every time has an even second count, since the DOS time format a cabinet stores keeps
    // seconds in steps of two.
    const Case cases[] = {
        {"old.txt", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)), false},
        {"vat.gdb", QDateTime(QDate(2019, 3, 5), QTime(10, 20, 30)), true},
        {"today.txt", QDateTime(QDate(2026, 12, 12), QTime(8, 0, 0)), false},
    };
    QStringList paths;
    for (const Case &c : cases) {
        const QString path = dir.write(QStringLiteral("in/") + QLatin1String(c.name), "zawartość");
        setModified(path, c.modified);
        if (c.readOnly)
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        paths << path;
    }
    const QString cabinet = dir.file(QStringLiteral("dates.cab"));
    pack(cabinet, paths);
    const auto contents = reader.Contents(cabinet);
    ASSERT_EQ(contents.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // The attributes carry the read-only bit, and the stored DOS date and time decode back to
        // the exact local time that was set.
        EXPECT_EQ(bool(contents[i].Attribs & TCabinetInterface::atReadOnly), cases[i].readOnly) << cases[i].name;
        EXPECT_EQ(CabinetDosTime::ToDateTime(contents[i].Date, contents[i].Time), cases[i].modified) << cases[i].name;
    }

    const QString out = dir.file(QStringLiteral("out"));
    QDir().mkpath(out);
    reader.Extract(cabinet, out);
    for (const Case &c : cases) {
        const QFileInfo info(out + u'/' + QLatin1String(c.name));
        ASSERT_TRUE(info.exists()) << c.name;
        EXPECT_EQ(info.lastModified(), c.modified) << c.name;
        // The extracted copy is writable by its owner exactly when the original was not read-only.
        EXPECT_EQ(bool(info.permissions() & QFileDevice::WriteOwner), !c.readOnly) << c.name;
    }

    if (QStringLiteral(PAPYRA_CABEXTRACT).isEmpty())
        SKIP_FOR_MISSING_PACKAGE() << "cabextract is not installed";
    const QString theirs = dir.file(QStringLiteral("theirs"));
    // The external tool must restore the same modification times.
    ASSERT_EQ(run(QStringLiteral(PAPYRA_CABEXTRACT), {QStringLiteral("-q"), QStringLiteral("-d"), theirs, cabinet}).status, 0);
    for (const Case &c : cases)
        EXPECT_EQ(QFileInfo(theirs + u'/' + QLatin1String(c.name)).lastModified(), c.modified) << c.name;
}

TEST_F(CabinetTest, QuantumAndLzxAreRefusedAndNothingIsAdded)
{
    const QString file = dir.write(QStringLiteral("a.txt"), "abc");
    // Types 2 and 3, also with the level, memory and window bytes set.
    for (int compression : {2, 3, 2 | (7 << 8) | (21 << 16), 3 | (21 << 8)}) {
        writer.Open(dir.file(QStringLiteral("q.cab")), QString(), 0, 900000, 2147483647);
        try {
            writer.AddFile(file, QStringLiteral("a.txt"), compression, false);
            ADD_FAILURE() << "compression " << compression << " was accepted";
        } catch (const ECabinetError &e) {
            EXPECT_EQ(e.ErrorCode(), ECabinetError::opBadCompression);
            EXPECT_EQ(e.Text(), QStringLiteral("Cabinet error 5 (type %1)").arg(compression & 0xff));
            // The writer's error record stays set after the throw; it is closed each round, so the
            // next Open starts over.
            EXPECT_TRUE(writer.ErrorRecord().fError);
        }
        writer.Close();
    }
}

TEST_F(CabinetTest, IsCabinetTellsCabinetsFromOtherFilesAndReportsAFileThatCannotBeOpened)
{
    TFDICabinetInfo info;
    try {
        // A file that cannot be opened throws instead of returning false: code -1, the errno value
        // as type, and that value inside the text.
        reader.IsCabinet(dir.file(QStringLiteral("missing.cab")), info);
        ADD_FAILURE() << "no error for a missing file";
    } catch (const ECabinetError &e) {
        EXPECT_EQ(e.ErrorCode(), -1);
        EXPECT_EQ(e.ErrorType(), ENOENT);
        EXPECT_EQ(e.Text(), QStringLiteral("Cabinet error -1 (type %1)").arg(ENOENT));
    }
    const struct
    {
        const char *name;
        QByteArray bytes;
    } others[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("To nie jest archiwum, tylko tekst dłuższy niż nagłówek archiwum.")},
        {"header only", QByteArray("MSCF\0\0\0\0", 8)},
    };
    // Files that open but are not cabinets give false instead: empty, text longer than a header,
    // and eight bytes starting with the cabinet signature. Each case overwrites the same x.cab.
    for (const auto &o : others)
        EXPECT_FALSE(reader.IsCabinet(dir.write(QStringLiteral("x.cab"), o.bytes), info)) << o.name;
    // A cabinet cut short loses its data, not its header: testing passes, extracting fails.
    const QString whole = dir.file(QStringLiteral("whole.cab"));
    pack(whole, {dir.write(QStringLiteral("big.bin"), sampleBytes(300000, 9))});
    // The cabinet is cut to its first 20000 bytes; IsCabinet is not checked on it, but extracting
    // must throw.
    const QString cut = dir.write(QStringLiteral("cut.cab"), readAll(whole).left(20000));
    QDir().mkpath(dir.file(QStringLiteral("cutout")));
    EXPECT_THROW(reader.Extract(cut, dir.file(QStringLiteral("cutout"))), ECabinetError);
}

TEST_F(CabinetTest, ExtractWritesIntoTheDestinationWhetherOrNotItEndsInASeparator)
{
    const QString cabinet = dir.file(QStringLiteral("one.cab"));
    pack(cabinet, {dir.write(QStringLiteral("in/firma.gdb"), "dane")});
    for (const QString &destination : {QStringLiteral("with/"), QStringLiteral("without")}) {
        QDir().mkpath(dir.file(destination));
        reader.Extract(cabinet, dir.file(destination));
        // The file must land inside the destination in both spellings.
        const QString inside = dir.file(destination).endsWith(u'/') ? dir.file(destination) : dir.file(destination) + u'/';
        EXPECT_EQ(readAll(inside + QStringLiteral("firma.gdb")), QByteArray("dane")) << destination.toStdString();
        // Rejects a file written next to the directory under a joined name: for without,
        // .../withoutfirma.gdb must not exist, while for with/, .../with/firma.gdb is the expected
        // file and the condition stays false.
        EXPECT_FALSE(QFileInfo::exists(dir.file(destination) + QStringLiteral("firma.gdb")) && !destination.endsWith(u'/'))
            << "written beside " << destination.toStdString();
    }
    // A destination directory that does not exist makes Extract throw.
    EXPECT_THROW(reader.Extract(cabinet, dir.file(QStringLiteral("no-such-dir"))), ECabinetError);
}

TEST_F(CabinetTest, NamesThatLeadOutOfTheDestinationAreNeverWritten)
{
    const QString payload = dir.write(QStringLiteral("p.txt"), "payload");
    const QString cabinet = dir.file(QStringLiteral("hostile.cab"));
    // Backslashes separate directories in cabinet names. Relative to a/b, the first name would
    // reach a/escape.txt, the third would reach a/up.txt, and link\through.txt would pass through
    // the symlink made below; only sub\fine.txt stays inside.
    const QStringList names = {QStringLiteral("..\\escape.txt"), QStringLiteral("/tmp/absolute.txt"),
                               QStringLiteral("sub\\..\\..\\up.txt"), QStringLiteral("link\\through.txt"),
                               QStringLiteral("sub\\fine.txt")};
    writer.Open(cabinet, QString(), 0, 900000, 2147483647);
    for (const QString &name : names)
        writer.AddFile(payload, name, TCabinetWriter::ctMSZIP, false);
    writer.FlushCabinet(false);
    writer.Close();

    const QString inner = dir.file(QStringLiteral("a/b"));
    QDir().mkpath(inner);
    const QString outside = dir.file(QStringLiteral("outside"));
    QDir().mkpath(outside);
    // a/b/link points at the outside directory, so following it while extracting would write
    // outside the destination.
    ASSERT_EQ(::symlink(QFile::encodeName(outside).constData(), QFile::encodeName(inner + QStringLiteral("/link")).constData()), 0);
    reader.Extract(cabinet, inner);

    EXPECT_EQ(readAll(inner + QStringLiteral("/sub/fine.txt")), QByteArray("payload"));
    // Four of the five names are refused and reported; the list is printed on failure.
    EXPECT_EQ(reader.RefusedNames().size(), 4) << reader.RefusedNames().join(u',').toStdString();
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/through.txt")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/absolute.txt")));
    QStringList written;
    // Lists every file under the test directory relative to it. Only the accepted file, the
    // cabinet and the payload may be there, which also rules out a/escape.txt and a/up.txt.
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        written << it.next().mid(dir.path().size());
    written.sort();
    EXPECT_EQ(written, (QStringList{QStringLiteral("a/b/sub/fine.txt"), QStringLiteral("hostile.cab"), QStringLiteral("p.txt")}));
}

TEST_F(CabinetTest, EventsSeeBlocksFoldersAndFilesAndCanStopTheWork)
{
    QStringList placed;
    int blocks = 0;
    quint32 plain = 0;
    int folders = 0;
    // Counts each data block reported by the file status event and adds up its uncompressed size;
    // plain must end at 100000 + 1 = 100001.
    writer.OnFileStatus = [&](TCabinetWriter *, quint32, quint32 uncompressed, int &) {
        ++blocks;
        plain += uncompressed;
    };
    writer.OnFolderStatus = [&](TCabinetWriter *, quint32, quint32, int &) { ++folders; };
    writer.OnFilePlacedEvent = [&](TCabinetWriter *, TCCAB &, const QString &name, qint64, bool, bool &) { placed << name; };
    const QByteArray big = sampleBytes(100000, 5);
    // A threshold of 50000 here: x.bin fills past it, so y.txt lands in a second folder, and the
    // folder event fires twice.
    pack(dir.file(QStringLiteral("e.cab")), {dir.write(QStringLiteral("x.bin"), big), dir.write(QStringLiteral("y.txt"), "y")}, 50000);
    EXPECT_EQ(placed, (QStringList{QStringLiteral("x.bin"), QStringLiteral("y.txt")}));
    EXPECT_EQ(plain, quint32(big.size() + 1));
    // An MSZIP block holds at most 32768 uncompressed bytes: 3 × 32768 = 98304, and the remaining
    // 1696 bytes make a fourth block.
    EXPECT_EQ(blocks, 5); // four blocks of x.bin, one of y.txt in its own folder
    EXPECT_EQ(folders, 2);

    // Setting the out parameter to -1 in the block event makes AddFile throw with the user-abort
    // code; Close is still called afterwards.
    writer.OnFileStatus = [](TCabinetWriter *, quint32, quint32, int &result) { result = -1; };
    writer.Open(dir.file(QStringLiteral("stop.cab")), QString(), 0, 900000, 2147483647);
    try {
        writer.AddFile(dir.file(QStringLiteral("x.bin")), QStringLiteral("x.bin"), TCabinetWriter::ctMSZIP, false);
        ADD_FAILURE() << "the event did not stop the writer";
    } catch (const ECabinetError &e) {
        EXPECT_EQ(e.ErrorCode(), ECabinetError::opUserAbort);
    }
    writer.Close();
}

TEST_F(CabinetTest, WithACloseCopiedFileEventFilesKeepTheTimeOfExtraction)
{
    const QString file = dir.write(QStringLiteral("in/old.txt"), "stare");
    setModified(file, QDateTime(QDate(2001, 1, 1), QTime(12, 0)));
    const QString cabinet = dir.file(QStringLiteral("t.cab"));
    pack(cabinet, {file});
    QStringList closed;
    // With this event set, the extracted file is not given its stored 2001 date; it keeps the time
    // it was written.
    reader.OnCloseCopiedFile = [&](TCabinetReader *, const QString &name, int, quint16, quint16, int, int, bool, bool &) {
        closed << name;
    };
    QDir().mkpath(dir.file(QStringLiteral("out")));
    // The reference time is taken five seconds before extraction starts.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
    reader.Extract(cabinet, dir.file(QStringLiteral("out")));
    EXPECT_EQ(closed, QStringList{QStringLiteral("old.txt")});
    EXPECT_GE(QFileInfo(dir.file(QStringLiteral("out/old.txt"))).lastModified(), before);
}

TEST_F(CabinetTest, PolishNamesTravelAsUtf8)
{
    const QString name = QStringLiteral("zeznanie_źdźbło_ŁÓDŹ.txt");
    const QString cabinet = dir.file(QStringLiteral("pl.cab"));
    pack(cabinet, {dir.write(QStringLiteral("in/") + name, "treść")});
    const auto contents = reader.Contents(cabinet);
    ASSERT_EQ(contents.size(), 1);
    EXPECT_EQ(contents[0].Name, name);
    // The name, outside ASCII, comes back in full, and the attributes carry the flag marking it as
    // UTF-8; the external tool must then write the same file name.
    EXPECT_TRUE(contents[0].Attribs & TCabinetInterface::atNameIsUtf);
    if (QStringLiteral(PAPYRA_CABEXTRACT).isEmpty())
        SKIP_FOR_MISSING_PACKAGE() << "cabextract is not installed";
    ASSERT_EQ(run(QStringLiteral(PAPYRA_CABEXTRACT), {QStringLiteral("-q"), QStringLiteral("-d"), dir.file(QStringLiteral("t")), cabinet}).status, 0);
    EXPECT_EQ(readAll(dir.file(QStringLiteral("t/")) + name), QByteArray("treść"));
}

TEST(StreamCabinetFileHandler, UnknownHandlesAreErrorsAndFilesLeftOpenCloseWithTheHandler)
{
    TTestDir dir;
    const QString file = dir.write(QStringLiteral("f.txt"), "0123456789");
    int error = 0;
    char buffer[4];
    int leftOpen = -1;
    {
        TStreamCabinetFileHandler handler;
        // Handle 12345 was never opened, so read, write and seek each return 0 and set error to
        // -1.
        EXPECT_EQ(handler.ReadFile(12345, buffer, 4, error, nullptr), 0);
        EXPECT_EQ(error, -1);
        EXPECT_EQ(handler.WriteFile(12345, buffer, 4, error, nullptr), 0);
        EXPECT_EQ(error, -1);
        EXPECT_EQ(handler.SeekFile(12345, 0, 0, error, nullptr), 0);
        EXPECT_EQ(error, -1);
        // Opening a file that does not exist returns -1 and reports ENOENT.
        EXPECT_EQ(handler.OpenFile(dir.file(QStringLiteral("none")), TCabinetFileHandler::ofBinary, 0, error, nullptr), -1);
        EXPECT_EQ(error, ENOENT);

        const int h = handler.OpenFile(file, TCabinetFileHandler::ofBinary, 0, error, nullptr);
        ASSERT_GE(h, 0);
        // Seeking -3 from the end of the 10-byte file lands at 7, so a 4-byte read returns only
        // the 3 remaining bytes.
        EXPECT_EQ(handler.SeekFile(h, -3, TCabinetFileHandler::soEnd, error, nullptr), 7);
        EXPECT_EQ(handler.ReadFile(h, buffer, 4, error, nullptr), 3);
        EXPECT_EQ(QByteArray(buffer, 3), QByteArray("789"));
        const int w = handler.OpenFile(dir.file(QStringLiteral("new.txt")), TCabinetFileHandler::ofCreate, 0, error, nullptr);
        ASSERT_GE(w, 0);
        EXPECT_EQ(handler.WriteFile(w, "abc", 3, error, nullptr), 3);
        EXPECT_EQ(handler.OpenCount(), 2);
        // Destroyed with both still open: they must be closed, not leaked.
        EXPECT_EQ(::fcntl(h, F_GETFD), FD_CLOEXEC);
        leftOpen = h;
    }
    // After the handler is destroyed the old descriptor number is no longer valid, and the bytes
    // written through the second handle are on disk.
    EXPECT_EQ(::fcntl(leftOpen, F_GETFD), -1);
    EXPECT_EQ(readAll(dir.file(QStringLiteral("new.txt"))), QByteArray("abc"));
}

TEST(CabinetFuzzSeeds, EverySeedExtractsInsideItsDestinationOnly)
{
    // The seed directory comes from a build-time path and must hold at least five seeds; every run
    // reuses the same output directory.
    const QDir seeds(QStringLiteral(PAPYRA_FUZZ_CORPUS_DIR "/fuzz_cabinet"));
    const QStringList files = seeds.entryList(QDir::Files);
    ASSERT_GE(files.size(), 5);
    TTestDir work;
    for (const QString &file : files) {
        const QByteArray bytes = readAll(seeds.filePath(file));
        // Each seed must return true from extractHostileCabinet, the check whose name this test
        // takes.
        EXPECT_TRUE(cabinetinput::extractHostileCabinet(bytes, work.file(QStringLiteral("run")))) << file.toStdString();
        // The hand-made seeds also cut short anywhere; those the fuzzer found are cut already.
        if (file.startsWith(QLatin1String("found-")))
            continue;
        // The step is the size divided by 40, at least 1, giving about 40 prefixes: a 2000-byte
        // seed is cut at 1, 51, … 1951, and a seed under 40 bytes at every length.
        for (int cut = 1; cut < bytes.size(); cut += qMax(1, int(bytes.size() / 40)))
            EXPECT_TRUE(cabinetinput::extractHostileCabinet(bytes.left(cut), work.file(QStringLiteral("run"))))
                << file.toStdString() << " cut at " << cut;
    }
}

// The document operations against a real embedded database.

#include "storage_test_support.h"

#include "storage/firebird_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Every column of a stored row but the short note, read through a connection of its own;
// a NULL is told apart from an empty text.
QStringList storedColumns(const TStorageFixture &fx, int id)
{
    const QString name = QUuid::createUuid().toString();
    QStringList columns;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        c.setDatabaseName(fx.databaseFile());
        c.setUserName(QStringLiteral("sysdba"));
        if (c.open()) {
            QSqlQuery q(c);
            if (q.exec(QStringLiteral("select * from FORMS where ID = %1").arg(id)) && q.next()) {
                const QSqlRecord record = q.record();
                for (int i = 0; i < record.count(); ++i) {
                    if (record.fieldName(i).compare(QLatin1String("SHORTCOMMENT"), Qt::CaseInsensitive) == 0)
                        continue;
                    const QVariant v = q.value(i);
                    columns << record.fieldName(i) + u'='
                                   + (v.isNull() ? QStringLiteral("<NULL>")
                                                 : QString::fromLatin1(v.toString().toUtf8().toHex()));
                }
            }
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(name);
    return columns;
}

// Preparing the engine must point both its copy and its lock folder inside the run directory, so a
// test run never touches the folders a normal session of the same user would use.
TEST(FormsStorage, TheEngineCopyAndItsLocksAreTheTestRunsOwn)
{
    // A test run shares neither the user's cache nor the user's lock directory, so it and a
    // real program of the same user never meet.
    const QString runDir = qEnvironmentVariable("PAPYRA_TEST_RUN_DIR");
    // Without the run directory there is nothing to compare the prepared paths against, so the
    // test stops here.
    ASSERT_FALSE(runDir.isEmpty());
    // An empty root means the engine copy could not be prepared; the later checks would be
    // meaningless on it.
    const QString root = PrepareFirebird();
    ASSERT_FALSE(root.isEmpty());
    EXPECT_TRUE(root.startsWith(runDir + QStringLiteral("/cache/"))) << root.toStdString();
    // Preparing the engine also sets the lock folder through the FIREBIRD_LOCK environment
    // variable, and that folder must sit in the run directory.
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), runDir + QStringLiteral("/firebird-lock"));
    // A copy under the home cache would be shared with the user's own sessions, so even a run
    // directory inside home must not put the root there.
    EXPECT_FALSE(root.startsWith(QDir::homePath() + QStringLiteral("/.cache")));
}

// The engine's libraries, its copy and its locks live only in folders of the user's own
// that nobody else may write; anything else under the expected name is refused.
TEST(FormsStorage, EngineFoldersAreTheUsersOwn)
{
    // The link "dowiazanie" points at the real folder "cel", so the link case below is refused
    // only for being a link, not for what it points at.
    TTestDir dir;
    const QString link = dir.file(QStringLiteral("dowiazanie"));
    QDir().mkpath(dir.file(QStringLiteral("cel")));
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("cel")), link));
    // Permissions are set after mkpath because mkpath creates the folder with the process
    // defaults; the lambda returns the path so it fits in the table below.
    const auto folder = [&](const QString &name, QFile::Permissions permissions) {
        const QString path = dir.file(name);
        QDir().mkpath(path);
        QFile::setPermissions(path, permissions);
        return path;
    };
    // The base mode is 0755; group write turns it into 0775, and both flags give 0777. For
    // example, rwx(true, false) makes "grupa" group-writable and so not usable.
    const auto rwx = [](bool group, bool other) {
        QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        if (group)
            p |= QFile::WriteGroup;
        if (other)
            p |= QFile::WriteOther;
        return p;
    };
    // Each row gives a path and whether FirebirdPrivateDirectory should accept it. The missing
    // path is accepted because the call creates it, which the mode check after the loop relies on.
    const struct
    {
        const char *name;
        QString path;
        bool usable;
    } cases[] = {
        {"missing: made for the user alone", dir.file(QStringLiteral("nowy")), true},
        {"the user's, others may read", folder(QStringLiteral("czytelny"), rwx(false, false)), true},
        {"the group may write", folder(QStringLiteral("grupa"), rwx(true, false)), false},
        {"anyone may write", folder(QStringLiteral("wszyscy"), rwx(true, true)), false},
        {"a link to a folder of the user's", link, false},
        {"a file", dir.write(QStringLiteral("plik"), "x"), false},
    };
    // FirebirdPrivateDirectory returns whether the path may hold the engine's files; the case name
    // is printed on a mismatch so the failing row is known.
    for (const auto &c : cases)
        EXPECT_EQ(FirebirdPrivateDirectory(c.path), c.usable) << c.name;
    // The missing folder "nowy" was created by the loop's first case, and only with owner bits:
    // 0700.
    EXPECT_EQ(FileMode(dir.file(QStringLiteral("nowy"))), 0700);
    // Only root can hand a folder to another owner, so this case runs just under uid 0.
    if (getuid() == 0) {
        // Another user's folder, however closed.
        const QString foreign = folder(QStringLiteral("obcy"), rwx(false, false));
        // With its owner changed, the folder still has the closed 0755 mode; it is refused only
        // because it is not the current user's.
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        EXPECT_FALSE(FirebirdPrivateDirectory(foreign));
    }
}

// When the user's cache cannot hold the engine's copy, it goes to a folder in the temporary
// directory, which is made for the user alone and refused when anyone else may write it (a
// name another user made first, to plant a library).
TEST(FormsStorage, TheEngineCopyInTheTemporaryDirectoryIsTheUsersAlone)
{
    // The installed engine root is what gets copied; without one the fallback path cannot be
    // exercised.
    const QString systemRoot = FirebirdSystemRoot();
    ASSERT_FALSE(systemRoot.isEmpty());
    TTestDir dir;
    // Both variables are saved so later tests in the same process see the environment they started
    // with.
    const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
    const QByteArray savedTemp = qgetenv("TMPDIR");
    // A cache that is a file holds nothing.
    qputenv("XDG_CACHE_HOME", dir.write(QStringLiteral("pamiec"), "x").toUtf8());
    qputenv("TMPDIR", dir.path().toUtf8());
    // The fallback folder's name ends in the numeric uid, so two users on one machine get
    // different names in a shared temporary directory.
    const QString base = dir.file(QStringLiteral("papyra-cache-") + QString::number(getuid()));

    // FirebirdRootCopy returns the root of the copied engine; it must lie inside the fallback
    // folder, not be the folder itself.
    const QString root = FirebirdRootCopy(systemRoot);
    EXPECT_TRUE(root.startsWith(base + QLatin1Char('/'))) << root.toStdString();
    // The fallback folder is created with owner bits only, whatever the process defaults.
    EXPECT_EQ(FileMode(base), 0700);
    // The copy is a working root only if it holds the engine's configuration file.
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/firebird.conf")));

    // The same folder once others may write it: the copy in it is no longer used.
    QFile::setPermissions(base, QFileInfo(base).permissions() | QFile::WriteGroup | QFile::WriteOther | QFile::ReadOther
                                    | QFile::ExeOther);
    // An empty string is what a refused copy looks like to the caller.
    EXPECT_EQ(FirebirdRootCopy(systemRoot), QString());
    if (getuid() == 0) {
        // Owner-only bits are restored first, so the refusal that follows can only come from the
        // changed owner.
        QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_EQ(::chown(QFile::encodeName(base).constData(), 65534, 65534), 0);
        EXPECT_EQ(FirebirdRootCopy(systemRoot), QString());
    }

    // TMPDIR was most likely unset before, so an empty saved value is removed rather than left set
    // to nothing.
    qputenv("XDG_CACHE_HOME", savedCache);
    qputenv("TMPDIR", savedTemp);
    if (savedTemp.isEmpty())
        qunsetenv("TMPDIR");
}

// Given only a folder, Open makes the default file firma.gdb there and opens it with an empty
// list.
TEST(FormsStorage, OpenCreatesTheMissingDefaultDatabase)
{
    TTestDir dir;
    // The configuration is backed by a file in the temporary folder, so settings written during
    // the test stay there.
    TVarkoConfig config(nullptr, dir.file(QStringLiteral("registry.ini")));
    TFormsDatabase db(nullptr, &config);
    db.setDatabasePath(dir.path());
    // The file must not exist beforehand, or its presence afterwards would prove nothing.
    ASSERT_FALSE(QFile::exists(dir.file(QStringLiteral("firma.gdb"))));
    db.Open();
    EXPECT_TRUE(db.IsOpen());
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("firma.gdb"))));
    // A freshly made database holds no documents, so the list has no rows.
    EXPECT_EQ(db.DataSet().recordCount(), 0);
    db.Close();
    EXPECT_FALSE(db.IsOpen());
}

// CreateDatabaseFromTemplate keeps an existing file when its third argument is false and still
// reports success; with the default it overwrites the file with the empty template.
TEST(FormsStorage, TemplateCopyReplacesOnlyWhenAsked)
{
    TTestDir dir;
    const QString file = dir.write(QStringLiteral("firma.gdb"), QByteArray("someone else's"));
    // Here false means "keep what is there", so the foreign content must survive unchanged and the
    // call still counts as success.
    EXPECT_TRUE(CreateDatabaseFromTemplate(file, nullptr, false));
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("someone else's"));
    kept.close();
    // With the default arguments the file is replaced; equal sizes with the empty template show it
    // now holds the template's bytes.
    EXPECT_TRUE(CreateDatabaseFromTemplate(file));
    EXPECT_EQ(QFileInfo(file).size(), QFileInfo(EmptyDatabaseTemplate()).size());
    // Only firma.gdb is left in the folder, so replacing the file leaves no helper files behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("firma.gdb")});
    QString message;
    // A folder that does not exist makes creation fail, and the reason goes to the message pointer
    // ("Nie można utworzyć bazy danych" means the database cannot be created).
    EXPECT_FALSE(CreateDatabaseFromTemplate(dir.file(QStringLiteral("brak/katalogu.gdb")), &message));
    EXPECT_TRUE(message.startsWith(U("Nie można utworzyć bazy danych"))) << message.toStdString();
}

// Opening a named file that is missing, or one that is not a database, throws EDatabaseError and
// leaves the object closed.
TEST(FormsStorage, OpenFailuresAreReportedInPolish)
{
    TTestDir dir;
    TVarkoConfig config(nullptr, dir.file(QStringLiteral("registry.ini")));
    {
        TFormsDatabase db(nullptr, &config);
        // setDatabaseFile names one exact file. Unlike setDatabasePath in the earlier test, a
        // missing file here is an error, and no file gets created.
        db.setDatabaseFile(dir.file(QStringLiteral("brak.gdb")));
        try {
            db.Open();
            FAIL() << "opened a missing database";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith(U("Nie znaleziono bazy danych"))) << e.message().toStdString();
        }
        EXPECT_FALSE(db.IsOpen());
        // No file is created by the failed open.
        EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("brak.gdb"))));
    }
    {
        // Not a database at all.
        const QString junk = dir.write(QStringLiteral("smieci.gdb"), QByteArray(20000, 'x'));
        TFormsDatabase db(nullptr, &config);
        db.setDatabaseFile(junk);
        EXPECT_THROW(db.Open(), EDatabaseError);
        EXPECT_FALSE(db.IsOpen());
        // While closed, NewDocument and DeleteDocument return false and leave no pending error;
        // errors are queued only for operations on an open database.
        EXPECT_FALSE(db.NewDocument());
        EXPECT_FALSE(db.DeleteDocument());
        EXPECT_FALSE(db.TakeError());
    }
}

// NewDocument shows the form window, then stores one row with the current date, the current
// company and the descriptions and values the window left behind.
TEST(FormsStorage, NewDocumentIsStoredWithTodayAndTheCompany)
{
    TStorageFixture fx;
    TFakeForm *form = fx.m_provider.add(QStringLiteral("{F-1}"));
    // An old note and old field notes are planted so the test can check that a new document starts
    // without them.
    form->m_comment = QStringLiteral("stara notatka");
    form->m_fieldComments = QStringLiteral("5=stara");
    form->m_onShow = [](TFakeForm &f) {
        f.m_title = U("PIT-37 zeznanie");
        f.m_shortTitle = QStringLiteral("PIT-37");
        f.m_descriptions[0] = U("Zażółć gęślą jaźń");
        f.m_descriptions[1] = QStringLiteral("Warszawa");
        f.m_values = U("1=Łódź\r\n2=O'Brien\\nnowa linia\r\n");
    };
    // These three settings are copied onto the form as m_importEnabled, m_confirmEscape and
    // m_onClickExpand; the confirm setting is false to show that a false value carries over too.
    fx.m_config->setUseLDGZX(true);
    fx.m_config->setConfirmCancelDocument(false);
    fx.m_config->setOnClickExpandIsCool(true);
    // The clock is fixed so the stored EditDate can be compared exactly.
    SetNowForTesting(QDateTime(QDate(2007, 3, 5), QTime(10, 0)));
    auto db = fx.open();
    db->setCurrentCompanyCode(QStringLiteral("FIRMA1"));
    db->SetFormIDFilter(QStringLiteral("{F-1}"));
    db->Refresh();

    TNoticeCounter notices;
    // TNoticeCounter's m_open of zero after the call means every progress notice was closed again
    // before NewDocument returned.
    ASSERT_TRUE(db->NewDocument());
    EXPECT_EQ(notices.m_open, 0);
    EXPECT_EQ(DialogSeam::notices(), QStringList{QStringLiteral("Tworzenie nowego dokumentu ...")});
    EXPECT_EQ(form->m_newDocuments, 1);
    EXPECT_TRUE(form->m_comment.isEmpty());
    EXPECT_TRUE(form->m_fieldComments.isEmpty());
    EXPECT_TRUE(form->m_importEnabled);
    EXPECT_FALSE(form->m_confirmEscape);
    EXPECT_TRUE(form->m_onClickExpand);

    ASSERT_EQ(db->DataSet().recordCount(), 1);
    const TFormRow row = db->DataSet().current();
    EXPECT_EQ(row.ID, db->CurrentID());
    EXPECT_EQ(row.EditDate, QDate(2007, 3, 5));
    EXPECT_EQ(row.CompanyCode, QStringLiteral("FIRMA1"));
    EXPECT_EQ(row.FormID, QStringLiteral("{F-1}"));
    EXPECT_EQ(row.Category, QStringLiteral("PIT"));
    EXPECT_EQ(row.Title, U("PIT-37 zeznanie"));
    // Description() joins the three descriptions, each followed by a space, so an empty third one
    // still leaves a trailing space: "Zażółć gęślą jaźń" + " " + "Warszawa" + " ".
    EXPECT_EQ(row.Description(), U("Zażółć gęślą jaźń Warszawa "));
    TFormTexts texts;
    ASSERT_TRUE(db->DataSet().readTexts(row.ID, texts));
    EXPECT_EQ(texts.FieldValues, U("1=Łódź\r\n2=O'Brien\\nnowa linia\r\n"));
    EXPECT_FALSE(db->TakeError());

    // The file holds Windows-1250: one byte per Polish letter, in the columns and the texts.
    EXPECT_EQ(fx.scalar(QStringLiteral("select octet_length(DESCRIPTION1) from FORMS")).toInt(), 17);
    // The values hold 31 characters: "1=Łódź\r\n" is 8, "2=O'Brien" is 9, the backslash and n are
    // 2, "nowa linia" is 10, and the final CR LF is 2. Ł, ó and ź are one byte each, not two.
    EXPECT_EQ(fx.scalar(QStringLiteral("select octet_length(FIELDVALUES) from FORMS")).toInt(), 31);
}

// A cancelled window is still a handled request, so NewDocument returns true; a form ID the
// provider does not know returns false. Neither stores a row.
TEST(FormsStorage, CancelOrUnknownFormTypeAddsNothing)
{
    TStorageFixture fx;
    TFakeForm *form = fx.m_provider.add(QStringLiteral("{F-1}"));
    // m_answerOK false makes the fake window close as if cancelled.
    form->m_answerOK = false;
    auto db = fx.open();
    TNoticeCounter notices;
    db->SetFormIDFilter(QStringLiteral("{F-1}"));
    EXPECT_TRUE(db->NewDocument());
    EXPECT_EQ(form->m_shown, 1);
    db->SetFormIDFilter(QStringLiteral("{NIEZNANY}"));
    EXPECT_FALSE(db->NewDocument());
    EXPECT_EQ(notices.m_open, 0);
    db->Refresh();
    EXPECT_EQ(db->DataSet().recordCount(), 0);
    // The count goes through the fixture's own connection, so it covers committed rows, not just
    // the refreshed list.
    EXPECT_EQ(fx.scalar(QStringLiteral("select count(*) from FORMS")).toInt(), 0);
}

// An edit keeps the stored date even after the clock has moved a year. A copy gets a new ID and
// today's date, and keeps the source row's company rather than the current one.
TEST(FormsStorage, EditKeepsTheDateCopyTakesTodayAndTheSourceCompany)
{
    TStorageFixture fx;
    TFakeForm *form = fx.m_provider.add(QStringLiteral("{F-1}"));
    SetNowForTesting(QDateTime(QDate(2007, 3, 5), QTime(10, 0)));
    auto db = fx.open();
    db->setCurrentCompanyCode(QStringLiteral("FIRMA1"));
    // fx.add stores a document whose field values are "1=" plus the first description, which the
    // window callback below checks.
    const int id = fx.add(*db, QStringLiteral("{F-1}"), QStringLiteral("Kowalski"));
    ASSERT_GT(id, 0);
    db->SetFormIDFilter(QStringLiteral("{F-1}"));
    db->Refresh();

    SetNowForTesting(QDateTime(QDate(2008, 1, 2), QTime(10, 0)));
    form->m_onShow = [](TFakeForm &f) {
        EXPECT_EQ(f.m_descriptions[0], QStringLiteral("Kowalski"));
        EXPECT_EQ(f.m_values, QStringLiteral("1=Kowalski\r\n"));
        f.m_descriptions[0] = QStringLiteral("Nowak");
        f.m_values = QStringLiteral("1=Nowak\r\n");
    };
    TNoticeCounter notices;
    ASSERT_TRUE(db->EditDocument());
    // An edit loads the stored document into the window, so the form is never asked to start a new
    // one.
    EXPECT_EQ(form->m_newDocuments, 0);
    ASSERT_EQ(db->DataSet().recordCount(), 1);
    TFormRow row = db->DataSet().current();
    EXPECT_EQ(row.ID, id);
    EXPECT_EQ(row.Description1, QStringLiteral("Nowak"));
    EXPECT_EQ(row.EditDate, QDate(2007, 3, 5));

    // A copy of another company's document, made while a different company is current.
    db->setCurrentCompanyCode(QStringLiteral("FIRMA2"));
    // Without dropping the company filter, the FIRMA1 row would vanish from the list once FIRMA2
    // is current, and there would be nothing to copy.
    db->setDontFilterByCompany(true);
    db->Refresh();
    form->m_onShow = [](TFakeForm &f) { f.m_descriptions[1] = QStringLiteral("kopia"); };
    ASSERT_TRUE(db->CopyDocument());
    EXPECT_EQ(form->m_newDocuments, 1);
    ASSERT_EQ(db->DataSet().recordCount(), 2);
    row = db->DataSet().current();
    EXPECT_NE(row.ID, id);
    EXPECT_EQ(row.EditDate, QDate(2008, 1, 2));
    EXPECT_EQ(row.CompanyCode, QStringLiteral("FIRMA1"));
    // The copy starts from the edited row, so description one is "Nowak" and only the second comes
    // from the copy's window.
    EXPECT_EQ(row.Description(), QStringLiteral("Nowak kopia "));
    // The notices pile up across the calls: the edit's loading notice and then the copy's creation
    // notice, in that order.
    EXPECT_EQ(DialogSeam::notices(),
              (QStringList{QStringLiteral("Wczytywanie dokumentu ..."), QStringLiteral("Tworzenie kopii dokumentu ...")}));
    EXPECT_EQ(notices.m_open, 0);

    // A cancelled copy adds nothing.
    form->m_answerOK = false;
    // A cancelled copy still returns true, as a cancelled new document does, and adds no row even
    // after a refresh.
    ASSERT_TRUE(db->CopyDocument());
    db->Refresh();
    EXPECT_EQ(db->DataSet().recordCount(), 2);
}

// AskAndDeleteDocument shows one Yes/No box first. No returns doCancelled and keeps the row; Yes
// returns doDeleted and the removal is committed.
TEST(FormsStorage, DeleteAsksFirstAndIsDurable)
{
    TStorageFixture fx;
    auto db = fx.open();
    fx.add(*db, QStringLiteral("{F-1}"), QStringLiteral("A"));
    const int b = fx.add(*db, QStringLiteral("{F-1}"), QStringLiteral("B"));
    db->Refresh();
    // The row fx.add stored last is current after the refresh, so the question is about B.
    ASSERT_EQ(db->DataSet().currentID(), b);

    // The preset answer is consumed by the next box shown, so no real dialog blocks the test.
    DialogSeam::presetBoxAnswer(mrNo);
    EXPECT_EQ(db->AskAndDeleteDocument(), TFormsDatabase::doCancelled);
    ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
    EXPECT_EQ(DialogSeam::shownBoxes()[0].kind, int(bkYesNo));
    EXPECT_EQ(DialogSeam::shownBoxes()[0].text, U("Czy na pewno usunąć ten dokument?"));
    EXPECT_EQ(DialogSeam::shownBoxes()[0].caption, QStringLiteral("Uwaga!"));
    EXPECT_EQ(db->DataSet().recordCount(), 2);

    DialogSeam::presetBoxAnswer(mrYes);
    EXPECT_EQ(db->AskAndDeleteDocument(), TFormsDatabase::doDeleted);
    EXPECT_EQ(ListedDescriptions(*db), QStringList{QStringLiteral("A")});
    // Another connection sees it gone at once.
    EXPECT_EQ(fx.scalar(QStringLiteral("select count(*) from FORMS")).toInt(), 1);
    EXPECT_FALSE(db->TakeError());
}

// SetShortComment writes only the note of the current row: the cursor stays on that row and the
// field values are unchanged.
TEST(FormsStorage, ShortNotes)
{
    TStorageFixture fx;
    auto db = fx.open();
    const int id = fx.add(*db, QStringLiteral("{F-1}"), QStringLiteral("A"));
    fx.add(*db, QStringLiteral("{F-1}"), QStringLiteral("B"));
    db->Refresh();
    // locate moves the cursor to the first row, so the note goes to A and not to B, which was
    // current after the refresh.
    ASSERT_TRUE(db->DataSet().locate(id));
    db->SetShortComment(U("do poprawki — pilne"));
    EXPECT_EQ(db->DataSet().currentID(), id);
    EXPECT_EQ(db->GetShortComment(), U("do poprawki — pilne"));
    EXPECT_EQ(fx.scalar(QStringLiteral("select SHORTCOMMENT from FORMS where ID = %1").arg(id)).toString(),
              U("do poprawki — pilne"));
    TFormTexts texts;
    ASSERT_TRUE(db->DataSet().readTexts(id, texts));
    EXPECT_EQ(texts.FieldValues, QStringLiteral("1=A\r\n"));
}

// Setting a note or editing must not alter any other column. NULLs stay NULL, trailing spaces and
// empty strings stay as they are, and Polish texts at full width come back byte for byte.
TEST(FormsStorage, ANoteAndAnEditLeaveTheOtherColumnsAsStored)
{
    TStorageFixture fx;
    auto db = fx.open();
    db->setDontFilterByCompany(true);
    // A row with the columns other writers leave NULL, one with every column filled, and
    // one saved here with Polish texts at their full width.
    ASSERT_TRUE(fx.exec(QStringLiteral("insert into FORMS (ID, CATEGORY, FORMID, FIELDVALUES) "
                                       "values (GEN_ID(SEQ_ID, 1), 'PIT', '{F-1}', '1=A')")));
    // SEQ_ID only grows, so max(ID) right after an insert is the ID just given out.
    const int bare = fx.scalar(QStringLiteral("select max(ID) from FORMS")).toInt();
    // In the C++ literal, \r\n is a real CR LF, so FIELDVALUES holds the same line ending the
    // program itself writes.
    ASSERT_TRUE(fx.exec(QStringLiteral(
        "insert into FORMS (ID, COMPANYCODE, EDITDATE, CATEGORY, TITLE, SHORTTITLE, DESCRIPTION1, DESCRIPTION2, "
        "DESCRIPTION3, FORMID, SHORTCOMMENT, FIELDVALUES, FIELDCOMMENTS, COMMENT) values (GEN_ID(SEQ_ID, 1), "
        "'FIRMA1', '2007-03-05', 'VAT', 'Tytul  ', ' ', '', 'B', 'C', '{F-2}', 'stara', '1=B\r\n', '5=uwaga', 'opis')")));
    const int full = fx.scalar(QStringLiteral("select max(ID) from FORMS")).toInt();
    // 150 'ż' fill DESCRIPTION1 to its full width, so any re-encoding or widening on the way back
    // would change the stored bytes.
    const int polish = fx.add(*db, QStringLiteral("{F-1}"), QString(150, u'ż'), U("Łódź"), {}, QStringLiteral("FIRMA2"));
    ASSERT_GT(polish, full);
    db->Refresh();

    for (const int id : {bare, full, polish}) {
        const QStringList before = storedColumns(fx, id);
        // Thirteen columns remain without the note (ID, the company, the date, the category, the
        // two titles, three descriptions, the form ID, the values, the field notes and the
        // comment); fewer would mean the read failed.
        ASSERT_EQ(before.size(), 13) << id;
        ASSERT_TRUE(db->DataSet().locate(id)) << id;
        db->SetShortComment(U("sprawdzone — pilne"));
        EXPECT_FALSE(db->TakeError()) << id;
        // storedColumns hex-encodes the values, so even the two trailing spaces of 'Tytul  ' take
        // part in the comparison.
        EXPECT_EQ(storedColumns(fx, id), before) << id;
        EXPECT_EQ(fx.scalar(QStringLiteral("select SHORTCOMMENT from FORMS where ID = %1").arg(id)).toString(),
                  U("sprawdzone — pilne"));
    }

    // An edit keeps a missing date missing and the note as it was.
    TFakeForm *form = fx.m_provider.add(QStringLiteral("{F-1}"));
    form->m_onShow = [](TFakeForm &f) { f.m_descriptions[0] = QStringLiteral("poprawiony"); };
    // The bare row has no company and no date; editing it must not fill the date with today.
    ASSERT_TRUE(db->DataSet().locate(bare));
    ASSERT_TRUE(db->EditDocument());
    EXPECT_FALSE(db->TakeError());
    EXPECT_TRUE(fx.scalar(QStringLiteral("select EDITDATE from FORMS where ID = %1").arg(bare)).isNull());
    EXPECT_EQ(fx.scalar(QStringLiteral("select DESCRIPTION1 from FORMS where ID = %1").arg(bare)).toString(),
              QStringLiteral("poprawiony"));
    EXPECT_EQ(fx.scalar(QStringLiteral("select SHORTCOMMENT from FORMS where ID = %1").arg(bare)).toString(),
              U("sprawdzone — pilne"));
}

// The list is narrowed by current company, form ID and category. Searches are case-insensitive
// over all three descriptions, with Polish letters and an apostrophe, and the date bounds include
// the day they name.
TEST(FormsStorage, FiltersCompaniesSearchAndDates)
{
    TStorageFixture fx;
    auto db = fx.open();
    SetNowForTesting(QDateTime(QDate(2007, 1, 10), QTime(9, 0)));
    fx.add(*db, QStringLiteral("{F-1}"), QStringLiteral("Jan O'Brien"), {}, {}, QStringLiteral("FIRMA1"));
    SetNowForTesting(QDateTime(QDate(2007, 2, 10), QTime(9, 0)));
    fx.add(*db, QStringLiteral("{F-2}"), U("Żółw"), U("Kraków"), {}, QStringLiteral("FIRMA1"), QStringLiteral("VAT"));
    SetNowForTesting(QDateTime(QDate(2007, 3, 10), QTime(9, 0)));
    // The search word "Różana" is in the third description, so that search only matches if the
    // third one is searched too.
    fx.add(*db, QStringLiteral("{F-1}"), QStringLiteral("Adam"), {}, U("ul. Różana"), QStringLiteral("FIRMA2"));
    // With no company given, this row is stored without one; it is listed only when the current
    // company code is empty or the company filter is off.
    fx.add(*db, QStringLiteral("{F-1}"), QStringLiteral("Bez firmy"));

    db->setCurrentCompanyCode(QStringLiteral("FIRMA1"));
    db->ClearFilters();
    db->Refresh();
    EXPECT_EQ(ListedDescriptions(*db), (QStringList{QStringLiteral("Jan O'Brien"), U("Żółw")}));
    db->SetFormIDFilter(QStringLiteral("{F-1}"));
    db->Refresh();
    EXPECT_EQ(ListedDescriptions(*db), QStringList{QStringLiteral("Jan O'Brien")});
    // The category filter works together with the form ID filter: "{F-1}" plus "VAT" would list
    // nothing, so the filters are not simply combined here.
    db->SetCategoryFilter(QStringLiteral("VAT"));
    db->Refresh();
    EXPECT_EQ(ListedDescriptions(*db), QStringList{U("Żółw")});

    db->ClearFilters();
    // An empty current company lists only the rows stored without a company, not every row.
    db->setCurrentCompanyCode(QString());
    db->Refresh();
    EXPECT_EQ(ListedDescriptions(*db), QStringList{QStringLiteral("Bez firmy")});
    db->setDontFilterByCompany(true);
    db->Refresh();
    EXPECT_EQ(db->DataSet().recordCount(), 4);

    // Each search sets a text and both date bounds; an empty text or a null date leaves that part
    // unfiltered.
    struct Search
    {
        QString text;
        QDate from;
        QDate to;
        QStringList found;
    } searches[] = {
        {QStringLiteral("o'brien"), {}, {}, {QStringLiteral("Jan O'Brien")}},
        {U("ŻÓŁW"), {}, {}, {U("Żółw")}},
        {U("kraków"), {}, {}, {U("Żółw")}},
        {U("różana"), {}, {}, {QStringLiteral("Adam")}},
        {{}, QDate(2007, 2, 10), QDate(2007, 2, 10), {U("Żółw")}},
        {{}, QDate(2007, 2, 11), {}, {QStringLiteral("Adam"), QStringLiteral("Bez firmy")}},
        {QStringLiteral("a"), {}, QDate(2007, 2, 28), {U("Żółw"), QStringLiteral("Jan O'Brien")}},
        {QStringLiteral("nic takiego"), {}, {}, {}},
    };
    // Each Refresh reads the sort order from the configuration, so this setting applies to every
    // search below.
    fx.m_config->setSortBy(1);
    for (const Search &s : searches) {
        db->setSearchText(s.text);
        db->setDateFrom(s.from);
        db->setDateTo(s.to);
        db->Refresh();
        QStringList found = ListedDescriptions(*db);
        // Only the "a" search returns two rows whose order this sort setting does not pin down, so
        // both sides are sorted before comparing.
        if (s.text == QStringLiteral("a"))
            found.sort();
        QStringList expected = s.found;
        if (s.text == QStringLiteral("a"))
            expected.sort();
        EXPECT_EQ(found, expected) << s.text.toStdString();
    }
}

// Refresh, even after a commit, returns to the document that was current, by ID and by position.
TEST(FormsStorage, RefreshReturnsToTheCurrentDocument)
{
    TStorageFixture fx;
    auto db = fx.open();
    for (const char *name : {"E", "B", "D", "A", "C"})
        fx.add(*db, QStringLiteral("{F-1}"), QString::fromLatin1(name));
    db->Refresh();
    // The rows were added as E, B, D, A, C and come back as A to E, so the default order is by
    // description.
    EXPECT_EQ(ListedDescriptions(*db), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}));
    db->DataSet().setRecNo(3);
    const int id = db->DataSet().currentID();
    db->Commit();
    db->Refresh();
    EXPECT_EQ(db->CurrentID(), id);
    // The position is the same as before because the order and the set of rows are unchanged.
    EXPECT_EQ(db->DataSet().recNo(), 3);
    // The order follows the configuration at each refresh.
    fx.m_config->setSortBy(1);
    db->Refresh();
    // After the sort order changes, the row's position may change, but Refresh still finds the
    // same ID.
    EXPECT_EQ(db->DataSet().currentID(), id);
}

// Closing the database from inside the window makes the save fail. One Yes/No box tells the user;
// Yes shows the window again with the typed values, and No leaves a pending error.
TEST(FormsStorage, AFailedSaveKeepsWhatWasTypedForAnotherTry)
{
    // The database goes away while the user types (a server gone, a disk out); the save
    // fails, the user is told, and on Yes the window comes back with the typed values.
    struct Case
    {
        const char *name;
        int answer;
        bool edit;
        int shown;
        bool stored;
    } cases[] = {
        {"new, tried again", mrYes, false, 2, true},
        {"new, given up", mrNo, false, 1, false},
        {"edit, tried again", mrYes, true, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TStorageFixture fx;
        TFakeForm *form = fx.m_provider.add(QStringLiteral("{F-1}"));
        auto db = fx.open();
        db->SetFormIDFilter(QStringLiteral("{F-1}"));
        db->Refresh();
        if (c.edit) {
            ASSERT_GT(fx.add(*db, QStringLiteral("{F-1}"), QStringLiteral("A")), 0);
            db->Refresh();
        }
        // m_shown is reset so the count covers only this call; the callback uses it to tell the
        // first showing from the retry.
        form->m_shown = 0;
        form->m_onShow = [&db](TFakeForm &f) {
            if (f.m_shown == 1) {
                f.m_values = U("1=wpisane przez użytkownika");
                // The database is closed while the window is still open, so the save that follows
                // the window has nothing to write to.
                db->Close();
            } else {
                // What was typed is still there when the window comes back.
                EXPECT_EQ(f.m_values, U("1=wpisane przez użytkownika"));
                // The retry reopens the database before returning, so the second save succeeds.
                db->Open();
            }
        };
        DialogSeam::clear();
        DialogSeam::presetBoxAnswer(c.answer);
        // The call returns true even when the user gives up, and the loss is reported through
        // TakeError.
        EXPECT_TRUE(c.edit ? db->EditDocument() : db->NewDocument());
        EXPECT_EQ(form->m_shown, c.shown);
        ASSERT_EQ(DialogSeam::shownBoxes().size(), 1);
        EXPECT_TRUE(DialogSeam::shownBoxes()[0].text.contains(U("Dokument nie został zapisany.")));
        EXPECT_EQ(DialogSeam::shownBoxes()[0].kind, int(bkYesNo));
        if (c.stored) {
            EXPECT_FALSE(db->TakeError());
            TFormTexts texts;
            ASSERT_TRUE(db->DataSet().readTexts(db->CurrentID(), texts));
            EXPECT_EQ(texts.FieldValues, U("1=wpisane przez użytkownika"));
            // For the edit case, the one row is the edited document rewritten, not a second row
            // next to it.
            EXPECT_EQ(fx.scalar(QStringLiteral("select count(*) from FORMS")).toInt(), 1);
        } else {
            EXPECT_TRUE(db->TakeError());
            EXPECT_EQ(db->ErrorMessage(), U("Błąd w trakcie zapisywania dokumentu!"));
        }
    }
}

// Another TFormsDatabase with its own provider changes or deletes the document while this user's
// window is open. The save then asks, and the stored rows follow the answer.
TEST(FormsStorage, ASaveOverAnotherUsersChangeOrDeletionAsksAndLosesNothing)
{
    // Two users edit one document; the other one stores first (or deletes it) while this
    // one's window is open.
    enum TOther { changes, deletes, leavesIt };
    struct Case
    {
        const char *name;
        TOther other;
        QList<int> answers;
        // -1 means no box may be shown; any other value is the kind the first box must have.
        int kind; // of the first question; -1: none asked
        // The field values stored afterwards: at the document's ID, and in a new document.
        const char *atID;
        const char *added;
    } cases[] = {
        {"changed, kept as a copy (Enter)", changes, {mrYes}, bkYesNoCancel, "1=B\r\n", "1=A\r\n"},
        {"changed, written over", changes, {mrNo}, bkYesNoCancel, "1=A\r\n", nullptr},
        {"changed, not now", changes, {mrCancel, mrNo}, bkYesNoCancel, "1=B\r\n", nullptr},
        {"deleted, stored again", deletes, {mrYes}, bkYesNo, nullptr, "1=A\r\n"},
        {"nobody else", leavesIt, {}, -1, "1=A\r\n", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TStorageFixture fx;
        TFakeForm *form = fx.m_provider.add(QStringLiteral("{F-1}"));
        auto mine = fx.open();
        const int id = fx.add(*mine, QStringLiteral("{F-1}"), QStringLiteral("Kowalski"));
        ASSERT_GT(id, 0);
        mine->Refresh();
        ASSERT_TRUE(mine->DataSet().locate(id));

        // The other user: a module and a form window of their own.
        TFakeProvider theirs;
        theirs.add(QStringLiteral("{F-1}"))->m_onShow = [](TFakeForm &f) { f.m_values = QStringLiteral("1=B\r\n"); };
        // The other object shares the configuration and the database folder, but uses its own
        // provider, so its window never touches this test's fake form.
        TFormsDatabase other(nullptr, fx.m_config.get(), &theirs);
        other.setDatabasePath(fx.m_dir.path());
        other.Open();
        other.Refresh();
        ASSERT_TRUE(other.DataSet().locate(id));

        form->m_shown = 0;
        // Only the first showing types "1=A" and lets the other user act; any later showing, after
        // Cancel, must find "1=A" still in the window.
        form->m_onShow = [&](TFakeForm &f) {
            if (f.m_shown > 1) {
                EXPECT_EQ(f.m_values, QStringLiteral("1=A\r\n"));
                return;
            }
            f.m_values = QStringLiteral("1=A\r\n");
            if (c.other == changes) {
                EXPECT_TRUE(other.EditDocument());
            } else if (c.other == deletes) {
                EXPECT_TRUE(other.DeleteDocument());
            }
        };
        DialogSeam::clear();
        // Answers are queued in order, one per box shown, so the Cancel case feeds a second answer
        // to a second question.
        for (int answer : c.answers)
            DialogSeam::presetBoxAnswer(answer);
        ASSERT_TRUE(mine->EditDocument());

        const QList<TShownBox> boxes = DialogSeam::shownBoxes();
        if (c.kind < 0) {
            EXPECT_TRUE(boxes.isEmpty());
        } else {
            ASSERT_FALSE(boxes.isEmpty());
            EXPECT_EQ(boxes[0].kind, c.kind);
            // The default button decides what Enter does, and Yes keeps both versions.
            EXPECT_EQ(boxes[0].defaultButton, int(mrYes)) << "Enter keeps both versions";
            EXPECT_TRUE(boxes[0].text.contains(c.other == deletes ? U("usunął w międzyczasie") : U("zmienił w międzyczasie")))
                << boxes[0].text.toStdString();
        }
        const int count = fx.scalar(QStringLiteral("select count(*) from FORMS")).toInt();
        // Each case expects the row at the ID, the added row, both or neither: "kept as a copy"
        // gives 1 + 1 = 2, "deleted, stored again" gives 0 + 1 = 1.
        EXPECT_EQ(count, (c.atID ? 1 : 0) + (c.added ? 1 : 0));
        if (c.atID) {
            EXPECT_EQ(fx.scalar(QStringLiteral("select FIELDVALUES from FORMS where ID = %1").arg(id)).toString(),
                      QString::fromUtf8(c.atID));
        }
        if (c.added) {
            EXPECT_EQ(fx.scalar(QStringLiteral("select FIELDVALUES from FORMS where ID <> %1").arg(id)).toString(),
                      QString::fromUtf8(c.added));
        }
        // Whatever was answered, what this user typed is still in the window.
        EXPECT_EQ(form->m_values, QStringLiteral("1=A\r\n"));
    }
}

// A failed delete or save returns false and leaves an error. TakeError reports it once, while
// ErrorMessage keeps the text for later calls.
TEST(FormsStorage, SaveAndDeleteErrorsBecomePendingErrors)
{
    TStorageFixture fx;
    auto db = fx.open();
    // The form comes from no provider; SaveDocument only needs something to read values from.
    TFakeForm form(QStringLiteral("{F-1}"));
    // Nothing to delete or edit in an empty list.
    EXPECT_FALSE(db->DeleteDocument());
    EXPECT_TRUE(db->TakeError());
    EXPECT_EQ(db->ErrorMessage(), U("Błąd w trakcie usuwania dokumentu!"));
    // The second TakeError is false, so taking an error clears the flag but not the message.
    EXPECT_FALSE(db->TakeError());
    EXPECT_EQ(db->ErrorMessage(), U("Błąd w trakcie usuwania dokumentu!"));

    EXPECT_FALSE(db->SaveDocument(&form, false));
    EXPECT_TRUE(db->TakeError());
    // The message joins the general line and the reason with CR LF.
    EXPECT_EQ(db->ErrorMessage(), U("Błąd w trakcie zapisywania dokumentu!\r\nNa liście nie wybrano dokumentu."));

    // A document deleted by someone else meanwhile is not reported as saved.
    const int id = fx.add(*db, QStringLiteral("{F-1}"), QStringLiteral("A"));
    ASSERT_GT(id, 0);
    // The row is deleted through another connection, while this object still has it as its current
    // row.
    ASSERT_TRUE(fx.exec(QStringLiteral("delete from FORMS where ID = %1").arg(id)));
    EXPECT_EQ(fx.scalar(QStringLiteral("select count(*) from FORMS")).toInt(), 0);
    EXPECT_FALSE(db->SaveDocument(&form, false));
    EXPECT_TRUE(db->TakeError());
    EXPECT_TRUE(db->ErrorMessage().contains(U("usunął go w międzyczasie inny użytkownik"))) << db->ErrorMessage().toStdString();

    // Not open: false without an error.
    TFormsDatabase closed(nullptr, fx.m_config.get());
    // A database that was never opened fails the save quietly, with no queued error.
    EXPECT_FALSE(closed.SaveDocument(&form, true));
    EXPECT_FALSE(closed.TakeError());
}

// Texts too long or outside Windows-1250 are cut or replaced instead of failing the insert. The
// field values, which are not column-limited, keep every character.
TEST(FormsStorage, LongAndForeignTextsAreStoredNotRejected)
{
    TStorageFixture fx;
    auto db = fx.open();
    const QString longText = QString(200, u'ż');
    const int id = fx.add(*db, QStringLiteral("{F-1}"), longText, U("日本 ok"));
    ASSERT_GT(id, 0);
    db->Refresh();
    const TFormRow row = db->DataSet().current();
    // 200 'ż' come back as 150, the width of the description column.
    EXPECT_EQ(row.Description1, QString(150, u'ż'));
    // The two Japanese characters have no Windows-1250 form and come back as one '?' each; " ok"
    // is kept.
    EXPECT_EQ(row.Description2, QStringLiteral("?? ok"));
    TFormTexts texts;
    ASSERT_TRUE(db->DataSet().readTexts(id, texts));
    // fx.add writes "1=" plus the first description as the values, and there all 200 characters
    // survive.
    EXPECT_EQ(texts.FieldValues, QStringLiteral("1=") + longText + QStringLiteral("\r\n"));
}

// OpenSelection lists every company's documents of one form ID, each with its row and its texts;
// other form IDs are left out.
TEST(FormsStorage, SelectionListsOneFormTypeOfEveryCompany)
{
    TStorageFixture fx;
    auto db = fx.open();
    fx.add(*db, QStringLiteral("{F-1}"), QStringLiteral("B"), {}, {}, QStringLiteral("FIRMA1"));
    fx.add(*db, QStringLiteral("{F-2}"), QStringLiteral("X"));
    fx.add(*db, QStringLiteral("{F-1}"), QStringLiteral("A"), QString(150, u'x'), QString(150, u'y'), QStringLiteral("FIRMA2"));
    db->OpenSelection(QStringLiteral("{F-1}"));
    ASSERT_TRUE(db->SelectionOpen());
    ASSERT_EQ(db->Selection().size(), 2);
    // "A" is listed before "B" although B was stored first, so the selection is ordered by
    // description.
    EXPECT_EQ(db->Selection()[0].Row.Description1, QStringLiteral("A"));
    EXPECT_EQ(db->Selection()[0].Texts.FieldValues, QStringLiteral("1=A\r\n"));
    // The three parts alone are 1 + 150 + 150 = 301 characters, yet the expected length is 300.
    EXPECT_EQ(db->Selection()[0].Description().size(), 300);
    EXPECT_EQ(db->Selection()[1].Row.Description1, QStringLiteral("B"));
    // A form ID holding an apostrophe must not break the query: the selection opens and is empty.
    db->OpenSelection(QStringLiteral("{it's}"));
    EXPECT_TRUE(db->SelectionOpen());
    EXPECT_TRUE(db->Selection().isEmpty());
}

// Opening a database that has no COMPANYCODE column adds the column. Its old rows are then without
// a company, so they show only when the company filter is off.
TEST(FormsStorage, OlderDatabaseGainsTheCompanyColumn)
{
    TStorageFixture fx;
    // A database from before company codes: no COMPANYCODE column, one document.
    {
        // A separate named connection changes the file's schema directly; its block ends before
        // removeDatabase, so the connection is no longer held when it is removed.
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("old"));
        c.setDatabaseName(fx.databaseFile());
        c.setUserName(QStringLiteral("sysdba"));
        ASSERT_TRUE(c.open());
        QSqlQuery q(c);
        // The index is on COMPANYCODE, so it has to go before the column can be dropped.
        ASSERT_TRUE(q.exec(QStringLiteral("DROP INDEX FORMS_COMPANYCODE")));
        ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE FORMS DROP COMPANYCODE")));
        // The row is inserted after the column is dropped, as an older program would have stored
        // it.
        ASSERT_TRUE(q.exec(QStringLiteral("insert into FORMS (ID, EDITDATE, CATEGORY, FORMID, DESCRIPTION1) "
                                          "values (GEN_ID(SEQ_ID, 1), '05.03.2007', 'PIT', '{F-1}', 'Stary')")));
        // finish releases the query's result before the connection closes.
        q.finish();
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
    auto db = fx.open();
    // The system table lists the column once after opening, so the upgrade ran and did not add it
    // twice.
    EXPECT_EQ(fx.scalar(QStringLiteral("select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'FORMS' "
                                       "and RDB$FIELD_NAME = 'COMPANYCODE'"))
                  .toInt(),
              1);
    // Its old documents have no company, so no company's list shows them.
    EXPECT_EQ(db->DataSet().recordCount(), 0);
    db->setDontFilterByCompany(true);
    db->Refresh();
    // With the company filter off, the old row is listed unchanged.
    EXPECT_EQ(ListedDescriptions(*db), QStringList{QStringLiteral("Stary")});
}

} // namespace

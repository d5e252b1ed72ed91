#include "document_database.h"

#include "import/importer_initialization.h"

#include "storage/document_change_watch.h"
#include "storage/engine_messages.h"
#include "storage/firebird_environment.h"

#include "common/app_paths.h"
#include "common/code_page.h"
#include "common/user_interface.h"
#include "common/path_resolver.h"
#include "common/switches.h"
#include "common/shared_routines.h"
#include "common/configuration.h"

#include <QPointer>
#include <QThread>

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <cstdlib>
#include <mutex>

const QString TFormsDatabase::kInsertStatement = QStringLiteral(
    "insert into FORMS (ID, COMPANYCODE, EDITDATE, CATEGORY, TITLE, SHORTTITLE, DESCRIPTION1, DESCRIPTION2, "
    "DESCRIPTION3, FORMID, SHORTCOMMENT, FIELDVALUES, FIELDCOMMENTS, COMMENT) values (:ID, :COMPANYCODE, "
    ":EDITDATE, :CATEGORY, :TITLE, :SHORTTITLE, :DESCRIPTION1, :DESCRIPTION2, :DESCRIPTION3, :FORMID, "
    ":SHORTCOMMENT, :FIELDVALUES, :FIELDCOMMENTS, :COMMENT)");
const QString TFormsDatabase::kUpdateStatement = QStringLiteral(
    "update FORMS set ID = :ID, COMPANYCODE = :COMPANYCODE, EDITDATE = :EDITDATE, CATEGORY = :CATEGORY, "
    "TITLE = :TITLE, SHORTTITLE = :SHORTTITLE, DESCRIPTION1 = :DESCRIPTION1, DESCRIPTION2 = :DESCRIPTION2, "
    "DESCRIPTION3 = :DESCRIPTION3, FORMID = :FORMID, SHORTCOMMENT = :SHORTCOMMENT, FIELDVALUES = :FIELDVALUES, "
    "FIELDCOMMENTS = :FIELDCOMMENTS, COMMENT = :COMMENT where ID = :OLD_ID");
const QString TFormsDatabase::kDeleteStatement = QStringLiteral("delete from FORMS where ID = :OLD_ID");
const QString TFormsDatabase::kInitialStatement = QStringLiteral("select * from FORMS order by DESCRIPTION1");
const QString TFormsDatabase::kSelectionStatement = QStringLiteral(
    "Select ID, EDITDATE, CATEGORY, TITLE, SHORTTITLE, DESCRIPTION1, DESCRIPTION2, DESCRIPTION3, FORMID, "
    "SHORTCOMMENT, FIELDVALUES, FIELDCOMMENTS, COMMENT from FORMS where FORMID=:FORMID order by DESCRIPTION1");
const QString TFormsDatabase::kUpgradeStatement = QStringLiteral("ALTER TABLE FORMS ADD CompanyCode VARCHAR(50)");

namespace {

const QString kSaveError = QStringLiteral("Błąd w trakcie zapisywania dokumentu!");
const QString kDeleteError = QStringLiteral("Błąd w trakcie usuwania dokumentu!");
const QString kStoredNotListed =
    QStringLiteral("Dokument został zapisany, ale nie udało się odświeżyć listy dokumentów.");
const QString kDefaultFile = QStringLiteral("firma.gdb");

// Values built into the list query: an apostrophe is doubled, so a search for O'Brien
// finds O'Brien instead of breaking the statement.
QString quoted(const QString &value)
{
    QString text = value;
    text.replace(u'\'', QStringLiteral("''"));
    return text;
}

// The columns hold Windows-1250 text: characters outside it are stored as "?" instead of
// making the whole save fail; texts longer than their column are cut to it.
QVariant textValue(const QString &text, int width = 0)
{
    QString value = Cp1250::canEncode(text) ? text : Cp1250::decode(Cp1250::encode(text));
    if (width > 0 && value.size() > width)
        value.truncate(width);
    return value;
}

// How long a save waits for another save of the same document to end: 2 s in all.
constexpr int kLockedTries = 20;
constexpr int kLockedWaitMs = 100;

// What the engine said, as a Polish sentence with the reason.
QString engineText(const QSqlError &error)
{
    return DescribeEngineError(error);
}

bool hasDirectoryPart(const QString &file)
{
    return file.contains(u'/') || file.contains(u'\\') || (file.size() >= 2 && file.at(1) == u':');
}

// The transient notice, closed on every way out.
class TNotice
{
public:
    explicit TNotice(const QString &text) { ShowNotice(text); }
    ~TNotice() { hide(); }
    void hide()
    {
        if (m_shown) {
            m_shown = false;
            HideNotice();
        }
    }

private:
    bool m_shown = true;
};

// Tells the views the list changed when the operation ends, however it ends.
class TListChange
{
public:
    explicit TListChange(TFormsDatabase *database) : m_database(database) {}
    ~TListChange() { emit m_database->DataSetChanged(); }

private:
    TFormsDatabase *m_database;
};

// The fourteen columns kInsertStatement and kUpdateStatement write, each as it is bound.
// The two kinds of save fill them differently: a form's texts go through textValue, while
// a note re-binds the stored values untouched, so a row it passes through stays as it was.
struct TPostedColumns
{
    int ID = 0;
    QVariant CompanyCode;
    QVariant EditDate;
    QVariant Category;
    QVariant Title;
    QVariant ShortTitle;
    QVariant Description1;
    QVariant Description2;
    QVariant Description3;
    QVariant FormID;
    QVariant ShortComment;
    QVariant FieldValues;
    QVariant FieldComments;
    QVariant Comment;
    // The row an update replaces; 0 for an insert, which has no such parameter.
    int OldID = 0;
};

// A row without a date is written back without one: a NULL of the date type.
QVariant dateValue(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>());
}

TPostedColumns columnsOfForm(const IDocumentForm &form, int id, const QVariant &editDate, const QString &shortComment)
{
    TPostedColumns c;
    c.ID = id;
    c.CompanyCode = textValue(form.Company(), 50);
    c.EditDate = editDate;
    c.Category = textValue(form.Category(), 50);
    c.Title = textValue(form.Title(), 150);
    c.ShortTitle = textValue(form.ShortTitle(), 150);
    c.Description1 = textValue(form.Description(1), 150);
    c.Description2 = textValue(form.Description(2), 150);
    c.Description3 = textValue(form.Description(3), 150);
    c.FormID = textValue(form.ID(), 100);
    c.ShortComment = textValue(shortComment, 150);
    c.FieldValues = textValue(form.GetFieldValues());
    c.FieldComments = textValue(form.GetFieldComments());
    c.Comment = textValue(form.Comment());
    return c;
}

// A stored row written back with a new short note; a company code read as NULL stays NULL.
TPostedColumns columnsOfRow(const TFormRow &row, const TFormTexts &texts, const QString &shortComment)
{
    TPostedColumns c;
    c.ID = row.ID;
    c.CompanyCode = row.CompanyCode.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(row.CompanyCode);
    c.EditDate = dateValue(row.EditDate);
    c.Category = row.Category;
    c.Title = row.Title;
    c.ShortTitle = row.ShortTitle;
    c.Description1 = row.Description1;
    c.Description2 = row.Description2;
    c.Description3 = row.Description3;
    c.FormID = row.FormID;
    c.ShortComment = textValue(shortComment, 150);
    c.FieldValues = texts.FieldValues;
    c.FieldComments = texts.FieldComments;
    c.Comment = texts.Comment;
    c.OldID = row.ID;
    return c;
}

// Writes one row: inserted when it has no OldID, else updated. An update that finds no row
// (another process deleted it meanwhile) fails instead of counting as saved.
void postColumns(const QSqlDatabase &db, const TPostedColumns &c)
{
    const bool update = c.OldID != 0;
    QSqlQuery post(db);
    if (!post.prepare(update ? TFormsDatabase::kUpdateStatement : TFormsDatabase::kInsertStatement))
        throw EDatabaseError(engineText(post.lastError()));
    post.bindValue(QStringLiteral(":ID"), c.ID);
    post.bindValue(QStringLiteral(":COMPANYCODE"), c.CompanyCode);
    post.bindValue(QStringLiteral(":EDITDATE"), c.EditDate);
    post.bindValue(QStringLiteral(":CATEGORY"), c.Category);
    post.bindValue(QStringLiteral(":TITLE"), c.Title);
    post.bindValue(QStringLiteral(":SHORTTITLE"), c.ShortTitle);
    post.bindValue(QStringLiteral(":DESCRIPTION1"), c.Description1);
    post.bindValue(QStringLiteral(":DESCRIPTION2"), c.Description2);
    post.bindValue(QStringLiteral(":DESCRIPTION3"), c.Description3);
    post.bindValue(QStringLiteral(":FORMID"), c.FormID);
    post.bindValue(QStringLiteral(":SHORTCOMMENT"), c.ShortComment);
    post.bindValue(QStringLiteral(":FIELDVALUES"), c.FieldValues);
    post.bindValue(QStringLiteral(":FIELDCOMMENTS"), c.FieldComments);
    post.bindValue(QStringLiteral(":COMMENT"), c.Comment);
    if (update)
        post.bindValue(QStringLiteral(":OLD_ID"), c.OldID);
    if (!post.exec())
        throw EDatabaseError(engineText(post.lastError()));
    if (update && post.numRowsAffected() == 0)
        throw EDatabaseError(QStringLiteral("Dokumentu nie ma już w bazie danych: usunął go w międzyczasie inny użytkownik."));
    post.finish();
}

} // namespace

TFormsDatabase::TFormsDatabase(QObject *owner, TVarkoConfig *config, IDocumentFormProvider *forms)
    : QObject(owner)
    , m_config(config)
    , m_forms(forms)
    , m_connectionName(QStringLiteral("papyra-forms-%1").arg(quintptr(this), 0, 16))
    , m_dataSet(m_connectionName)
    , m_statement{kInitialStatement}
{
    setObjectName(QStringLiteral("FormsDatabase"));
    // The client library reads its surroundings when it loads, which is at the first connection.
    PrepareFirebird();
    m_databaseType = 1;
    TraceStartup(QStringLiteral("Database type set to Interbase"));
    m_databasePath = DefaultDatabaseDir();
}

TFormsDatabase::~TFormsDatabase()
{
    blockSignals(true);
    Close();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

TVarkoConfig *TFormsDatabase::config() const
{
    return m_config ? m_config : VarkoConfig();
}

QString TFormsDatabase::DatabaseFile() const
{
    if (m_databaseFile.isEmpty()) {
        // The first parameter that mentions the switch decides, as for every switch; its
        // case is kept, since file names are case-sensitive here.
        QString value;
        for (const QString &parameter : CommandLineParameters()) {
            if (parameter.toUpper().contains(QStringLiteral("/DATABASE:"))) {
                value = parameter.mid(10).trimmed();
                break;
            }
        }
        m_databaseFile = value.isEmpty() ? (m_databaseType == 0 ? QStringLiteral("firma.mdb") : kDefaultFile) : value;
    }
    if (hasDirectoryPart(m_databaseFile))
        return m_databaseFile;
    return DatabasePath() + m_databaseFile;
}

QString TFormsDatabase::DatabasePath() const
{
    return IncludeTrailingBackslash(m_databasePath);
}

int TFormsDatabase::SortBy() const
{
    TVarkoConfig *c = config();
    return c ? c->SortBy() : 0;
}

QString TFormsDatabase::GetCompanyCode() const
{
    return m_currentCompanyCode.isEmpty() ? QStringLiteral("DEFAULT") : m_currentCompanyCode;
}

QString TFormsDatabase::ConnectionTarget() const
{
    const QString file = DatabaseFile();
    if (!m_serverName.isEmpty())
        return m_serverName + u':' + ToLinuxPath(file);
    return QFileInfo(ResolvePath(file)).absoluteFilePath();
}

// ---- connection ----

namespace {

// A process that ends through exit() with a connection still open (the display server gone
// while a document is being edited) would have the SQL module detach it after the client
// library's own exit-time shutdown, in a library already torn down. Registered after the
// first connection, so it runs before that shutdown: what was not committed is rolled back
// and every connection closed while the client library still works.
void closeConnectionsAtExit()
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && db.driverName() == QLatin1String("QIBASE")) {
            db.rollback();
            db.close();
        }
    }
}

} // namespace

void TFormsDatabase::connectDatabase(const QString &target)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE")))
        throw EDatabaseError(QStringLiteral("Brak sterownika bazy danych Firebird (pakiet libqt6sql6-ibase)."));
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_connectionName);
    db.setDatabaseName(target);
    TVarkoConfig *c = config();
    db.setUserName(c ? c->DatabaseUser() : QStringLiteral("sysdba"));
    db.setPassword(c ? c->DatabasePassword() : QString());
    // The driver always talks UTF-8 with the engine (isc_dpb_lc_ctype), which converts to
    // and from the database's WIN1250 columns, so stored text is Windows-1250.
    const bool opened = db.open();
    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit(closeConnectionsAtExit); });
    if (!opened)
        throw EDatabaseError(DescribeOpenError(target, db.lastError()));
}

void TFormsDatabase::disconnectDatabase()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    if (db.isOpen()) {
        // An open transaction ends in a commit, as when the engine is left normally.
        if (m_transactionActive)
            db.commit();
        db.close();
    }
    m_transactionActive = false;
    m_postedID = 0;
}

void TFormsDatabase::upgradeCheck()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    const QSqlRecord table = db.record(QStringLiteral("FORMS"));
    if (table.isEmpty())
        return;
    EnsureFormsChangedTrigger(db);
    if (table.contains(QStringLiteral("COMPANYCODE")))
        return;
    QSqlQuery query(db);
    query.exec(kUpgradeStatement);
    query.finish();
    db.close();
}

void TFormsDatabase::Open()
{
    if (m_databaseType != 1)
        return;
    const QString target = ConnectionTarget();
    TListChange change(this);
    disconnectDatabase();
    m_dataSet.close();

    // A missing database in its default place starts out as the shipped empty one.
    if (m_serverName.isEmpty() && !QFileInfo::exists(target)
        && QFileInfo(target).fileName().compare(kDefaultFile, Qt::CaseInsensitive) == 0
        && QFileInfo(QFileInfo(target).absolutePath()).isDir())
        CreateDatabaseFromTemplate(target, nullptr, false);

    // One attempt to connect: a server that does not answer is waited for once, not twice.
    // The upgrade check runs on the connection itself; when it changes the table it
    // disconnects, and the connection is made again below. Its errors are not reported:
    // opening then fails or succeeds on its own.
    connectDatabase(target);
    try {
        upgradeCheck();
    } catch (const EDatabaseError &) {
    }
    if (!QSqlDatabase::database(m_connectionName, false).isOpen())
        connectDatabase(target);
    TraceStartup(QStringLiteral("Database connected"));
    m_dataSet.open(m_statement);
    if (m_currentID != 0)
        m_dataSet.locate(m_currentID);
    TraceStartup(QStringLiteral("Forms table opened"));
}

void TFormsDatabase::Close()
{
    TListChange change(this);
    m_dataSet.close();
    CloseSelection();
    disconnectDatabase();
}

bool TFormsDatabase::IsOpen() const
{
    if (m_databaseType != 1 || !QSqlDatabase::contains(m_connectionName))
        return false;
    return QSqlDatabase::database(m_connectionName, false).isOpen() && m_dataSet.isOpen();
}

// ---- list query ----

QStringList TFormsDatabase::BuildListQuery() const
{
    QStringList conditions;
    TVarkoConfig *c = config();
    const bool common = c ? c->DatabaseCommon() : true;
    if (common && !m_dontFilterByCompany)
        conditions << QStringLiteral("CompanyCode='") + quoted(GetCompanyCode()) + u'\'';
    if (!m_formIDFilter.isEmpty())
        conditions << QStringLiteral("FormID='") + quoted(m_formIDFilter) + u'\'';
    else if (!m_categoryFilter.isEmpty())
        conditions << QStringLiteral("Category='") + quoted(m_categoryFilter) + u'\'';
    if (m_dateFrom.isValid())
        conditions << QStringLiteral("EditDate>='") + DateToText(m_dateFrom) + u'\'';
    if (m_dateTo.isValid())
        conditions << QStringLiteral("EditDate<='") + DateToText(m_dateTo) + u'\'';
    if (!m_searchText.isEmpty()) {
        const QString text = quoted(m_searchText);
        conditions << QStringLiteral("(Description1 CONTAINING '") + text + QStringLiteral("') OR ")
                          + QStringLiteral("(Description2 CONTAINING '") + text + QStringLiteral("') OR ")
                          + QStringLiteral("(Description3 CONTAINING '") + text + QStringLiteral("')");
    }

    QStringList lines{QStringLiteral("SELECT * from Forms")};
    if (!conditions.isEmpty()) {
        lines << QStringLiteral("WHERE");
        for (int i = 0; i < conditions.size(); ++i) {
            if (i > 0)
                lines << QStringLiteral("AND");
            lines << u'(' + conditions.at(i) + u')';
        }
    }
    switch (SortBy()) {
    case 0:
        lines << QStringLiteral("ORDER BY Description1,Description2");
        break;
    case 1:
        lines << QStringLiteral("ORDER BY EditDate");
        break;
    case 2:
        lines << QStringLiteral("ORDER BY Category,EditDate");
        break;
    default:
        break;
    }
    return lines;
}

void TFormsDatabase::Refresh()
{
    if (!IsOpen())
        return;
    TListChange change(this);
    m_dataSet.close();
    m_statement = BuildListQuery();
    m_dataSet.open(m_statement);
    if (m_currentID != 0)
        m_dataSet.locate(m_currentID);
}

void TFormsDatabase::Commit()
{
    commitPending(true);
}

// Reads are not held in a transaction of their own here (each list query reads the latest
// committed state), so after the commit the connection stays as it is: reconnecting would
// cost more than the whole save and show nothing new. Only the list is opened again.
void TFormsDatabase::commitPending(bool reopen)
{
    m_currentID = m_postedID != 0 ? m_postedID : m_dataSet.currentID();
    if (!m_transactionActive)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    const bool committed = db.commit();
    m_transactionActive = false;
    m_postedID = 0;
    if (!committed)
        throw EDatabaseError(QStringLiteral("Błąd zatwierdzania zmian w bazie danych:\n") + engineText(db.lastError()));
    if (!reopen)
        return;
    if (!db.isOpen()) {
        Open();
        return;
    }
    TListChange change(this);
    m_dataSet.open(m_statement);
    if (m_currentID != 0)
        m_dataSet.locate(m_currentID);
}

// ---- filters ----

void TFormsDatabase::ClearFilters()
{
    m_dateFrom = QDate();
    m_dateTo = QDate();
    m_searchText.clear();
    m_formIDFilter.clear();
    m_categoryFilter.clear();
}

void TFormsDatabase::SetCategoryFilter(const QString &category)
{
    m_categoryFilter = category;
    m_formIDFilter.clear();
}

void TFormsDatabase::SetFormIDFilter(const QString &formID)
{
    m_formIDFilter = formID;
}

// ---- documents ----

void TFormsDatabase::setPendingError(const QString &message)
{
    m_errorPending = true;
    m_errorMessage = message;
}

bool TFormsDatabase::TakeError()
{
    const bool pending = m_errorPending;
    m_errorPending = false;
    return pending;
}

void TFormsDatabase::rollbackPending()
{
    if (!m_transactionActive)
        return;
    QSqlDatabase::database(m_connectionName, false).rollback();
    m_transactionActive = false;
    m_postedID = 0;
}

void TFormsDatabase::beginTransaction(QSqlDatabase &db)
{
    if (m_transactionActive)
        return;
    if (!db.transaction())
        throw EDatabaseError(engineText(db.lastError()));
    m_transactionActive = true;
}

bool TFormsDatabase::SaveDocument(IDocumentForm *form, bool append)
{
    if (!IsOpen() || !form)
        return false;
    if (OnRepaint)
        OnRepaint();
    try {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        const int oldID = m_dataSet.currentID();
        TPostedColumns columns;
        if (append) {
            QSqlQuery generator(db);
            if (!generator.exec(QStringLiteral("SELECT GEN_ID(SEQ_ID, 1) FROM RDB$DATABASE")) || !generator.next())
                throw EDatabaseError(engineText(generator.lastError()));
            columns = columnsOfForm(*form, generator.value(0).toInt(), Today(), QString());
        } else {
            if (oldID == 0)
                throw EDatabaseError(QStringLiteral("Na liście nie wybrano dokumentu."));
            // An edit keeps the row's date and note.
            const TFormRow row = m_dataSet.current();
            columns = columnsOfForm(*form, oldID, dateValue(row.EditDate), row.ShortComment);
            columns.OldID = oldID;
        }
        beginTransaction(db);
        postColumns(db, columns);
        m_postedID = columns.ID;
        // Commit followed by Refresh; the list is opened once, by the refresh.
        commitPending(false);
    } catch (const EDatabaseError &e) {
        // The reason goes with it: a right missing on the server is the administrator's to
        // mend, a broken connection the user's to wait out.
        rollbackPending();
        setPendingError(kSaveError + QStringLiteral("\r\n") + e.message());
        return false;
    } catch (...) {
        rollbackPending();
        setPendingError(kSaveError);
        return false;
    }
    refreshAfterStore();
    return true;
}

void TFormsDatabase::refreshAfterStore()
{
    // Stored from here on, whatever the list does next: a save that failed before has
    // nothing left to report, and a list that cannot be read again must not make the user
    // store the document a second time.
    m_errorPending = false;
    if (OnCommitted)
        OnCommitted();
    try {
        Refresh();
    } catch (const EDatabaseError &e) {
        setPendingError(kStoredNotListed + QStringLiteral("\r\n") + e.message());
    } catch (...) {
        setPendingError(kStoredNotListed);
    }
}

void TFormsDatabase::PrepareForm(IDocumentForm *form)
{
    if (!form)
        return;
    // The form may outlive the module at the end of the program.
    form->setImporterInitialize([database = QPointer<TFormsDatabase>(this)](QObject *importer) {
        return database ? database->ImporterInitialize(importer) : false;
    });
    TVarkoConfig *c = config();
    if (!c)
        return;
    form->setImportEnabled(c->UseLDGZX() || !c->Oktan2KPath().isEmpty());
    form->setConfirmEscape(c->ConfirmCancelDocument());
    form->setOnClickExpand(c->OnClickExpandIsCool());
}

bool TFormsDatabase::ImporterInitialize(QObject *importer)
{
    TVarkoConfig *c = config();
    if (!c)
        return true;
    TImporterSettings settings;
    settings.codePage = c->LDGPL();
    settings.companyDirectory = c->CompanyDirectory();
    settings.ledgerPath = c->LDGPath();
    settings.oktanPath = c->Oktan2KPath();
    return InitializeImporter(importer, settings);
}

bool TFormsDatabase::loadFormFromCurrentRow(IDocumentForm *form, int &id)
{
    const TFormRow row = m_dataSet.current();
    TFormTexts texts;
    if (row.ID == 0 || !m_dataSet.readTexts(row.ID, texts))
        return false;
    id = row.ID;
    form->LoadFieldValues(texts.FieldValues);
    form->SetFieldComments(texts.FieldComments);
    form->setComment(texts.Comment);
    form->setTitle(row.Title);
    form->setShortTitle(row.ShortTitle);
    form->setDescription(1, row.Description1);
    form->setDescription(2, row.Description2);
    form->setDescription(3, row.Description3);
    form->setCompany(row.CompanyCode);
    return true;
}

bool TFormsDatabase::NewDocument()
{
    if (!IsOpen())
        return false;
    TNotice notice(QStringLiteral("Tworzenie nowego dokumentu ..."));
    IDocumentForm *form = m_forms ? m_forms->GetFormByID(m_formIDFilter) : nullptr;
    if (!form || !formHasLayout(form))
        return false;
    PrepareForm(form);
    form->NewDocument();
    // The window serves every document of its type: nothing of the last one may remain.
    form->setComment(QString());
    form->SetFieldComments(QString());
    form->setCompany(GetCompanyCode());
    notice.hide();
    showAndSave(form, [this, form] { return SaveDocument(form, true); });
    return true;
}

bool TFormsDatabase::formHasLayout(IDocumentForm *form)
{
    const QString fault = form->LayoutFault();
    if (fault.isEmpty())
        return true;
    const QString message = fault
                            + QStringLiteral("\r\nDokumenty tego rodzaju pozostają na liście, ale nie można ich otwierać "
                                             "ani tworzyć nowych, dopóki ten plik nie zostanie zainstalowany.");
    setPendingError(message);
    ReportUnhandledError(message);
    return false;
}

void TFormsDatabase::showAndSave(IDocumentForm *form, const std::function<bool()> &save)
{
    while (form->ShowModalOK()) {
        // A save that stored the document clears what failed before itself (and may leave
        // word that the list could not be read again).
        if (save())
            return;
        if (!m_errorPending)
            setPendingError(kSaveError);
        const QString question = m_errorMessage + QStringLiteral("\r\n\r\nDokument nie został zapisany. "
                                                                 "Czy otworzyć go ponownie z wpisanymi danymi, "
                                                                 "aby spróbować jeszcze raz albo przepisać dane?");
        if (ShowBox(bkYesNo, question, QStringLiteral("Uwaga!")) != mrYes)
            return;
    }
}

bool TFormsDatabase::runDocument(const QString &noticeText, bool copy)
{
    if (!IsOpen())
        return false;
    TNotice notice(noticeText);
    const TFormRow row = m_dataSet.current();
    if (row.ID == 0)
        return false;
    IDocumentForm *form = m_forms ? m_forms->GetFormByID(row.FormID) : nullptr;
    if (!form || !formHasLayout(form))
        return false;
    PrepareForm(form);
    if (copy)
        form->NewDocument();
    // The version the edit starts from, read before the form is: should someone save in
    // between, the save asks rather than overwrites.
    std::optional<QStringList> loaded;
    if (!copy) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        try {
            loaded = storedVersion(db, row.ID, false);
        } catch (const EDatabaseError &) {
        }
        if (!loaded)
            return false;
    }
    int id = 0;
    if (!loadFormFromCurrentRow(form, id))
        return false;
    notice.hide();
    showAndSave(form, [this, form, copy, id, loaded] {
        return copy ? SaveDocument(form, true) : saveEdited(form, id, *loaded);
    });
    return true;
}

std::optional<QStringList> TFormsDatabase::storedVersion(QSqlDatabase &db, int id, bool lock)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("select COMPANYCODE, EDITDATE, CATEGORY, TITLE, SHORTTITLE, DESCRIPTION1, "
                                 "DESCRIPTION2, DESCRIPTION3, FORMID, SHORTCOMMENT, FIELDVALUES, FIELDCOMMENTS, "
                                 "COMMENT from FORMS where ID = :ID")
                  + (lock ? QStringLiteral(" with lock") : QString()));
    query.bindValue(QStringLiteral(":ID"), id);
    if (!query.exec())
        throw EDatabaseError(engineText(query.lastError()));
    if (!query.next()) {
        // The engine reports a row another save holds locked when the row is fetched: that
        // row is stored, not deleted.
        if (query.lastError().isValid())
            throw EDatabaseError(engineText(query.lastError()));
        return std::nullopt;
    }
    QStringList version;
    for (int column = 0; column < 13; ++column)
        version << query.value(column).toString();
    return version;
}

bool TFormsDatabase::saveEdited(IDocumentForm *form, int id, QStringList loaded)
{
    if (!IsOpen())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    int lockedTries = 0;
    for (;;) {
        std::optional<QStringList> stored;
        try {
            beginTransaction(db);
            stored = storedVersion(db, id, true);
        } catch (const EDatabaseError &e) {
            rollbackPending();
            // Someone else is storing this document this very moment: once that is done,
            // the comparison below sees their version.
            if (IsLockConflict(e.message()) && ++lockedTries < kLockedTries) {
                QThread::msleep(kLockedWaitMs);
                continue;
            }
            setPendingError(kSaveError + QStringLiteral("\r\n") + e.message());
            return false;
        }
        if (stored && *stored == loaded) {
            // The row stays locked until the update commits.
            if (m_dataSet.locate(id))
                return SaveDocument(form, false);
            // Not in the list as it stands now: the save fails as it always has, and the
            // form comes back with what was typed.
            rollbackPending();
            setPendingError(kSaveError);
            return false;
        }
        rollbackPending();
        if (!stored) {
            if (ShowBox(bkYesNo,
                        QStringLiteral("Ten dokument usunął w międzyczasie inny użytkownik albo inne okno programu.\r\n"
                                       "Czy zapisać go ponownie jako nowy dokument?"),
                        QStringLiteral("Uwaga!"), mrYes)
                == mrYes)
                return SaveDocument(form, true);
            setPendingError(QStringLiteral("Dokumentu nie zapisano: usunął go w międzyczasie inny użytkownik."));
            return false;
        }
        const int answer = ShowBox(
            bkYesNoCancel,
            QStringLiteral("Ten dokument zmienił w międzyczasie inny użytkownik albo inne okno programu.\r\n\r\n"
                           "Tak – zapisz Twoją wersję jako nowy dokument (zostaną obie wersje),\r\n"
                           "Nie – zastąp zapisaną wersję Twoją,\r\n"
                           "Anuluj – nie zapisuj teraz."),
            QStringLiteral("Uwaga!"), mrYes);
        if (answer == mrYes)
            return SaveDocument(form, true);
        if (answer != mrNo) {
            setPendingError(QStringLiteral("Dokumentu nie zapisano: zmienił go w międzyczasie inny użytkownik."));
            return false;
        }
        // Over the version just seen; should it change again meanwhile, the user is asked again.
        loaded = *stored;
    }
}

bool TFormsDatabase::CopyDocument()
{
    return runDocument(QStringLiteral("Tworzenie kopii dokumentu ..."), true);
}

bool TFormsDatabase::EditDocument()
{
    return runDocument(QStringLiteral("Wczytywanie dokumentu ..."), false);
}

bool TFormsDatabase::DeleteDocument()
{
    if (!IsOpen())
        return false;
    try {
        const int id = m_dataSet.currentID();
        if (id == 0)
            throw EDatabaseError(QStringLiteral("Na liście nie wybrano dokumentu."));
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        beginTransaction(db);
        QSqlQuery query(db);
        if (!query.prepare(kDeleteStatement))
            throw EDatabaseError(engineText(query.lastError()));
        query.bindValue(QStringLiteral(":OLD_ID"), id);
        if (!query.exec())
            throw EDatabaseError(engineText(query.lastError()));
        query.finish();
        // Made durable at once: a deletion the user confirmed must not come back after a
        // crash. The list is not re-read; the row just leaves it.
        if (!db.commit())
            throw EDatabaseError(engineText(db.lastError()));
        m_transactionActive = false;
        m_postedID = 0;
        m_dataSet.removeCurrent();
        emit DataSetChanged();
        return true;
    } catch (...) {
        rollbackPending();
        setPendingError(kDeleteError);
        return false;
    }
}

TFormsDatabase::TDeleteOutcome TFormsDatabase::AskAndDeleteDocument()
{
    if (ShowBox(bkYesNo, QStringLiteral("Czy na pewno usunąć ten dokument?"), QStringLiteral("Uwaga!")) != mrYes)
        return doCancelled;
    return DeleteDocument() ? doDeleted : doFailed;
}

QString TFormsDatabase::GetShortComment()
{
    return m_dataSet.current().ShortComment;
}

void TFormsDatabase::SetShortComment(const QString &text)
{
    if (!IsOpen())
        return;
    const TFormRow row = m_dataSet.current();
    if (row.ID == 0)
        return;
    try {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        beginTransaction(db);
        TFormTexts texts;
        if (!m_dataSet.readTexts(row.ID, texts))
            throw EDatabaseError(QStringLiteral("Dokumentu nie ma już w bazie danych: usunął go w międzyczasie inny użytkownik."));
        postColumns(db, columnsOfRow(row, texts, text));
        m_postedID = row.ID;
        commitPending(false);
    } catch (...) {
        rollbackPending();
        setPendingError(kSaveError);
        return;
    }
    refreshAfterStore();
}

// ---- pick data set ----

void TFormsDatabase::CloseSelection()
{
    m_selectionOpen = false;
    m_selection.clear();
}

void TFormsDatabase::OpenSelection(const QString &formID)
{
    CloseSelection();
    if (!QSqlDatabase::contains(m_connectionName) || !QSqlDatabase::database(m_connectionName, false).isOpen())
        return;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    query.prepare(kSelectionStatement);
    query.bindValue(QStringLiteral(":FORMID"), formID);
    if (!query.exec())
        throw EDatabaseError(QStringLiteral("Błąd zapytania o dokumenty do pobrania:\n") + engineText(query.lastError()));
    auto text = [](const QVariant &v) {
        return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
    };
    while (query.next()) {
        TSelectionRow r;
        r.Row.ID = query.value(0).toInt();
        r.Row.EditDate = query.value(1).toDate();
        r.Row.Category = query.value(2).toString();
        r.Row.Title = query.value(3).toString();
        r.Row.ShortTitle = query.value(4).toString();
        r.Row.Description1 = query.value(5).toString();
        r.Row.Description2 = query.value(6).toString();
        r.Row.Description3 = query.value(7).toString();
        r.Row.FormID = query.value(8).toString();
        r.Row.ShortComment = query.value(9).toString();
        r.Texts.FieldValues = text(query.value(10));
        r.Texts.FieldComments = text(query.value(11));
        r.Texts.Comment = text(query.value(12));
        m_selection.append(r);
    }
    m_selectionOpen = true;
}

#pragma once
// The main window: the form catalogue read from "forms.xml" on the left, the view of the
// selected entry embedded on the right. Every view comes from the window's factory and
// is configured by the attributes of its catalogue entry, so one view class serves many
// entries.

#include "common/program_version.h"
#include "forms/command_action.h"
#include "forms/container_controls.h"
#include "printing/print_setup.h"

#include <QHash>
#include <QPointer>

#include <memory>

class QLabel;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TMSXMLParser;
class TVarkoConfig;
class TXmlNode;
class TZeltoFormInfo;
class TZeltoFormList;
class TZeltoFormsFactory;
class TActionLinkHandler;
class TErrorLog;
class TFormsDatabase;

// What the main window asks of the document database.
class IVarkoDatabase
{
public:
    virtual ~IVarkoDatabase() = default;
    virtual QString ServerName() const = 0;
    virtual void setServerName(const QString &name) = 0;
    // The directory of the database file.
    virtual QString DatabasePath() const = 0;
    virtual void setDatabasePath(const QString &directory) = 0;
    // The database file's name ("firma.gdb").
    virtual QString DatabaseFile() const = 0;
    virtual bool Open() = 0;
    virtual bool IsOpen() const = 0;
    virtual void setCurrentCompanyCode(const QString &code) = 0;
    // Why the last Open failed ("" when it did not).
    virtual QString LastError() const { return QString(); }
    // The document database module the document views work on (none: they show nothing).
    virtual TFormsDatabase *documents() const { return nullptr; }
};

class TfrmVarko : public TForm
{
    Q_OBJECT
public:
    // config: the configuration (none: the program's one); forms: the registry the
    // catalogue's custom forms join and views are made from (none: the program's one);
    // links: the action registry (none: the program's one). The catalogue loads here.
    explicit TfrmVarko(QWidget *parent = nullptr, TVarkoConfig *config = nullptr, TZeltoFormList *forms = nullptr,
                       TActionLinkHandler *links = nullptr);
    ~TfrmVarko() override;

    static QString versionText() { return ProgramVersion(); }

    // Its document module also goes to every document view made, before and after.
    void setDatabase(IVarkoDatabase *database);
    // The program's error log, which the error report view shows (none: a log of the
    // window's own).
    void setErrorLog(TErrorLog *log);
    TErrorLog *errorLog() const { return m_errorLog; }
    // The program's print windows and printer choice: "Konfiguracja drukarki" asks through
    // the one and keeps the answer in the other (none: the command does nothing).
    void setPrintSetup(const TPrintSetup &setup) { m_printSetup = setup; }

    // Reads the catalogue file into the tree (an empty tree when it is missing or broken).
    void LoadCatalogue(const QString &fileName);
    // Opens the view of a tree node; nodes without an entry do nothing.
    void OpenNode(QTreeWidgetItem *node);
    // The company selection view's notice of a new company.
    void CompanyChanged(QObject *sender, const QString &companyName, const QString &companyCode,
                        const QString &companyDir);
    // Runs after the configuration stored a new company directory.
    void CompanyDirectoryChanged();
    // An error nobody handled: into the error log, with its view made (hidden) when needed.
    // False when no log view could be made: the message is then the caller's to show.
    bool LogUnhandledError(const QString &message);

    // The entry condition of a catalogue element ("PARAM=/LDG").
    static bool ConditionHolds(const QString &condition);

    TZeltoFormsFactory *factory() const { return m_factory; }
    QTreeWidget *tree() const { return m_tree; }
    QWidget *container() const { return m_container; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *companyLabel() const { return m_company; }
    const QList<QIcon> &icons() const { return m_icons; }
    TAction *action(const QString &name) const;
    // The catalogue element a tree node came from.
    // The catalogue element a tree node was made from, none for other nodes.
    const TXmlNode *elementOf(const QTreeWidgetItem *node) const;
    QWidget *currentView() const { return m_currentView; }

    void actExitExecute();
    void actTreeCollapseExecute();
    void actTreeExpandExecute();
    void actPrinterSetupExecute();
    void actFileExecuteExecute();

private slots:
    void onCompanyChanged(const QString &companyName, const QString &companyCode, const QString &companyDir);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    TAction *addAction(const QString &name, const QString &caption, void (TfrmVarko::*slot)());
    void firstShow();
    void buildTree(const TXmlNode *node, QTreeWidgetItem *parent);
    void companyReminder(QTreeWidgetItem *node);
    bool handleKey(QKeyEvent *event);
    QWidget *viewByClassName(const char *className);
    QWidget *viewByID(const QString &id);
    // Puts a view into the container as the current one, with the attributes of its
    // catalogue element.
    void showView(QWidget *view, const TXmlNode *element = nullptr);
    // An empty catalogue leaves no way to any view: the error report shows why.
    void explainEmptyCatalogue();
    // Every view is made here, so each is handed what it shows.
    QWidget *makeView(const QMetaObject *viewClass);

    TVarkoConfig *m_config;
    TZeltoFormList *m_forms;
    TActionLinkHandler *m_links;
    IVarkoDatabase *m_database = nullptr;
    TErrorLog *m_ownErrorLog;
    TErrorLog *m_errorLog;
    TPrintSetup m_printSetup;
    TZeltoFormsFactory *m_factory;
    std::unique_ptr<TMSXMLParser> m_catalogue;
    QTreeWidget *m_tree = nullptr;
    QWidget *m_container = nullptr;
    QSplitter *m_splitter = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_company = nullptr;
    QList<QIcon> m_icons;
    // Why the catalogue came out empty ("" when it did not, or for no known reason).
    QString m_catalogueProblem;
    // What each catalogue node opens and the element it came from.
    struct TCatalogueNode
    {
        const TZeltoFormInfo *info = nullptr;
        const TXmlNode *element = nullptr;
    };
    QHash<const QTreeWidgetItem *, TCatalogueNode> m_catalogueNodes;
    QPointer<QWidget> m_currentView;
    bool m_loading = true;
    bool m_shown = false;
    bool m_reminderShown = false;
};

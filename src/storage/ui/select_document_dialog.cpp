#include "select_document_dialog.h"

#include "storage/document_database.h"
#include "storage/ui/document_grid.h"

#include "common/user_interface.h"
#include "widgets/form_placement.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TFormPlacement selectPlacement()
{
    return TFormPlacement(TFormPlacement::Registry, QStringLiteral("Software\\Zelto\\Varko"), QStringLiteral("frmSelectForm"));
}

} // namespace

TfrmSelectForm::TfrmSelectForm(TFormsDatabase *database, QWidget *parent)
    : QDialog(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("frmSelectForm"));
    setWindowTitle(QStringLiteral("Wybierz dokument do pobrania"));
    resize(640, 400);
    auto *layout = new QVBoxLayout(this);
    m_model = new TFormsGridModel({{QStringLiteral("Opis dokumentu"), gcDescription, Qt::AlignLeft, Qt::AlignLeft, 380},
                                   {QStringLiteral("Data"), gcEditDate, Qt::AlignRight, Qt::AlignRight, 80},
                                   {QStringLiteral("Uwagi"), gcShortComment, Qt::AlignLeft, Qt::AlignLeft, 140}},
                                  this);
    m_model->setSource(
        [this] {
            TFormsDatabase *db = m_database;
            return db && db->SelectionOpen() ? int(db->Selection().size()) : 0;
        },
        [this](int row) {
            TFormsDatabase *db = m_database;
            if (!db || row < 0 || row >= db->Selection().size())
                return TFormRow();
            return db->Selection().at(row).Row;
        },
        300);
    m_grid = new TFormsGrid(m_model, this);
    m_grid->setObjectName(QStringLiteral("grdSelect"));
    layout->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("F2 Zatwierdź"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("ESC Porzuć"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &TfrmSelectForm::actOKExecute);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmSelectForm::actCancelExecute);
    connect(m_grid, &TFormsGrid::editRequested, this, &TfrmSelectForm::actOKExecute);
    selectPlacement().restore(this);
}

TfrmSelectForm::~TfrmSelectForm() = default;

void TfrmSelectForm::setDatabase(TFormsDatabase *database)
{
    m_database = database;
}

TFormsDatabase *TfrmSelectForm::database() const
{
    return m_database;
}

void TfrmSelectForm::setFormID(const QString &formID)
{
    m_formID = formID;
    if (formID.isEmpty())
        return;
    if (TFormsDatabase *db = m_database) {
        try {
            db->OpenSelection(formID);
        } catch (const EDatabaseError &error) {
            ReportUnhandledError(error.message());
        }
    }
    m_model->reload();
    if (m_model->rowCount() > 0)
        m_grid->setCurrentRow(0);
}

void TfrmSelectForm::setFormName(const QString &name)
{
    m_formName = name;
    setWindowTitle(QStringLiteral("Wybierz formularz ") + name);
}

int TfrmSelectForm::ShowModal()
{
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void TfrmSelectForm::showEvent(QShowEvent *event)
{
    m_result.clear();
    QDialog::showEvent(event);
    m_grid->setFocus();
}

void TfrmSelectForm::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && event->key() == Qt::Key_F2) {
        actOKExecute();
        return;
    }
    if (mods == Qt::NoModifier && event->key() == Qt::Key_Escape) {
        actCancelExecute();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmSelectForm::actOKExecute()
{
    TFormsDatabase *db = m_database;
    if (db && db->SelectionOpen()) {
        const int row = m_grid->currentRow();
        if (row >= 0 && row < db->Selection().size()) {
            QString values = db->Selection().at(row).Texts.FieldValues;
            // Lines as a string list takes them: a final line break opens no empty line.
            values.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            values.replace(u'\r', u'\n');
            m_result = values.split(u'\n');
            if (!m_result.isEmpty() && m_result.constLast().isEmpty())
                m_result.removeLast();
        }
    }
    accept();
}

void TfrmSelectForm::actCancelExecute()
{
    reject();
}

void TfrmSelectForm::done(int result)
{
    selectPlacement().save(this);
    QDialog::done(result);
}

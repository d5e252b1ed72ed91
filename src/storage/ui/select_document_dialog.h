#pragma once
// The pick window: one stored document of a form type, chosen by the user, whose field
// values an import step takes over. Made and freed by its caller for one pick.

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QPushButton;
class TFormsDatabase;
class TFormsGrid;
class TFormsGridModel;

class TfrmSelectForm : public QDialog
{
    Q_OBJECT
public:
    // database: the module whose documents are offered (none: nothing to pick).
    explicit TfrmSelectForm(TFormsDatabase *database, QWidget *parent = nullptr);
    ~TfrmSelectForm() override;

    // The pick list is opened from it at the next setFormID.
    void setDatabase(TFormsDatabase *database);
    TFormsDatabase *database() const;

    QString FormID() const { return m_formID; }
    // A non-empty form type opens the module's pick list of its documents.
    void setFormID(const QString &formID);
    QString FormName() const { return m_formName; }
    // The caption becomes "Wybierz formularz " + name.
    void setFormName(const QString &name);
    // The picked document's field values, a line each (empty until OK).
    QStringList Result() const { return m_result; }

    // Shows the window modally; mrOk or mrCancel.
    int ShowModal();

    void actOKExecute();
    void actCancelExecute();

    TFormsGrid *grid() const { return m_grid; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    QPointer<TFormsDatabase> m_database;
    QString m_formID;
    QString m_formName;
    QStringList m_result;
    TFormsGridModel *m_model = nullptr;
    TFormsGrid *m_grid = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

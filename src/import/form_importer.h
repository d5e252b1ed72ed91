#pragma once
// Copies the field values of another stored document of a form type.

#include "data_importer.h"

#include <QList>
#include <QString>

// What the importer needs of the document storage, set at start-up by the program (and by
// papyra-cli when it is given a database).
struct TStoredDocument
{
    QStringList columns; // as the pick window shows the row
    QString fieldValues;
};
class IFormDocuments
{
public:
    virtual ~IFormDocuments() = default;
    // A form type of the form registry, compared exactly.
    virtual bool FormRegistered(const QString &formID) = 0;
    // The stored documents of the form type, of every company, in pick-window order.
    virtual QList<TStoredDocument> DocumentsOf(const QString &formID) = 0;
};
namespace FormDocuments {
void SetSource(IFormDocuments *source);
IFormDocuments *Source();
} // namespace FormDocuments

class TFormImporter : public TBaseDataImporter
{
    Q_OBJECT
    Q_PROPERTY(QString FormID READ FormID WRITE setFormID)
    Q_PROPERTY(QString FormName READ FormName WRITE setFormName)

public:
    Q_INVOKABLE explicit TFormImporter(QObject *owner = nullptr);

    QString FormID() const { return m_formID; }
    void setFormID(const QString &id) { m_formID = id; }
    QString FormName() const { return m_formName; }
    void setFormName(const QString &name) { m_formName = name; }

protected:
    bool DoImport() override;

private:
    QString m_formID;
    QString m_formName;
};

#pragma once
// The personal, employment and yearly PIT-11 data of one person of the ledger's person
// file: an employee, an owner, or either.

#include "ledger_importer.h"
#include "person_file.h"

#include <QByteArray>

class TLDGEmployee : public TLDGZXDataImporter
{
    Q_OBJECT
    Q_CLASSINFO("Description", "Dane pracownika firmy")
    Q_PROPERTY(QString UOPFileName READ UOPFileName WRITE setUOPFileName)
    Q_PROPERTY(int Year READ Year WRITE setYear)
    Q_PROPERTY(QString PIT11FileName READ PIT11FileName WRITE setPIT11FileName)
    Q_PROPERTY(TUOPImportMode ImportMode READ ImportMode WRITE setImportMode)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

public:
    // Which persons the person window offers.
    enum TUOPImportMode { uopAll, uopEmployee, uopBoss };
    Q_ENUM(TUOPImportMode)

    Q_INVOKABLE explicit TLDGEmployee(QObject *owner = nullptr);

    QString UOPFileName() const { return m_uopFileName; }
    void setUOPFileName(const QString &name) { m_uopFileName = name; }
    int Year() const { return m_year; }
    // Also names the year's PIT-11 file.
    void setYear(int year);
    QString PIT11FileName() const { return m_pit11FileName; }
    void setPIT11FileName(const QString &name) { m_pit11FileName = name; }
    TUOPImportMode ImportMode() const { return m_importMode; }
    void setImportMode(TUOPImportMode mode) { m_importMode = mode; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

    // A person record as the values of the person file; throws ELedgerReadError when the
    // record is damaged.
    virtual void SetPersonRecord(const QByteArray &record);
    // A PIT-11 record as the values 5001-5138 and 6000-6005.
    virtual void SetPit11Record(const QByteArray &record);
    // The walk over every record of the person file: BeginRecords starts it (false when
    // the file does not exist), each NextRecord puts the next record into the person buffer.
    virtual bool BeginRecords();
    virtual bool NextRecord();

    const QByteArray &personBuffer() const { return m_person; }
    const QByteArray &pit11Buffer() const { return m_pit11; }

protected:
    bool DoImport() override;

private:
    QString m_uopFileName;
    int m_year = 0;
    QString m_pit11FileName;
    TUOPImportMode m_importMode = uopEmployee;
    QString m_caption;
    QByteArray m_person;
    QByteArray m_pit11;
    qint64 m_counter = 0;
};

class TLDGCompanyOwner : public TLDGEmployee
{
    Q_OBJECT
    Q_CLASSINFO("Description", "Dane właściciela firmy")
public:
    Q_INVOKABLE explicit TLDGCompanyOwner(QObject *owner = nullptr);
};

class TLDGEmployeeOwner : public TLDGEmployee
{
    Q_OBJECT
    Q_CLASSINFO("Description", "Dane właściciela lub pracownika firmy")
public:
    Q_INVOKABLE explicit TLDGEmployeeOwner(QObject *owner = nullptr);
};

// The person window's kinds for an import mode.
TPersonKinds PersonKindsOf(TLDGEmployee::TUOPImportMode mode);
// Writes a person record through an importer's setters (the person and lump-sum importers
// write it alike). Throws ELedgerReadError for a damaged record.
void WritePersonRecord(TLDGZXDataImporter &importer, const QByteArray &record);

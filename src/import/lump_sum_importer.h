#pragma once
// The lump-sum tax data of a taxpayer (monthly rates and amounts with the yearly sums)
// with the taxpayer's personal data; for a partnership also the personal data of every
// other partner.

#include "ledger_files.h"
#include "person_importer.h"

class TLDGRyczalt : public TLDGZXDataImporter
{
    Q_OBJECT
    Q_CLASSINFO("Description", "Pobierz dane z ORVA")
    Q_PROPERTY(int Year READ Year WRITE setYear)
    Q_PROPERTY(QString rNIP READ rNIP WRITE setrNIP)
    Q_PROPERTY(QString UOPFileName READ UOPFileName WRITE setUOPFileName)
    Q_PROPERTY(TLDGEmployee::TUOPImportMode ImportMode READ ImportMode WRITE setImportMode)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

public:
    Q_INVOKABLE explicit TLDGRyczalt(QObject *owner = nullptr);

    int Year() const { return m_year; }
    void setYear(int year) { m_year = year; }
    QString rNIP() const { return m_nip; }
    void setrNIP(const QString &nip) { m_nip = nip; }
    QString UOPFileName() const { return m_uopFileName; }
    void setUOPFileName(const QString &name) { m_uopFileName = name; }
    TLDGEmployee::TUOPImportMode ImportMode() const { return m_importMode; }
    void setImportMode(TLDGEmployee::TUOPImportMode mode) { m_importMode = mode; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

    const QByteArray &personBuffer() const { return m_person; }

protected:
    bool DoImport() override;
    void setPersonBuffer(const QByteArray &record) { m_person = record; }

private:
    void writeLumpSum(const TLumpSumRecord &record);
    int m_year = 0;
    QString m_nip;
    QString m_uopFileName;
    TLDGEmployee::TUOPImportMode m_importMode = TLDGEmployee::uopBoss;
    QString m_caption;
    QByteArray m_person;
};

class TLDGRyczaltSpolka : public TLDGRyczalt
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TLDGRyczaltSpolka(QObject *owner = nullptr);

    // The taxpayer picked among the owners at 1-132 (with the PIT-11 values), every other
    // owner of the person file 200 numbers further, in file order.
    virtual bool CollectPartners();

    static QString PartnerCaption() { return QStringLiteral("Wybierz podatnika..."); }

protected:
    bool DoImport() override;

private:
    QByteArray m_picked;
};

#pragma once
// The company's registration data, tax offices, bank accounts and addresses from the
// ledger's company INI file.

#include "ledger_importer.h"

class TIniFile;

class TLDGCompanyData : public TLDGZXDataImporter
{
    Q_OBJECT
    Q_CLASSINFO("Description", "Dane firmy / osoby fizycznej prowadzącej działalność gospodarczą")
    Q_PROPERTY(QString CompanyFileName READ CompanyFileName WRITE setCompanyFileName)

public:
    Q_INVOKABLE explicit TLDGCompanyData(QObject *owner = nullptr);

    QString CompanyFileName() const { return m_companyFileName; }
    void setCompanyFileName(const QString &name) { m_companyFileName = name; }

    // KOD [POCZTA,] MIEJSCOWOSC ULICA DOM[/LOKAL] of one address section; the post office
    // is left out when it names the place itself.
    static QString OneLineAddress(const TIniFile &ini, const QString &section);

protected:
    bool DoImport() override;

private:
    QString m_companyFileName;
};

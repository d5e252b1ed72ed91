#pragma once
// The base of the importers that read the DOS ledger's files: the ledger's code page and
// the company directory they read.

#include "data_importer.h"

class TLDGZXDataImporter : public TBaseDataImporter
{
    Q_OBJECT
    Q_PROPERTY(QString LDGPath READ LDGPath WRITE setLDGPath)

public:
    explicit TLDGZXDataImporter(QObject *owner = nullptr);

    // Always with a trailing separator.
    QString LDGPath() const;
    void setLDGPath(const QString &path) { m_ldgPath = path; }

    // The 224-byte address block at offset of record as the fourteen values index..index+13.
    // False (and nothing written) when the block does not fit the record.
    virtual bool SetAddress(int index, const QByteArray &record, qsizetype offset);

private:
    QString m_ldgPath;
};

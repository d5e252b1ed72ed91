#pragma once
// The PIT-5 importers, one per layout version of the ledger's PIT-5 file: each finds the
// taxpayer's yearly record, recomputes the declaration for the month and writes the
// record's texts, amounts and results as numbered values. The classes differ only in
// their file, record, search key and computation; TLDGPit5Importer does the rest.

#include "ledger_importer.h"

#include <memory>

class TPit5Computation;
class TPit5RecordBuffer;

class TLDGPit5Importer : public TLDGZXDataImporter
{
    Q_OBJECT
    Q_PROPERTY(QString NIP READ NIP WRITE setNIP)
    Q_PROPERTY(int Year READ Year WRITE setYear)
    Q_PROPERTY(int Month READ Month WRITE setMonth)

public:
    QString NIP() const { return m_nip; }
    void setNIP(const QString &nip) { m_nip = nip; }
    int Year() const { return m_year; }
    void setYear(int year) { m_year = year; }
    int Month() const { return m_month; }
    void setMonth(int month) { m_month = month; }

    int version() const { return m_version; }

protected:
    TLDGPit5Importer(int version, QObject *owner);
    bool DoImport() override;
    // The declaration kind a record must carry (0 or 1), or -1 when the layout has none.
    virtual int requiredKind() const { return -1; }

private:
    std::unique_ptr<TPit5Computation> makeComputation(TPit5RecordBuffer &buffer) const;
    int bufferSize() const;

    const int m_version;
    QString m_nip;
    int m_year;
    int m_month = 12;
};

// The layouts whose file holds PIT-5 and PIT-5L records side by side: PIT5L picks which.
class TLDGPit5KindImporter : public TLDGPit5Importer
{
    Q_OBJECT
    Q_PROPERTY(bool PIT5L READ PIT5L WRITE setPIT5L)

public:
    bool PIT5L() const { return m_pit5l; }
    void setPIT5L(bool pit5l) { m_pit5l = pit5l; }

protected:
    using TLDGPit5Importer::TLDGPit5Importer;
    int requiredKind() const override { return m_pit5l ? 1 : 0; }

private:
    bool m_pit5l = false;
};

class TLDGpit5_15 : public TLDGPit5KindImporter
{
    Q_OBJECT
    Q_CLASSINFO("Description", "Pobierz dane z deklaracji PIT-5")

public:
    Q_INVOKABLE explicit TLDGpit5_15(QObject *owner = nullptr) : TLDGPit5KindImporter(15, owner) {}
};

class TLDGpit5_13 : public TLDGPit5KindImporter
{
    Q_OBJECT
    Q_CLASSINFO("Description", "Pobierz dane z deklaracji PIT-5")

public:
    Q_INVOKABLE explicit TLDGpit5_13(QObject *owner = nullptr) : TLDGPit5KindImporter(13, owner) {}
};

class TLDGpit5_12 : public TLDGPit5Importer
{
    Q_OBJECT
    Q_CLASSINFO("Description", "Pobierz dane z deklaracji PIT-5")

public:
    Q_INVOKABLE explicit TLDGpit5_12(QObject *owner = nullptr) : TLDGPit5Importer(12, owner) {}
};

class TLDGpit5_11 : public TLDGPit5Importer
{
    Q_OBJECT
    Q_CLASSINFO("Description", "Pobierz dane z deklaracji PIT-5")

public:
    Q_INVOKABLE explicit TLDGpit5_11(QObject *owner = nullptr) : TLDGPit5Importer(11, owner) {}
};

class TLDGPit5_10 : public TLDGPit5Importer
{
    Q_OBJECT
    Q_CLASSINFO("Description", "Pobierz dane z deklaracji PIT-5")

public:
    Q_INVOKABLE explicit TLDGPit5_10(QObject *owner = nullptr) : TLDGPit5Importer(10, owner) {}
};

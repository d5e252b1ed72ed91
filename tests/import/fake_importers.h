#pragma once
// Importers the engine tests choose between: each delivers the values a test gave its
// class name and records the settings it ran with.

#include "import/data_importer.h"

#include <QHash>
#include <QStringList>

struct TFakeRun
{
    QString className;
    QString mode;
    int number = 0;
    bool flag = false;
};

class TFakeImporterBase : public TBaseDataImporter
{
    Q_OBJECT
    Q_PROPERTY(QString Mode READ Mode WRITE setMode)
    Q_PROPERTY(int Number READ Number WRITE setNumber)
    Q_PROPERTY(bool Flag READ Flag WRITE setFlag)

public:
    using TBaseDataImporter::TBaseDataImporter;
    QString Mode() const { return m_mode; }
    void setMode(const QString &m) { m_mode = m; }
    int Number() const { return m_number; }
    void setNumber(int n) { m_number = n; }
    bool Flag() const { return m_flag; }
    void setFlag(bool f) { m_flag = f; }

    // Values per class name; a class without values fails its import.
    static QHash<QString, QStringList> &values();
    static QList<TFakeRun> &runs();

protected:
    bool DoImport() override;

private:
    QString m_mode;
    int m_number = 0;
    bool m_flag = false;
};

class TFakeEmployee : public TFakeImporterBase
{
    Q_OBJECT
    Q_CLASSINFO("Description", "Dane pracownika firmy")
public:
    Q_INVOKABLE explicit TFakeEmployee(QObject *owner = nullptr) : TFakeImporterBase(owner) {}
};

class TFakeEmployeeOwner : public TFakeImporterBase
{
    Q_OBJECT
    Q_CLASSINFO("Description", "Dane właściciela lub pracownika firmy")
public:
    Q_INVOKABLE explicit TFakeEmployeeOwner(QObject *owner = nullptr) : TFakeImporterBase(owner) {}
};

class TFakeOwner : public TFakeImporterBase
{
    Q_OBJECT
    Q_CLASSINFO("Description", "Dane właściciela firmy")
public:
    Q_INVOKABLE explicit TFakeOwner(QObject *owner = nullptr) : TFakeImporterBase(owner) {}
};

// No caption of its own.
class TFakeNoCaption : public TFakeImporterBase
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TFakeNoCaption(QObject *owner = nullptr) : TFakeImporterBase(owner) {}
};

// Fails by throwing halfway through.
class TFakeThrowing : public TFakeImporterBase
{
    Q_OBJECT
    Q_CLASSINFO("Description", "Rzuca")
public:
    Q_INVOKABLE explicit TFakeThrowing(QObject *owner = nullptr) : TFakeImporterBase(owner) {}

protected:
    bool DoImport() override;
};

void RegisterFakeImporters();

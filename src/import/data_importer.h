#pragma once
// The importers: non-visual components that gather values from outside the open form and
// hand them over as lines "field number=value" in Results. Every importer's caption for the
// importer menu is its class's "Description" class info (none: a script must give one).

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class TBaseDataImporter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int PL READ PL WRITE setPL)
    Q_PROPERTY(int FieldShift READ FieldShift WRITE setFieldShift)
    Q_PROPERTY(QStringList Results READ Results)

public:
    explicit TBaseDataImporter(QObject *owner = nullptr);

    int PL() const { return m_pl; }
    void setPL(int pl) { m_pl = pl; }
    int FieldShift() const { return m_fieldShift; }
    void setFieldShift(int shift) { m_fieldShift = shift; }
    const QStringList &Results() const { return m_results; }

    // Clears Results and imports; anything thrown inside makes the import "not done" with
    // no results.
    bool Execute();

    // Bytes in code page PL, converted to Windows-1250 unless PL is 4. An empty text
    // removes the field's line.
    virtual void SetString(int index, const QByteArray &text);
    // A text that is already the program's own.
    void SetText(int index, const QString &text);
    virtual void SetFloat(int index, double value);
    virtual void SetInteger(int index, qint64 value);
    virtual void SetBoolean(int index, quint8 value);

    // The class's menu caption; empty when it has none.
    static QString Description(const QMetaObject *meta);

protected:
    virtual bool DoImport() = 0;
    QStringList &results() { return m_results; }
    // Sets the line of field number (no shift, no conversion); an empty value removes it.
    void setResultLine(const QString &number, const QString &value);

private:
    // The row of each field number in Results, so a long import (a partnership's every
    // partner) does not search the whole list for every value. It is rebuilt whenever
    // Results changed behind it: another size or another buffer.
    qsizetype rowOf(const QString &number);
    void noteResults();

    int m_pl = 4;
    int m_fieldShift = 0;
    QStringList m_results;
    QHash<QString, qsizetype> m_rows;
    const QString *m_indexedData = nullptr;
    qsizetype m_indexedSize = -1;
};

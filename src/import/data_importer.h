#pragma once
// The importers: non-visual components that gather values from outside the open form and
// hand them over as lines "field number=value" in Results. Every importer's caption for the
// importer menu is its class's "Description" class info (none: a script must give one).

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <stdexcept>

// An amount that is no number reached an importer's output.
class EBadAmount : public std::runtime_error
{
public:
    EBadAmount() : std::runtime_error("amount is not a number") {}
};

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

    // Clears Results and the messages and imports; anything thrown inside makes the import
    // "not done" with no results (a damaged ledger file or record says so in a message).
    bool Execute();

    // What the user is told about the last run: why nothing was imported (no company, a
    // file or a record missing, damaged data), or, after a run that was done, what a further
    // importer could not bring. A run the user cancelled leaves none.
    const QStringList &messages() const { return m_messages; }
    void addMessage(const QString &message);
    // Faults of the import script itself (a parameter value that does not convert), for the
    // error log; a run with one is not done.
    const QStringList &scriptErrors() const { return m_scriptErrors; }
    void addScriptError(const QString &error);

    // Bytes in code page PL, converted to Windows-1250 unless PL is 4. An empty text
    // removes the field's line.
    virtual void SetString(int index, const QByteArray &text);
    // A text that is already the program's own.
    void SetText(int index, const QString &text);
    // An amount that is no number (NaN, an infinity) throws EBadAmount: it comes only from
    // damaged data and is never written.
    virtual void SetFloat(int index, double value);
    virtual void SetInteger(int index, qint64 value);
    virtual void SetBoolean(int index, quint8 value);

    // The class's menu caption, its own or its nearest base class's; empty when none has one.
    static QString Description(const QMetaObject *meta);

protected:
    virtual bool DoImport() = 0;
    // Says why the import is not done; answers false for "return fail(...)".
    bool fail(const QString &message);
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
    QStringList m_messages;
    QStringList m_scriptErrors;
    QHash<QString, qsizetype> m_rows;
    const QString *m_indexedData = nullptr;
    qsizetype m_indexedSize = -1;
};

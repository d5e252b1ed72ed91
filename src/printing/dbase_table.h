#pragma once
// dBase table files (".dbf") as SQL blocks of print scripts name them. The reader checks
// every read: a header that claims more than the file holds, a record layout that does not
// add up or a field that runs past its record is an error with a reason, never a read past
// the data; a file cut short in its records gives the whole records it has.

#include <QFile>
#include <QList>
#include <QString>
#include <QVariant>

struct TDBaseField
{
    QString name;
    char type = 'C'; // C text, N/F number, D date, L logical, M memo (not read), others as text
    int length = 0;
    int decimals = 0;
    int offset = 0; // within the record, after the deletion flag
};

class TDBaseTable
{
public:
    // Reads the header and field list; false with error() set when the file is no table.
    bool open(const QString &fileName);
    const QList<TDBaseField> &fields() const { return m_fields; }
    // The number of whole records the file holds (a damaged count is cut to the file).
    qint64 recordCount() const { return m_records; }
    // The next record that is not marked deleted, one value per field: text for C and
    // unknown types, a whole number or a floating-point number for N/F (null when blank),
    // "YYYY-MM-DD" for D (null when blank), 1/0 for L (null when unknown), null for M.
    // False at the end.
    bool next(QVariantList &values);
    QString error() const { return m_error; }
    // The code-page name the language byte of the header gives (Windows-1250 when the byte
    // says nothing a Polish table would use).
    QString codePage() const { return m_codePage; }

private:
    QVariant value(const TDBaseField &field, const QByteArray &record) const;

    QFile m_file;
    QList<TDBaseField> m_fields;
    qint64 m_records = 0;
    qint64 m_read = 0;
    int m_headerLength = 0;
    int m_recordLength = 0;
    QString m_codePage;
    QString m_error;
};

#pragma once
// The ledger company picker: the user chooses one company of the ledger's company list,
// whose directory an importer then reads. The list's texts are Mazovia whatever the
// configuration says (the ledger writes its company list that way).

#include <QObject>
#include <QString>

class TSelectLDGDirectory : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString LDGPath READ LDGPath WRITE setLDGPath)
    Q_PROPERTY(QString LDGFile READ LDGFile WRITE setLDGFile)

public:
    explicit TSelectLDGDirectory(QObject *owner = nullptr);

    QString LDGPath() const { return m_ldgPath; }
    void setLDGPath(const QString &path) { m_ldgPath = path; }
    QString LDGFile() const { return m_ldgFile; }
    void setLDGFile(const QString &file) { m_ldgFile = file; }

    // True when a company was picked; its directory (with a trailing separator) and name
    // are then offered. A missing or empty list asks nothing and answers false.
    bool Execute();
    QString Directory() const { return m_directory; }
    QString CompanyName() const { return m_companyName; }
    // Whether the last Execute had a company to offer (false: it asked nothing).
    bool Offered() const { return m_offered; }

    static QString Caption() { return QStringLiteral("Wybierz firmę LDG_ZX..."); }

private:
    QString m_ldgPath;
    QString m_ldgFile;
    QString m_directory;
    QString m_companyName;
    bool m_offered = false;
};

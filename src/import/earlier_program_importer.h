#pragma once
// A declaration of the earlier forms program: one of the text files in its "_dane"
// directory, whose field values become the importer's lines.

#include "data_importer.h"

#include <QList>
#include <QString>

struct TEarlierDeclaration
{
    QString description; // "Opis1" + " " + "Opis2"
    QString formType;    // "Formularz"
    QString fileName;    // full path
};

class TFormularzOKTAN2000 : public TBaseDataImporter
{
    Q_OBJECT
    Q_CLASSINFO("Description", "Pobierz formularz z programu OKTAN-2000")
    Q_PROPERTY(QString ShowTypes READ ShowTypes WRITE setShowTypes)
    Q_PROPERTY(QString OKTAN2000Path READ OKTAN2000Path WRITE setOKTAN2000Path)

public:
    Q_INVOKABLE explicit TFormularzOKTAN2000(QObject *owner = nullptr);

    QString ShowTypes() const { return m_showTypes; }
    void setShowTypes(const QString &types) { m_showTypes = types; }
    QString OKTAN2000Path() const { return m_path; }
    void setOKTAN2000Path(const QString &path) { m_path = path; }

    // The "_dane" directory of the program directory, found without regard to case.
    static QString DataDirectory(const QString &programDirectory);
    // The declarations of the directory whose form type is one of the blank-separated
    // words of the filter (every one when it is empty), sorted by description.
    static QList<TEarlierDeclaration> List(const QString &directory, const QString &filter);
    // The "Dane" value split at the program's separator, each piece trimmed. Throws
    // ELedgerReadError when the file cannot be read.
    static QStringList FieldValues(const QString &fileName);

    static QString Caption() { return QStringLiteral("Zeznania OKTAN'2000"); }
    // Percent sign, grave accent, asterisk.
    static QString Separator() { return QStringLiteral("%`*"); }
    // Declaration files are small; anything larger is not one.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

protected:
    bool DoImport() override;

private:
    QString m_showTypes;
    QString m_path;
};

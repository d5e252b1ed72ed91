#include "fake_importers.h"

#include "import/importer_classes.h"

#include <stdexcept>

QHash<QString, QStringList> &TFakeImporterBase::values()
{
    static QHash<QString, QStringList> v;
    return v;
}

QList<TFakeRun> &TFakeImporterBase::runs()
{
    static QList<TFakeRun> r;
    return r;
}

bool TFakeImporterBase::DoImport()
{
    const QString name = QString::fromLatin1(metaObject()->className());
    runs().append({name, m_mode, m_number, m_flag});
    if (!values().contains(name))
        return false;
    for (const QString &line : values().value(name)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        SetText(line.left(eq).toInt(), line.mid(eq + 1));
    }
    return true;
}

bool TFakeThrowing::DoImport()
{
    SetText(1, QStringLiteral("x"));
    throw std::runtime_error("broken file");
}

void RegisterFakeImporters()
{
    ImporterClasses::Register<TFakeEmployee>();
    ImporterClasses::Register<TFakeEmployeeOwner>();
    ImporterClasses::Register<TFakeOwner>();
    ImporterClasses::Register<TFakeNoCaption>();
    ImporterClasses::Register<TFakeThrowing>();
}

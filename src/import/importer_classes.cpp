#include "importer_classes.h"

#include "data_importer.h"
#include "company_data_importer.h"
#include "earlier_program_importer.h"
#include "lump_sum_importer.h"
#include "form_importer.h"
#include "pit5_importers.h"
#include "person_importer.h"
#include "totals_importer.h"

#include <QHash>

namespace {

struct TEntry
{
    const QMetaObject *meta;
    ImporterClasses::TCreator create;
};

QHash<QString, TEntry> &table()
{
    static QHash<QString, TEntry> t;
    return t;
}

QList<const QMetaObject *> &order()
{
    static QList<const QMetaObject *> o;
    return o;
}

} // namespace

namespace ImporterClasses {

bool Register(const QMetaObject *meta, TCreator create)
{
    if (!meta || !create || !meta->inherits(&TBaseDataImporter::staticMetaObject))
        return false;
    const QString key = QString::fromLatin1(meta->className()).toUpper();
    const auto it = table().constFind(key);
    if (it != table().cend())
        return it->meta == meta;
    table().insert(key, {meta, std::move(create)});
    order().append(meta);
    return true;
}

void RegisterStandardImporters()
{
    Register<TLDGCompanyData>();
    Register<TLDGEmployee>();
    Register<TLDGCompanyOwner>();
    Register<TLDGEmployeeOwner>();
    Register<TLDGTotal>();
    Register<TLDGRyczalt>();
    Register<TLDGRyczaltSpolka>();
    Register<TFormImporter>();
    Register<TLDGPit5_10>();
    Register<TLDGpit5_11>();
    Register<TLDGpit5_12>();
    Register<TLDGpit5_13>();
    Register<TLDGpit5_15>();
    Register<TFormularzOKTAN2000>();
}

const QMetaObject *Find(const QString &name)
{
    const auto it = table().constFind(name.trimmed().toUpper());
    return it == table().cend() ? nullptr : it->meta;
}

TBaseDataImporter *Create(const QMetaObject *meta, QObject *owner)
{
    if (!meta)
        return nullptr;
    const auto it = table().constFind(QString::fromLatin1(meta->className()).toUpper());
    if (it == table().cend() || it->meta != meta)
        return nullptr;
    try {
        return it->create(owner);
    } catch (...) {
        return nullptr;
    }
}

QList<const QMetaObject *> All()
{
    return order();
}

} // namespace ImporterClasses

#pragma once
// The importer classes an import script may name, by class name without regard to case.
// The window side mirrors them into the form builder's class registry, so a layout may
// declare an importer as a non-visual component too.

#include <QList>
#include <QMetaObject>
#include <QString>

#include <functional>

class QObject;
class TBaseDataImporter;

namespace ImporterClasses {

using TCreator = std::function<TBaseDataImporter *(QObject *owner)>;

// False when the name is taken by another class or the class is no importer.
bool Register(const QMetaObject *meta, TCreator create);
template <class T>
bool Register()
{
    return Register(&T::staticMetaObject, [](QObject *owner) -> TBaseDataImporter * { return new T(owner); });
}
// The importers scripts may name, in the order of the importer table.
void RegisterStandardImporters();

// Trimmed, any case; none when unknown.
const QMetaObject *Find(const QString &name);
// None when the class is unknown or its constructor threw.
TBaseDataImporter *Create(const QMetaObject *meta, QObject *owner);
QList<const QMetaObject *> All();

} // namespace ImporterClasses

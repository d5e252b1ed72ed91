#pragma once
// The current user's registry: a store "registry.ini" in the configuration directory with
// one section per key path ("Software\Zelto\Varko\Config") and string values named as the
// old registry named them. Values are written quoted with "\" escapes, so blanks, line
// breaks and quotes survive; a hand-written unquoted value is read as it stands.
//
// Every write of the store replaces the whole file atomically (a temporary file beside it,
// renamed over it), and the file is read again just before, so values another instance of
// the program wrote meanwhile are kept: only the values this object set or deleted change.
// Several values written in a row belong in one TRegistry::Batch, so that they reach the
// file in one replace: all of them, or (when the write fails or the batch is left by an
// exception) none of them.

#include "ini_file.h"

#include <QList>
#include <QString>
#include <QStringList>

class TRegistry
{
public:
    // Collects the writes and deletions made through the registry while it lives and
    // stores them when the outermost batch ends. Batches nest; an inner one only marks
    // where its changes begin, so that leaving it by an exception drops them alone.
    class Batch
    {
    public:
        explicit Batch(TRegistry &registry);
        // Ends the batch unless commit() did: stores the changes, or drops them when an
        // exception is passing through.
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

        // Ends the batch now; for the outermost one, false when the store could not be
        // written (the changes are then dropped and the file is as it was).
        bool commit();

    private:
        TRegistry &m_registry;
        qsizetype m_firstChange;
        int m_exceptionsAtStart;
        bool m_ended = false;
    };

    // The store file; empty means ConfigDir() + "registry.ini".
    explicit TRegistry(const QString &storeFile = QString());

    static QString defaultStoreFile();

    // Opens a key path (a leading "\" is ignored). A read-only open fails when the key does
    // not exist or the store cannot be read; a writable open fails when the store cannot be
    // written.
    bool openKey(const QString &keyPath, bool canCreate);
    bool openKeyReadOnly(const QString &keyPath);
    void closeKey();
    bool keyExists(const QString &keyPath);

    QStringList valueNames() const;
    bool valueExists(const QString &name) const;
    bool readString(const QString &name, QString &value) const;
    QString readString(const QString &name) const;
    // Outside a batch, writes through to the store file at once; false when it could not be
    // written. Inside one, the change is seen by reads at once and stored with the batch.
    bool writeString(const QString &name, const QString &value);
    bool deleteValue(const QString &name);

    bool inBatch() const { return m_batchDepth > 0; }

private:
    // One change to the store, replayed on the file as read just before it is written.
    struct Change
    {
        enum Kind { CreateSection, Set, Delete };
        Kind kind;
        QString section;
        QString name;
        QString value;
    };
    static QString sectionName(const QString &keyPath);
    static void apply(TIniFile &ini, const Change &change);
    bool change(const Change &change);
    // Reads the store again, replays the pending changes and replaces the file once.
    bool store();
    // Drops the pending changes from index `from` on and rebuilds the view of the store.
    void discard(qsizetype from);

    QString m_storeFile;
    QString m_section;
    bool m_open = false;
    bool m_writable = false;
    TIniFile m_ini;
    int m_batchDepth = 0;
    QList<Change> m_pending;
};

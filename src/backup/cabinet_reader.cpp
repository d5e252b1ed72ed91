// The cabinet library's headers name a structure member "signals", which Qt defines away.
#pragma push_macro("signals")
#undef signals
#include <libgcab.h>
#pragma pop_macro("signals")

#include "cabinet_reader.h"

#include "backup/cabinet_errors.h"
#include "backup/cabinet_input_stream.h"

#include "common/shared_routines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <exception>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <class T>
struct TGObject
{
    T *p = nullptr;
    TGObject() = default;
    explicit TGObject(T *object) : p(object) {}
    ~TGObject()
    {
        if (p)
            g_object_unref(p);
    }
    TGObject(const TGObject &) = delete;
    TGObject &operator=(const TGObject &) = delete;
};

struct TGError
{
    GError *p = nullptr;
    ~TGError()
    {
        if (p)
            g_error_free(p);
    }
    QString text() const { return p ? QString::fromUtf8(p->message) : QString(); }
};

// A handle of the handler that is closed on every way out.
class TOpenCabinet
{
public:
    TOpenCabinet(TCabinetFileHandler *handler, int handle) : m_handler(handler), m_handle(handle) {}
    ~TOpenCabinet()
    {
        int ignored = 0;
        if (m_handle >= 0)
            m_handler->CloseFile(m_handle, ignored);
    }
    int handle() const { return m_handle; }

private:
    TCabinetFileHandler *m_handler;
    int m_handle;
};

// The header fields the library keeps to itself: cabinet size, set id, number and flags.
struct THeaderFields
{
    quint32 size = 0;
    int folders = 0;
    int files = 0;
    int flags = 0;
    int setID = 0;
    int number = 0;
};

bool readHeader(TCabinetFileHandler *handler, int handle, THeaderFields &fields)
{
    unsigned char h[36];
    int error = 0;
    handler->SeekFile(handle, 0, TCabinetFileHandler::soBeginning, error, nullptr);
    if (error != 0)
        return false;
    if (handler->ReadFile(handle, h, sizeof h, error, nullptr) != qint64(sizeof h) || error != 0)
        return false;
    handler->SeekFile(handle, 0, TCabinetFileHandler::soBeginning, error, nullptr);
    auto u16 = [&](int at) { return int(h[at]) | (int(h[at + 1]) << 8); };
    fields.size = quint32(h[8]) | (quint32(h[9]) << 8) | (quint32(h[10]) << 16) | (quint32(h[11]) << 24);
    fields.folders = u16(26);
    fields.files = u16(28);
    fields.flags = u16(30);
    fields.setID = u16(32);
    fields.number = u16(34);
    return error == 0;
}

// The name as this file system should see it below the destination, or "" when it would
// leave the destination (absolute, "..", empty).
QString safeRelativeName(const QString &name)
{
    QString text = name;
    text.replace(u'\\', u'/');
    if (text.startsWith(u'/') || (text.size() >= 2 && text.at(1) == u':'))
        return QString();
    QStringList parts;
    for (const QString &part : text.split(u'/')) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return QString();
        parts << part;
    }
    return parts.join(u'/');
}

// True when a directory on the way to the file is a symbolic link or no directory: an
// extraction must not be led out of the destination through one the destination holds.
bool pathLeadsAway(const QString &destination, const QString &relative)
{
    const QStringList parts = relative.split(u'/');
    QString path = destination;
    for (int i = 0; i + 1 < parts.size(); ++i) {
        path += parts.at(i);
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISDIR(st.st_mode))
            return true;
        path += u'/';
    }
    struct stat st {};
    const QString full = destination + relative;
    return ::lstat(QFile::encodeName(full).constData(), &st) == 0 && (S_ISLNK(st.st_mode) || S_ISDIR(st.st_mode));
}

void dosWords(GCabFile *file, quint16 &date, quint16 &time)
{
    date = 0;
    time = 0;
    GDateTime *moment = gcab_file_get_date_time(file);
    if (!moment)
        return;
    const int year = g_date_time_get_year(moment);
    if (year >= 1980 && year <= 2107) {
        date = quint16(((year - 1980) << 9) | (g_date_time_get_month(moment) << 5) | g_date_time_get_day_of_month(moment));
        time = quint16((g_date_time_get_hour(moment) << 11) | (g_date_time_get_minute(moment) << 5)
                       | (g_date_time_get_second(moment) / 2));
    }
    g_date_time_unref(moment);
}

QString fileName(GCabFile *file)
{
    const char *raw = gcab_file_get_name(file);
    if (!raw)
        return QString();
    const QByteArray bytes(raw);
    const QString utf = QString::fromUtf8(bytes);
    // Names that are no UTF-8 come from Windows programs in their own code page.
    if (utf.contains(QChar::ReplacementCharacter) && !(gcab_file_get_attributes(file) & TCabinetInterface::atNameIsUtf))
        return QString::fromLatin1(bytes);
    return utf;
}

} // namespace

struct TCabinetReader::Extraction
{
    TCabinetReader *reader = nullptr;
    GCancellable *cancellable = nullptr;
    int folderIndex = 0;
    bool aborted = false;
    std::exception_ptr error;
    // The file the library is writing now.
    bool pending = false;
    QString name;       // as the cabinet names it
    QString target;     // where it lands
    QString staging;    // for a copy into the event's handle: the file the library writes
    int handle = -1;
    quint16 date = 0;
    quint16 time = 0;
    int attributes = 0;
    int filesSeen = 0;
    QHash<void *, int> folderOf;
};

extern "C" {
static gboolean papyraCabinetFileCallback(GCabFile *file, gpointer data)
{
    auto *run = static_cast<TCabinetReader::Extraction *>(data);
    if (run->aborted || run->error)
        return FALSE;
    try {
        return run->reader->beginFile(*run, file) ? TRUE : FALSE;
    } catch (...) {
        run->error = std::current_exception();
        g_cancellable_cancel(run->cancellable);
        return FALSE;
    }
}
}

TCabinetReader::TCabinetReader(QObject *owner)
    : TCabinetInterface(owner)
{
}

TCabinetReader::~TCabinetReader() = default;

void TCabinetReader::Close()
{
    // Each call makes and drops its own library objects; nothing stays between calls.
}

bool TCabinetReader::DoCabinetInfo(const QString &CabinetName, const QString &CabinetDisk, const QString &CabinetPath,
                                   int SetId, int CabinetNumber)
{
    bool abort = false;
    if (OnCabinetInfo)
        OnCabinetInfo(this, CabinetName, CabinetDisk, CabinetPath, SetId, CabinetNumber, abort);
    return !abort;
}

bool TCabinetReader::DoPartialFile(const QString &FileName, const QString &FirstCabinetName,
                                   const QString &FirstCabinetDisk)
{
    bool abort = false;
    if (OnPartialFile)
        OnPartialFile(this, FileName, FirstCabinetName, FirstCabinetDisk, abort);
    return !abort;
}

int TCabinetReader::DoCopyFile(const QString &FileName, qint64 UncompressedSize, quint16 Date, quint16 Time,
                               int Attribs, int &DestFileHandle)
{
    if (!OnCopyFile)
        return caDefault;
    int action = caCopy;
    OnCopyFile(this, FileName, UncompressedSize, Date, Time, Attribs, action, DestFileHandle);
    return action;
}

bool TCabinetReader::DoCloseCopiedFile(const QString &FileName, int FileHandle, quint16 Date, quint16 Time,
                                       int Attribs, int FolderIndex, bool Execute)
{
    if (OnCloseCopiedFile) {
        bool abort = false;
        OnCloseCopiedFile(this, FileName, FileHandle, Date, Time, Attribs, FolderIndex, Execute, abort);
        return !abort;
    }
    const QString path = m_destinationPath + safeRelativeName(FileName);
    const QByteArray native = QFile::encodeName(path);
    if (m_fileSupport) {
        const QDateTime moment = CabinetDosTime::ToDateTime(Date, Time);
        if (moment.isValid()) {
            struct timespec times[2];
            times[0].tv_sec = moment.toSecsSinceEpoch();
            times[0].tv_nsec = 0;
            times[1] = times[0];
            if (::utimensat(AT_FDCWD, native.constData(), times, 0) != 0)
                throw EApiError(errno);
        }
    }
    int error = 0;
    if (FileHandle >= 0)
        handler()->CloseFile(FileHandle, error);
    if (m_fileSupport) {
        struct stat st {};
        if (::stat(native.constData(), &st) != 0)
            throw EApiError(errno);
        mode_t mode = st.st_mode & 07777;
        // Read-only in the archive: nobody may write the file; otherwise its owner may.
        mode = (Attribs & atReadOnly) ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
        if (Execute)
            mode |= S_IXUSR;
        if (::chmod(native.constData(), mode) != 0)
            throw EApiError(errno);
    }
    return true;
}

bool TCabinetReader::DoNextCabinet(const QString &NextCabinetName, const QString &NextCabinetDisk,
                                   QString &CabinetPath, int ErrorIndication)
{
    bool abort = true;
    if (OnNextCabinet)
        OnNextCabinet(this, NextCabinetName, NextCabinetDisk, CabinetPath, ErrorIndication, abort);
    return !abort;
}

bool TCabinetReader::IsCabinet(const QString &FileName, TFDICabinetInfo &Info)
{
    clearError();
    Info = TFDICabinetInfo();
    int error = 0;
    const int handle = handler()->OpenFile(FileName, TCabinetFileHandler::ofBinary, 0, error, nullptr);
    if (handle < 0)
        fail(ECabinetError::opOpenFailed, error, FileName);
    TOpenCabinet open(handler(), handle);
    THeaderFields fields;
    if (!readHeader(handler(), handle, fields))
        return false;
    TGObject<GInputStream> stream(NewCabinetInputStream(handler(), handle));
    TGObject<GCabCabinet> cabinet(gcab_cabinet_new());
    TGError loadError;
    if (!gcab_cabinet_load(cabinet.p, stream.p, nullptr, &loadError.p))
        return false;
    GPtrArray *folders = gcab_cabinet_get_folders(cabinet.p);
    int files = 0;
    for (guint i = 0; i < folders->len; ++i)
        files += int(gcab_folder_get_nfiles(GCAB_FOLDER(g_ptr_array_index(folders, i))));
    Info.cbCabinet = fields.size;
    Info.cFolders = int(folders->len);
    Info.cFiles = files;
    Info.setID = fields.setID;
    Info.iCabinet = fields.number;
    Info.fReserve = fields.flags & 0x0004;
    Info.hasprev = fields.flags & 0x0001;
    Info.hasnext = fields.flags & 0x0002;
    return true;
}

QList<TCabinetReader::TEntry> TCabinetReader::Contents(const QString &CabinetFileName)
{
    clearError();
    int error = 0;
    const int handle = handler()->OpenFile(CabinetFileName, TCabinetFileHandler::ofBinary, 0, error, nullptr);
    if (handle < 0)
        fail(ECabinetError::opOpenFailed, error, CabinetFileName);
    TOpenCabinet open(handler(), handle);
    TGObject<GInputStream> stream(NewCabinetInputStream(handler(), handle));
    TGObject<GCabCabinet> cabinet(gcab_cabinet_new());
    TGError gerror;
    if (!gcab_cabinet_load(cabinet.p, stream.p, nullptr, &gerror.p))
        fail(ECabinetError::opNotACabinet, 0, gerror.text());
    QList<TEntry> entries;
    GPtrArray *folders = gcab_cabinet_get_folders(cabinet.p);
    for (guint i = 0; i < folders->len; ++i) {
        GSList *files = gcab_folder_get_files(GCAB_FOLDER(g_ptr_array_index(folders, i)));
        for (GSList *f = files; f; f = f->next) {
            auto *file = GCAB_FILE(f->data);
            TEntry entry;
            entry.Name = fileName(file);
            entry.Size = qint64(gcab_file_get_size(file));
            dosWords(file, entry.Date, entry.Time);
            entry.Attribs = int(gcab_file_get_attributes(file));
            entry.Folder = int(i);
            entries << entry;
        }
        g_slist_free(files);
    }
    return entries;
}

bool TCabinetReader::beginFile(Extraction &run, void *object)
{
    auto *file = static_cast<GCabFile *>(object);
    finishFile(run);
    ++run.filesSeen;
    run.folderIndex = run.folderOf.value(object, 0);
    const QString name = fileName(file);
    const QString relative = safeRelativeName(name);
    if (relative.isEmpty() || pathLeadsAway(m_destinationPath, relative)) {
        m_refused << name;
        return false;
    }
    quint16 date = 0;
    quint16 time = 0;
    dosWords(file, date, time);
    const int attributes = int(gcab_file_get_attributes(file));
    int handle = -1;
    const int action = DoCopyFile(name, qint64(gcab_file_get_size(file)), date, time, attributes, handle);
    if (action == caAbort) {
        run.aborted = true;
        g_cancellable_cancel(run.cancellable);
        return false;
    }
    if (action == caSkip)
        return false;
    run.pending = true;
    run.name = name;
    run.target = m_destinationPath + relative;
    run.date = date;
    run.time = time;
    run.attributes = attributes;
    run.staging.clear();
    run.handle = handle;
    if (action == caCopy) {
        // The library writes files itself; what goes into the caller's handle passes
        // through a file of its own beside the destination first.
        QByteArray pattern = QFile::encodeName(m_destinationPath) + ".cabinet-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            throw EApiError(errno);
        ::close(fd);
        run.staging = QFile::decodeName(pattern);
        gcab_file_set_extract_name(file, pattern.constData() + QFile::encodeName(m_destinationPath).size());
    } else {
        // The default: the library writes the file itself (through a new file renamed
        // over an older one of the name, so a failed write leaves no mix of both).
        QDir().mkpath(QFileInfo(run.target).absolutePath());
        gcab_file_set_extract_name(file, QFile::encodeName(relative).constData());
    }
    return true;
}

void TCabinetReader::finishFile(Extraction &run)
{
    if (!run.pending)
        return;
    run.pending = false;
    if (!run.staging.isEmpty()) {
        // Copy the staged file into the caller's handle, then let the event finish it.
        QFile staged(run.staging);
        if (staged.open(QIODevice::ReadOnly)) {
            std::vector<char> buffer(1 << 20);
            for (;;) {
                const qint64 got = staged.read(buffer.data(), qint64(buffer.size()));
                if (got <= 0)
                    break;
                int error = 0;
                if (handler()->WriteFile(run.handle, buffer.data(), got, error, nullptr) != got || error != 0) {
                    staged.close();
                    QFile::remove(run.staging);
                    fail(ECabinetError::opWriteTarget, error != 0 ? error : EIO, run.name);
                }
            }
        }
        staged.close();
        QFile::remove(run.staging);
    }
    const bool execute = run.attributes & atExecute;
    if (!DoCloseCopiedFile(run.name, run.handle, run.date, run.time, run.attributes, run.folderIndex, execute)) {
        run.aborted = true;
        g_cancellable_cancel(run.cancellable);
    }
}

void TCabinetReader::Extract(const QString &CabinetFileName, const QString &DestinationPath, int Flags)
{
    clearError();
    m_refused.clear();
    m_destinationPath = IncludeTrailingBackslash(DestinationPath);
    struct stat st {};
    if (::stat(QFile::encodeName(m_destinationPath).constData(), &st) != 0)
        fail(ECabinetError::opBadTarget, errno, m_destinationPath);
    if (!S_ISDIR(st.st_mode))
        fail(ECabinetError::opBadTarget, ENOTDIR, m_destinationPath);

    int error = 0;
    const int handle = handler()->OpenFile(CabinetFileName, TCabinetFileHandler::ofBinary, 0, error, nullptr);
    if (handle < 0)
        fail(ECabinetError::opOpenFailed, error, CabinetFileName);
    TOpenCabinet open(handler(), handle);
    THeaderFields fields;
    if (!readHeader(handler(), handle, fields))
        fail(ECabinetError::opNotACabinet, 0, CabinetFileName);
    TGObject<GInputStream> stream(NewCabinetInputStream(handler(), handle));
    TGObject<GCabCabinet> cabinet(gcab_cabinet_new());
    TGError gerror;
    if (!gcab_cabinet_load(cabinet.p, stream.p, nullptr, &gerror.p))
        fail(ECabinetError::opNotACabinet, 0, gerror.text());

    const QFileInfo info(CabinetFileName);
    const QString path = CabinetFileName.left(CabinetFileName.size() - info.fileName().size());
    if (!DoCabinetInfo(info.fileName(), QString(), path, fields.setID, fields.number))
        fail(ECabinetError::opUserAbort, 0);

    TGObject<GCancellable> cancellable(g_cancellable_new());
    Extraction run;
    run.reader = this;
    run.cancellable = cancellable.p;
    TGObject<GFile> destination(g_file_new_for_path(QFile::encodeName(m_destinationPath).constData()));
    GPtrArray *folders = gcab_cabinet_get_folders(cabinet.p);
    for (guint i = 0; i < folders->len; ++i) {
        GSList *files = gcab_folder_get_files(GCAB_FOLDER(g_ptr_array_index(folders, i)));
        for (GSList *f = files; f; f = f->next)
            run.folderOf.insert(f->data, int(i));
        g_slist_free(files);
    }
    QString failure;
    const bool ok = gcab_cabinet_extract(cabinet.p, destination.p, papyraCabinetFileCallback, nullptr, &run,
                                         cancellable.p, &gerror.p);
    try {
        if (ok && !run.aborted && !run.error)
            finishFile(run);
    } catch (...) {
        run.error = std::current_exception();
    }
    if (run.pending && run.handle >= 0) {
        int ignored = 0;
        handler()->CloseFile(run.handle, ignored);
    }
    if (!run.staging.isEmpty())
        QFile::remove(run.staging);
    if (run.error)
        std::rethrow_exception(run.error);
    if (run.aborted)
        fail(ECabinetError::opUserAbort, 0);
    if (!ok) {
        failure = gerror.text();
        const bool io = gerror.p && gerror.p->domain == G_IO_ERROR;
        fail(io ? ECabinetError::opWriteTarget : ECabinetError::opCorruptCabinet, 0, failure);
    }
    (void)Flags;
}

/*
 * Builds one cabinet from the files handed to AddFile, keeping all state for the open cabinet in a
 * Context that Open creates and Close discards. Source bytes fill fixed-size blocks. Full blocks
 * gather in a batch, which up to four threads pack at once. The packed blocks are then appended,
 * each with its data header, to a temporary data file. Folder and file records meanwhile collect
 * in memory. FlushCabinet closes the open folder, builds the header from those records, checks the
 * total against the maximum size and copies the header and then the data file into the cabinet.
 * AddFile and FlushCabinet need Open to have run first.
 */
#include "cabinet_writer.h"

#include "backup/cabinet_errors.h"
#include "backup/cabinet_format.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// One folder as the header needs it: where its first data block starts in the temporary file, how
// many blocks it holds and its compression type. FlushCabinet turns each record into a folder
// entry in order.
struct TFolderRecord
{
    quint32 dataOffset = 0; // within the temporary data file
    // Counted in writePending as each block is written, and capped at 0xFFFF so it fits the
    // header's 16-bit count.
    quint32 blocks = 0;
    quint16 type = 0;
};

// A file entry waiting for the header, holding the name already encoded (Latin-1, or UTF-8 with
// atNameIsUtf set), the uncompressed size and where its bytes start in its folder.
struct TFileRecord
{
    QByteArray name;
    quint32 size = 0;
    // Bytes of folder input before this file: a file following a 100000-byte file in the same
    // folder gets 100000.
    quint32 folderOffset = 0;
    quint16 folder = 0;
    quint16 date = 0;
    quint16 time = 0;
    quint16 attributes = 0;
};

} // namespace

// A block of a folder on its way into the data file: its input, and what compressing it
// made of it.
struct TPendingBlock
{
    // Allocated at full block size so that emitBlock can swap it with Context::block, handing over
    // the filled buffer and taking back an empty one without copying.
    std::vector<unsigned char> plain = std::vector<unsigned char>(CabinetFormat::kBlockSize);
    int plainSize = 0;
    // MSZIP output behind two signature bytes, or a copy of the plain bytes for stored blocks;
    // reused from batch to batch and only ever grown.
    std::vector<unsigned char> packed;
    quint32 packedSize = 0;
    unsigned char header[CabinetFormat::kDataHeaderSize] = {};
    // Set on a worker thread and checked by writePending on the calling thread once the workers
    // have joined, so errors are raised only there.
    bool deflateFailed = false;
};

// One compressor per thread; MSZIP blocks share no history, so each is packed on its own.
struct TCompressor
{
    z_stream zip{};
    // True only once deflateInit2 has succeeded, so the destructor ends just the streams that were
    // initialised.
    bool ready = false;

    ~TCompressor()
    {
        if (ready)
            deflateEnd(&zip);
    }
};

// The state of one open cabinet from Open to Close; a null m_context is what marks the writer as
// closed.
struct TCabinetWriter::Context
{
    TCCAB params;
    QString tempName;
    int tempHandle = -1;
    // Bytes written to the data file so far; it becomes the next folder's dataOffset and feeds the
    // size checks.
    quint64 tempSize = 0;
    std::vector<TFolderRecord> folders;
    std::vector<TFileRecord> files;
    // Whether folders.back() still takes blocks.
    bool folderOpen = false;
    // Uncompressed bytes in the current folder; it gives the next file's folderOffset and is
    // compared with the folder threshold.
    quint64 folderInput = 0;
    // The block being filled; blockFill carries over from file to file, so one block may hold the
    // end of one file and the start of the next.
    std::vector<unsigned char> block = std::vector<unsigned char>(CabinetFormat::kBlockSize);
    int blockFill = 0;
    // Full blocks are gathered and packed by several threads at once, then written in order.
    std::vector<TPendingBlock> pending;
    // Slots of pending that hold blocks to write; the rest are spare buffers.
    size_t pendingCount = 0;
    // Created as batches need them, up to the thread count, and kept for the cabinet's lifetime.
    std::vector<std::unique_ptr<TCompressor>> compressors;
};

namespace {

// Blocks packed together: enough for every thread to have work, little enough to keep
// the progress moving.
constexpr size_t kBlocksPerBatch = 32;

// hardware_concurrency gives 0 when the core count is unknown, which becomes 1 thread; 8 cores
// give 4.
int compressorThreads()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return int(qBound(1u, cores, 4u));
}

// Runs on worker threads and touches only its own compressor and block, so the batch needs no
// locking. It leaves the bytes to write in packed and their data header in header.
void packBlock(TCompressor &compressor, TPendingBlock &block, int type)
{
    const unsigned char *payload = block.plain.data();
    quint32 payloadSize = quint32(block.plainSize);
    block.deflateFailed = false;
    if (type == TCabinetWriter::ctMSZIP) {
        z_stream &zip = compressor.zip;
        // Room for deflating a full block plus the two signature bytes and slack, so that one
        // deflate call with Z_FINISH can finish the stream.
        const uLong bound = deflateBound(&zip, CabinetFormat::kBlockSize) + 16;
        if (block.packed.size() < bound)
            block.packed.resize(bound);
        // Each MSZIP block's deflate data follows the signature bytes "CK".
        block.packed[0] = 'C';
        block.packed[1] = 'K';
        // A fresh stream for each block, so no block refers to an earlier one.
        deflateReset(&zip);
        zip.next_in = block.plain.data();
        zip.avail_in = uInt(block.plainSize);
        zip.next_out = block.packed.data() + 2;
        zip.avail_out = uInt(block.packed.size() - 2);
        // Anything but Z_STREAM_END means the output ran out or the stream failed; the block is
        // only flagged here.
        if (deflate(&zip, Z_FINISH) != Z_STREAM_END) {
            block.deflateFailed = true;
            return;
        }
        payload = block.packed.data();
        // The size counts the signature: 1200 bytes of deflate output give 1202.
        payloadSize = quint32(block.packed.size() - zip.avail_out);
    } else {
        block.packed.assign(block.plain.begin(), block.plain.begin() + block.plainSize);
    }
    block.packedSize = payloadSize;
    // A stored block over the size limit is caught by the writer; the header only needs
    // sizes that fit.
    CabinetFormat::putDataHeader(block.header, payload, quint16(qMin<quint32>(payloadSize, 0xFFFF)),
                                 quint16(block.plainSize));
}

} // namespace

TCabinetWriter::TCabinetWriter(QObject *owner)
    : TCabinetInterface(owner)
{
}

// Exceptions from Close are swallowed so that destruction never propagates one.
TCabinetWriter::~TCabinetWriter()
{
    try {
        Close();
    } catch (...) {
    }
}

int TCabinetWriter::FolderCount() const
{
    // Zero while the writer is not open.
    return m_context ? int(m_context->folders.size()) : 0;
}

// ---- events ----

int TCabinetWriter::DoFileStatus(quint32 CompressedSize, quint32 UncompressedSize)
{
    // Zero unless a handler changes it; -1 makes writePending stop with opUserAbort.
    int result = 0;
    if (OnFileStatus)
        OnFileStatus(this, CompressedSize, UncompressedSize, result);
    return result;
}

int TCabinetWriter::DoFolderStatus(quint32 SizeCopied, quint32 TotalSize)
{
    int result = 0;
    if (OnFolderStatus)
        OnFolderStatus(this, SizeCopied, TotalSize, result);
    return result;
}

quint32 TCabinetWriter::DoCabinetStatus(quint32 PreEstimatedSize, quint32 ActualSize)
{
    quint32 wanted = ActualSize;
    if (OnCabinetStatus)
        OnCabinetStatus(this, PreEstimatedSize, ActualSize, wanted);
    return wanted;
}

bool TCabinetWriter::DoGetNextCabinet(TCCAB &CabParameters, QString &NewCabFileName, quint32 PreviousCabEstimatedSize)
{
    // Without a handler, abort stays true, so the answer is false.
    bool abort = true;
    if (OnGetNextCabinet)
        OnGetNextCabinet(this, CabParameters, NewCabFileName, PreviousCabEstimatedSize, abort);
    return !abort;
}

bool TCabinetWriter::DoFilePlaced(TCCAB &CabParameters, const QString &FileName, qint64 FileLength, bool Continuation)
{
    bool abort = false;
    if (OnFilePlacedEvent)
        OnFilePlacedEvent(this, CabParameters, FileName, FileLength, Continuation, abort);
    return !abort;
}

bool TCabinetWriter::DoGetTempFile(QString &TempFileName)
{
    bool success = false;
    // A handler decides both the name and success; the default below is then skipped.
    if (OnGetTempFile) {
        OnGetTempFile(this, TempFileName, success);
        return success;
    }
    // The pattern is the temp directory, the first three characters of the program's file name (or
    // "cab") and six X's: a program named "backupd" gives "<temp>/bacXXXXXX".
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString prefix = program.isEmpty() ? QStringLiteral("cab") : program.left(3);
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + u'/' + prefix) + "XXXXXX";
    // mkstemp creates the file under a unique name; its descriptor is closed because Open opens it
    // again through the handler.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    ::close(fd);
    TempFileName = QFile::decodeName(pattern);
    return true;
}

int TCabinetWriter::DoGetOpenInfo(const QString &FileName, quint16 &Date, quint16 &Time, int &Attributes,
                                  int &ResultCode)
{
    // A handler replaces the default altogether and supplies the handle as well as the date, time
    // and attributes.
    if (OnGetOpenInfo) {
        int handle = -1;
        ResultCode = 0;
        OnGetOpenInfo(this, FileName, Date, Time, Attributes, handle, ResultCode);
        return handle;
    }
    Date = 0;
    Time = 0;
    Attributes = 0;
    // With file support off, date, time and attributes stay zero, but the file is still opened.
    if (m_fileSupport) {
        struct stat st {};
        if (::stat(QFile::encodeName(FileName).constData(), &st) != 0) {
            ResultCode = errno;
            return -1;
        }
        // Anything that is not a regular file is refused with EISDIR, devices and pipes included.
        if (!S_ISREG(st.st_mode)) {
            ResultCode = EISDIR;
            return -1;
        }
        // The read-only attribute stands for a file its owner may not write.
        Attributes = atArchive | ((st.st_mode & S_IWUSR) ? 0 : atReadOnly);
        // The file's modification time becomes the DOS date and time words of its entry.
        CabinetDosTime::FromDateTime(QDateTime::fromSecsSinceEpoch(st.st_mtime), Date, Time);
    }
    int error = 0;
    const int handle = handler()->OpenFile(FileName, TCabinetFileHandler::ofBinary, 0, error, nullptr);
    ResultCode = handle < 0 ? error : 0;
    return handle;
}

// ---- operations ----

void TCabinetWriter::Open(const QString &CabinetFileName, const QString &DiskName, int SetID, int FolderThreshold,
                          qint64 MaxCabinetSize)
{
    // A second Open first drops the earlier cabinet's context and temporary file.
    Close();
    clearError();
    auto context = std::make_unique<Context>();
    TCCAB &p = context->params;
    // Clamped into 32 bits: a negative size becomes 0, and anything above 0xFFFFFFFF becomes
    // 0xFFFFFFFF.
    p.cb = quint32(qBound<qint64>(0, MaxCabinetSize, 0xFFFFFFFFLL));
    // A negative threshold becomes 0, which AddFile takes as "never end a folder by size".
    p.cbFolderThresh = quint32(qMax(0, FolderThreshold));
    p.fFailOnIncompressible = m_failOnIncompressible ? 1 : 0;
    p.setID = quint16(SetID);
    p.szDisk = DiskName;
    const QFileInfo info(CabinetFileName);
    p.szCab = info.fileName();
    // The path is what precedes the file name, separator included: "/backup/db.cab" gives
    // "/backup/" and "db.cab".
    p.szCabPath = CabinetFileName.left(CabinetFileName.size() - p.szCab.size());

    if (!DoGetTempFile(context->tempName))
        fail(ECabinetError::opTempFile, 0);
    int error = 0;
    context->tempHandle = handler()->OpenFile(context->tempName,
                                              TCabinetFileHandler::ofCreate | TCabinetFileHandler::ofBinary, 0600,
                                              error, nullptr);
    if (context->tempHandle < 0)
        fail(ECabinetError::opTempFile, error, context->tempName);
    // The context is installed only after the temporary file is open.
    m_context = std::move(context);
}

// A short write with no error code is reported as EIO.
void TCabinetWriter::writeAll(int handle, const void *data, qint64 count, int operation)
{
    int error = 0;
    const qint64 written = handler()->WriteFile(handle, data, count, error, nullptr);
    if (written != count || error != 0)
        fail(operation, error != 0 ? error : EIO);
}

// Consecutive files of the same compression share a folder. A change of type ends the open folder,
// flushing its partial block, and opens a new folder that starts at the current end of the data
// file.
void TCabinetWriter::beginFolderIfNeeded(int type)
{
    Context &c = *m_context;
    if (c.folderOpen && c.folders.back().type == type)
        return;
    if (c.folderOpen)
        endFolder();
    // Folder indexes in file records are 16-bit.
    if (c.folders.size() >= 0xFFFF)
        fail(ECabinetError::opMciFail, 0, QStringLiteral("too many folders"));
    TFolderRecord folder;
    folder.dataOffset = quint32(c.tempSize);
    folder.type = quint16(type);
    c.folders.push_back(folder);
    c.folderOpen = true;
    c.folderInput = 0;
}

// Hands the filled block to the batch by swapping buffers; pending is sized to a full batch once.
void TCabinetWriter::emitBlock()
{
    Context &c = *m_context;
    if (c.pending.size() < kBlocksPerBatch)
        c.pending.resize(kBlocksPerBatch);
    TPendingBlock &block = c.pending[c.pendingCount++];
    std::swap(block.plain, c.block);
    block.plainSize = c.blockFill;
    c.blockFill = 0;
    // A full batch is packed and written at once, so at most kBlocksPerBatch blocks wait in
    // memory.
    if (c.pendingCount == kBlocksPerBatch)
        writePending();
}

// Blocks are only pending while a folder is open, so folders.back() is the folder they belong to.
void TCabinetWriter::writePending()
{
    Context &c = *m_context;
    if (c.pendingCount == 0)
        return;
    TFolderRecord &folder = c.folders.back();
    // No more threads than blocks: 3 pending blocks on 8 cores use 3 threads.
    const int threads = int(qMin<size_t>(size_t(compressorThreads()), c.pendingCount));
    while (int(c.compressors.size()) < threads) {
        auto compressor = std::make_unique<TCompressor>();
        // Negative window bits give raw deflate with no zlib header or checksum. The level is read
        // when each compressor is created.
        if (deflateInit2(&compressor->zip, m_compressionLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            fail(ECabinetError::opAllocFail, 0);
        compressor->ready = true;
        c.compressors.push_back(std::move(compressor));
    }
    const size_t count = c.pendingCount;
    const int type = folder.type;
    // Worker k packs blocks k, k+threads, and so on: with 10 blocks and 4 threads, worker 1 packs
    // 1, 5 and 9, each worker with its own compressor.
    auto work = [&c, count, threads, type](int worker) {
        for (size_t i = size_t(worker); i < count; i += size_t(threads))
            packBlock(*c.compressors[size_t(worker)], c.pending[i], type);
    };
    std::vector<std::thread> helpers;
    for (int worker = 1; worker < threads; ++worker)
        helpers.emplace_back(work, worker);
    // The calling thread serves as worker 0; every helper is joined before any result is read.
    work(0);
    for (std::thread &helper : helpers)
        helper.join();
    // Cleared before writing, so a failure below drops the rest of this batch instead of leaving
    // it to be written later.
    c.pendingCount = 0;

    // Written in index order, so the data file keeps the input's order whichever thread packed
    // each block.
    for (size_t i = 0; i < count; ++i) {
        const TPendingBlock &block = c.pending[i];
        if (block.deflateFailed)
            fail(ECabinetError::opMciFail, 0, QStringLiteral("deflate"));
        // A block may grow by at most this much; deflate's stored blocks keep well inside it.
        if (type == ctMSZIP && block.packedSize > CabinetFormat::kBlockSize + CabinetFormat::kMaxGrowth
            && m_failOnIncompressible)
            fail(ECabinetError::opBadCompression, type);
        // Block counts per folder are 16-bit.
        if (folder.blocks >= 0xFFFF)
            fail(ECabinetError::opMciFail, 0, QStringLiteral("folder too large"));
        writeAll(c.tempHandle, block.header, sizeof block.header, ECabinetError::opTempFile);
        writeAll(c.tempHandle, block.packed.data(), block.packedSize, ECabinetError::opTempFile);
        c.tempSize += sizeof block.header + block.packedSize;
        // kHeaderSize is kept free for the header that FlushCabinet puts in front.
        if (c.tempSize + CabinetFormat::kHeaderSize > c.params.cb) {
            // Spanning onto a further cabinet is not offered: with no next cabinet the
            // archive cannot grow past its maximum size.
            QString next;
            DoGetNextCabinet(c.params, next, quint32(qMin<quint64>(c.tempSize, 0xFFFFFFFFu)));
            fail(ECabinetError::opMciFail, 0, QStringLiteral("cabinet larger than its maximum size"));
        }
        ++folder.blocks;
        if (DoFileStatus(block.packedSize, quint32(block.plainSize)) == -1)
            fail(ECabinetError::opUserAbort, 0);
    }
}

// The partial block is written as the folder's last, shorter block, then the rest of the batch.
// The folder status reports its input size, capped at 32 bits, as both values.
void TCabinetWriter::endFolder()
{
    Context &c = *m_context;
    if (!c.folderOpen)
        return;
    if (c.blockFill > 0)
        emitBlock();
    writePending();
    c.folderOpen = false;
    const quint32 input = quint32(qMin<quint64>(c.folderInput, 0xFFFFFFFFu));
    if (DoFolderStatus(input, input) == -1)
        fail(ECabinetError::opUserAbort, 0);
}

void TCabinetWriter::AddFile(const QString &SourceFile, const QString &NameInCabinet, int Compression, bool Execute)
{
    if (!m_context)
        fail(ECabinetError::opNone, 0, QStringLiteral("writer not open"));
    clearError();
    // Only the low byte selects the type; higher bits are ignored here.
    const int type = Compression & 0xff;
    if (type != ctNone && type != ctMSZIP)
        fail(ECabinetError::opBadCompression, type);
    Context &c = *m_context;
    if (c.files.size() >= 0xFFFF)
        fail(ECabinetError::opMciFail, 0, QStringLiteral("too many files"));

    TFileRecord record;
    QString name = NameInCabinet;
    // Cabinet names use backslashes: "docs/a.txt" becomes "docs\a.txt".
    name.replace(u'/', u'\\');
    if (name.isEmpty())
        fail(ECabinetError::opOpenSource, EINVAL, SourceFile);
    int attributes = 0;
    int result = 0;
    const int source = DoGetOpenInfo(SourceFile, record.date, record.time, attributes, result);
    if (source < 0)
        fail(ECabinetError::opOpenSource, result, SourceFile);

    // Must come before folderOffset is taken, because a new folder resets folderInput to 0.
    beginFolderIfNeeded(type);
    record.folder = quint16(c.folders.size() - 1);
    record.folderOffset = quint32(c.folderInput);
    // The Latin-1 and UTF-8 bytes match only when every character is ASCII; "ą.txt" differs and is
    // stored as UTF-8 with atNameIsUtf.
    if (name.toLatin1() == name.toUtf8()) {
        record.name = name.toLatin1();
    } else {
        record.name = name.toUtf8();
        attributes |= atNameIsUtf;
    }
    if (Execute)
        attributes |= atExecute;
    record.attributes = quint16(attributes);

    quint64 size = 0;
    try {
        for (;;) {
            int error = 0;
            // Each read asks only for what the current block still lacks, so blocks fill exactly.
            const qint64 want = CabinetFormat::kBlockSize - c.blockFill;
            const qint64 got = handler()->ReadFile(source, c.block.data() + c.blockFill, want, error, nullptr);
            if (error != 0)
                fail(ECabinetError::opReadSource, error, SourceFile);
            c.blockFill += int(got);
            size += quint64(got);
            c.folderInput += quint64(got);
            // Both the file's size and the folder offsets are 32-bit in the format.
            if (size > 0xFFFFFFFFu || c.folderInput > 0xFFFFFFFFu)
                fail(ECabinetError::opMciFail, EFBIG, SourceFile);
            if (c.blockFill == CabinetFormat::kBlockSize)
                emitBlock();
            // A short read ends the file; a file that exactly fills its blocks ends with a read of
            // 0 bytes.
            if (got < want)
                break;
        }
    } catch (...) {
        int ignored = 0;
        handler()->CloseFile(source, ignored);
        throw;
    }
    int error = 0;
    handler()->CloseFile(source, error);
    // The file's full blocks are written before it counts as placed, so its status events
    // (and a stop they ask for) come while it is added.
    writePending();
    // The record joins the list only after the file's blocks are written and every status event
    // has passed.
    record.size = quint32(size);
    c.files.push_back(record);
    if (!DoFilePlaced(c.params, NameInCabinet, qint64(size), false))
        fail(ECabinetError::opUserAbort, 0);
    // Folders end only between files, so a folder can pass its threshold by most of its last file:
    // with a 1 MB threshold, two files of 600 KB share one 1.2 MB folder.
    if (c.params.cbFolderThresh > 0 && c.folderInput >= c.params.cbFolderThresh)
        endFolder();
}

void TCabinetWriter::FlushCabinet(bool GetNextCabinet)
{
    if (!m_context)
        fail(ECabinetError::opNone, 0, QStringLiteral("writer not open"));
    clearError();
    Context &c = *m_context;
    // Flushes the partial block and the batch, so tempSize is final before the header is built.
    endFolder();

    CabinetFormat::THead records;
    for (const TFolderRecord &f : c.folders)
        records.addFolder(f.dataOffset, quint16(f.blocks), f.type);
    for (const TFileRecord &f : c.files)
        records.addFile(f.size, f.folderOffset, f.folder, f.date, f.time, f.attributes, f.name);
    const QByteArray head = records.build(c.params, c.tempSize);
    const quint64 total = quint64(head.size()) + c.tempSize;
    // Unlike the check in writePending, this uses the header's real size.
    if (total > c.params.cb)
        fail(ECabinetError::opMciFail, 0, QStringLiteral("cabinet larger than its maximum size"));
    DoCabinetStatus(quint32(total), quint32(total));

    const QString cabinet = c.params.szCabPath + c.params.szCab;
    int error = 0;
    const int out = handler()->OpenFile(cabinet, TCabinetFileHandler::ofCreate | TCabinetFileHandler::ofBinary, 0,
                                        error, nullptr);
    if (out < 0)
        fail(ECabinetError::opCabinetFile, error, cabinet);
    // On any failure the partly written cabinet is closed and deleted.
    try {
        writeAll(out, head.constData(), head.size(), ECabinetError::opCabinetFile);
        handler()->SeekFile(c.tempHandle, 0, TCabinetFileHandler::soBeginning, error, nullptr);
        if (error != 0)
            fail(ECabinetError::opTempFile, error);
        // The data file is copied in 1 MiB pieces.
        std::vector<char> buffer(1 << 20);
        quint64 left = c.tempSize;
        while (left > 0) {
            const qint64 want = qint64(qMin<quint64>(left, buffer.size()));
            const qint64 got = handler()->ReadFile(c.tempHandle, buffer.data(), want, error, nullptr);
            // A short read of the data file is reported as EIO.
            if (error != 0 || got != want)
                fail(ECabinetError::opTempFile, error != 0 ? error : EIO);
            writeAll(out, buffer.data(), got, ECabinetError::opCabinetFile);
            left -= quint64(got);
        }
        handler()->CloseFile(out, error);
        if (error != 0)
            fail(ECabinetError::opCabinetFile, error, cabinet);
    } catch (...) {
        int ignored = 0;
        handler()->CloseFile(out, ignored);
        handler()->DeleteFile(cabinet, ignored);
        throw;
    }

    // The next cabinet starts empty, with its data file emptied.
    c.folders.clear();
    c.files.clear();
    c.tempSize = 0;
    // The cabinet number in the parameters moves on for the next cabinet.
    ++c.params.iCab;
    handler()->CloseFile(c.tempHandle, error);
    c.tempHandle = handler()->OpenFile(c.tempName, TCabinetFileHandler::ofCreate | TCabinetFileHandler::ofBinary,
                                       0600, error, nullptr);
    if (c.tempHandle < 0)
        fail(ECabinetError::opTempFile, error, c.tempName);
    (void)GetNextCabinet;
}

// Works with no file handler as well, removing the temporary file through QFile.
void TCabinetWriter::dropContext()
{
    if (!m_context)
        return;
    int error = 0;
    if (m_context->tempHandle >= 0 && FileHandler())
        FileHandler()->CloseFile(m_context->tempHandle, error);
    if (!m_context->tempName.isEmpty()) {
        if (FileHandler())
            FileHandler()->DeleteFile(m_context->tempName, error);
        else
            QFile::remove(m_context->tempName);
    }
    m_context.reset();
}

// Discards everything added since the last FlushCabinet.
void TCabinetWriter::Close()
{
    dropContext();
}

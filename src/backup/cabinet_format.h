#pragma once
// The records of a cabinet file as the writer lays them out: the header, one record per
// folder, one per file, then the data blocks of each folder with their checksums.

#include "backup/cabinet_interface.h"

#include <QByteArray>

#include <vector>

namespace CabinetFormat {

constexpr int kBlockSize = 32768;      // uncompressed bytes per data block
constexpr int kMaxGrowth = 6144;       // how much larger than its input a block may be
constexpr int kHeaderSize = 36;
constexpr int kFolderSize = 8;
constexpr int kFileSize = 16;          // without the name
constexpr int kDataHeaderSize = 8;

// The cabinet checksum of a data block (the XOR of little-endian 32-bit words).
quint32 checksum(const unsigned char *data, quint32 size, quint32 seed);
// The eight bytes before a data block: its checksum and both sizes.
void putDataHeader(unsigned char *header, const unsigned char *payload, quint16 packedSize, quint16 plainSize);

class THead
{
public:
    void addFolder(quint32 dataOffset, quint16 blocks, quint16 type);
    void addFile(quint32 size, quint32 folderOffset, quint16 folder, quint16 date, quint16 time, quint16 attributes,
                 const QByteArray &name);
    // Header, folder and file records; dataOffset of each folder is taken from the end
    // of these records, and dataSize bytes of blocks are to follow.
    QByteArray build(const TCCAB &params, quint64 dataSize) const;

private:
    struct Folder
    {
        quint32 dataOffset;
        quint16 blocks;
        quint16 type;
    };
    std::vector<Folder> m_folders;
    QByteArray m_files;
    int m_fileCount = 0;
};

} // namespace CabinetFormat

#include "cabinet_format.h"

namespace CabinetFormat {

namespace {

void put16(QByteArray &out, quint16 v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

void put32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xff));
}

} // namespace

quint32 checksum(const unsigned char *data, quint32 size, quint32 seed)
{
    quint32 sum = seed;
    quint32 words = size / 4;
    const unsigned char *p = data;
    while (words-- > 0) {
        sum ^= quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
        p += 4;
    }
    // The last one to three bytes count in reverse order, most significant first.
    quint32 tail = 0;
    switch (size % 4) {
    case 3:
        tail |= quint32(*p++) << 16;
        [[fallthrough]];
    case 2:
        tail |= quint32(*p++) << 8;
        [[fallthrough]];
    case 1:
        tail |= quint32(*p++);
        break;
    default:
        break;
    }
    return sum ^ tail;
}

void putDataHeader(unsigned char *header, const unsigned char *payload, quint16 packedSize, quint16 plainSize)
{
    header[4] = packedSize & 0xff;
    header[5] = packedSize >> 8;
    header[6] = plainSize & 0xff;
    header[7] = plainSize >> 8;
    const quint32 sum = checksum(header + 4, 4, checksum(payload, packedSize, 0));
    for (int i = 0; i < 4; ++i)
        header[i] = (sum >> (8 * i)) & 0xff;
}

void THead::addFolder(quint32 dataOffset, quint16 blocks, quint16 type)
{
    m_folders.push_back({dataOffset, blocks, type});
}

void THead::addFile(quint32 size, quint32 folderOffset, quint16 folder, quint16 date, quint16 time,
                    quint16 attributes, const QByteArray &name)
{
    put32(m_files, size);
    put32(m_files, folderOffset);
    put16(m_files, folder);
    put16(m_files, date);
    put16(m_files, time);
    put16(m_files, attributes);
    m_files.append(name);
    m_files.append('\0');
    ++m_fileCount;
}

QByteArray THead::build(const TCCAB &params, quint64 dataSize) const
{
    const quint32 filesAt = quint32(kHeaderSize + kFolderSize * m_folders.size());
    const quint32 dataAt = filesAt + quint32(m_files.size());
    QByteArray out;
    out.reserve(int(dataAt));
    out.append("MSCF", 4);
    put32(out, 0);
    put32(out, quint32(dataAt + dataSize));
    put32(out, 0);
    put32(out, filesAt);
    put32(out, 0);
    out.append(char(3)); // format version 1.3
    out.append(char(1));
    put16(out, quint16(m_folders.size()));
    put16(out, quint16(m_fileCount));
    put16(out, 0); // no reserve, no previous or next cabinet
    put16(out, params.setID);
    put16(out, quint16(params.iCab));
    for (const Folder &f : m_folders) {
        put32(out, dataAt + f.dataOffset);
        put16(out, f.blocks);
        put16(out, f.type);
    }
    out.append(m_files);
    return out;
}

} // namespace CabinetFormat

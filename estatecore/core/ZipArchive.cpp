/*
 * Finds a zip archive's entries through the directory at the file's end and streams their data.
 * Open locates the end record, walks the directory and fills m_entries; Entry then checks the
 * local header and returns a device over the compressed bytes. A read on that device reaches
 * readData, which holds it to the allowance and calls Produce, which copies or inflates bytes
 * fetched through ReadAt. The devices share the archive's m_file by reference, so the ZipArchive
 * must outlive them.
 */
#include "estatecore/core/ZipArchive.h"

#include <zlib.h>

#include <algorithm>

namespace {

constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kEntrySignature = 0x02014b50;
constexpr quint32 kLocalSignature = 0x04034b50;
constexpr qint64 kEndSize = 22;
constexpr qint64 kEntrySize = 46;
constexpr qint64 kLocalSize = 30;
constexpr qint64 kMaxComment = 0xFFFF;
constexpr int kStored = 0;
constexpr int kDeflated = 8;
constexpr quint16 kEncrypted = 1;
constexpr qint64 kChunk = 1 << 16;

quint16 U16(const QByteArray& bytes, qint64 at)
{
    // Little-endian: the bytes 50 4B give 0x4B50. Without the uchar casts a byte of 0x80 or more
    // could sign-extend over its neighbour.
    return static_cast<quint16>(static_cast<uchar>(bytes[at]) | static_cast<uchar>(bytes[at + 1]) << 8);
}

quint32 U32(const QByteArray& bytes, qint64 at)
{
    return U16(bytes, at) | static_cast<quint32>(U16(bytes, at + 2)) << 16;
}

QByteArray ReadAt(QFile& file, qint64 offset, qint64 size)
{
    // Seeks on each call because entries read in turn share one file position. The result may be
    // shorter than size, so callers go by its length.
    return file.seek(offset) ? file.read(size) : QByteArray();
}

// One entry's data, inflated (or copied when stored) as it is read.
class EntryDevice final : public ZipEntry {
public:
    EntryDevice(QFile& file, qint64 offset, qint64 size, bool deflated, qint64 allowance)
        : ZipEntry(allowance), m_file(file), m_offset(offset), m_remaining(size), m_deflated(deflated)
    {
        // Negative window bits select raw deflate: zip entries carry no zlib header.
        m_inflating = m_deflated && inflateInit2(&m_stream, -MAX_WBITS) == Z_OK;
        m_ready = !m_deflated || m_inflating;
        // Unbuffered keeps QIODevice from reading ahead, which would charge the allowance for
        // bytes not yet asked for.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // A stream ends even when its data turned out corrupt.
    ~EntryDevice() override
    {
        if (m_inflating)
            inflateEnd(&m_stream);
    }

protected:
    qint64 Produce(char* data, qint64 maxSize) override
    {
        const qint64 produced = m_deflated ? Inflate(data, maxSize) : Copy(data, maxSize);
        if (produced < 0)
            m_ready = false;
        return produced;
    }

private:
    // Compressed bytes of the entry not read from the file yet, up to size.
    QByteArray Next(qint64 size)
    {
        const QByteArray bytes = ReadAt(m_file, m_offset, std::min(size, m_remaining));
        m_offset += bytes.size();
        m_remaining -= bytes.size();
        return bytes;
    }

    qint64 Copy(char* data, qint64 maxSize)
    {
        const QByteArray bytes = Next(maxSize);
        std::copy(bytes.begin(), bytes.end(), data);
        return m_ready ? bytes.size() : -1;
    }

    // -1 when the data is corrupt or ends before the deflated stream does.
    qint64 Inflate(char* data, qint64 maxSize)
    {
        if (!m_ready)
            return -1;
        m_stream.next_out = reinterpret_cast<Bytef*>(data);
        m_stream.avail_out = static_cast<uInt>(std::min(maxSize, kChunk));
        while (!m_ended && m_stream.avail_out > 0) {
            if (m_stream.avail_in == 0) {
                // Held in a member because zlib keeps pointing into it when the output fills
                // before the input is used up.
                m_input = Next(kChunk);
                if (m_input.isEmpty())
                    return -1;
                m_stream.next_in = reinterpret_cast<Bytef*>(m_input.data());
                m_stream.avail_in = static_cast<uInt>(m_input.size());
            }
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END)
                return -1;
            // Once set, later calls skip the loop and return 0, the end of the data.
            m_ended = result == Z_STREAM_END;
        }
        return static_cast<qint64>(reinterpret_cast<char*>(m_stream.next_out) - data);
    }

    QFile& m_file;
    qint64 m_offset;
    qint64 m_remaining;
    bool m_deflated;
    z_stream m_stream{};
    QByteArray m_input;
    bool m_inflating = false;  // the stream was set up and is to be ended
    bool m_ready = false;
    bool m_ended = false;
};

}  // namespace

qint64 ZipEntry::readData(char* data, qint64 maxSize)
{
    // Stays failed even after a further Allow, since the probe below has consumed a byte.
    if (m_passed)
        return -1;
    const qint64 room = m_allowedEnd - m_given;
    if (room <= 0) {
        // One byte more tells whether the data goes on beyond the allowance.
        char beyond = 0;
        // With an allowance of 10, an entry of 10 bytes ends normally here, while one of 11 sets
        // m_passed.
        m_passed = Produce(&beyond, 1) > 0;
        return -1;
    }
    const qint64 produced = Produce(data, std::min(maxSize, room));
    if (produced <= 0)
        return -1;
    m_given += produced;
    return produced;
}

bool ZipArchive::Open(const QString& path)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = m_file.size();
    // A comment of up to 65535 bytes may follow the end record: in a 100000-byte file the search
    // covers offsets from 34443.
    const qint64 tailOffset = std::max<qint64>(0, size - kEndSize - kMaxComment);
    const QByteArray tail = ReadAt(m_file, tailOffset, size - tailOffset);
    qint64 end = tail.size() - kEndSize;
    while (end >= 0 && U32(tail, end) != kEndSignature)
        --end;
    if (end < 0)
        return false;
    const qint64 directorySize = U32(tail, end + 12);
    const qint64 directoryOffset = U32(tail, end + 16);
    // The directory must end at or before the end record, which also bounds the read below by the
    // file's size.
    if (directoryOffset + directorySize > tailOffset + end)
        return false;
    const QByteArray directory = ReadAt(m_file, directoryOffset, directorySize);
    for (qint64 at = 0, count = U16(tail, end + 10); count > 0; --count) {
        if (directory.size() < at + kEntrySize || U32(directory, at) != kEntrySignature)
            return false;
        const qint64 nameSize = U16(directory, at + 28);
        const qint64 next = at + kEntrySize + nameSize + U16(directory, at + 30) + U16(directory, at + 32);
        if (directory.size() < next)
            return false;
        // An encrypted entry gets method -1, so Entry refuses it while the others stay readable.
        const int method = (U16(directory, at + 8) & kEncrypted) ? -1 : U16(directory, at + 10);
        m_entries[directory.mid(at + kEntrySize, nameSize).toStdString()] = {method, U32(directory, at + 20),
                                                                             U32(directory, at + 42)};
        at = next;
    }
    return true;
}

std::unique_ptr<ZipEntry> ZipArchive::Entry(const std::string& name, qint64 allowance)
{
    const auto found = m_entries.find(name);
    if (found == m_entries.end() || (found->second.method != kStored && found->second.method != kDeflated))
        return nullptr;
    const Location& entry = found->second;
    const QByteArray header = ReadAt(m_file, entry.headerOffset, kLocalSize);
    if (header.size() < kLocalSize || U32(header, 0) != kLocalSignature)
        return nullptr;
    // The local header's own name and extra lengths count here; its extra field may differ in
    // length from the directory's.
    const qint64 dataOffset = entry.headerOffset + kLocalSize + U16(header, 26) + U16(header, 28);
    if (dataOffset + entry.compressedSize > m_file.size())
        return nullptr;
    return std::make_unique<EntryDevice>(m_file, dataOffset, entry.compressedSize, entry.method == kDeflated,
                                         allowance);
}

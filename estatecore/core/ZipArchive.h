#pragma once
// The entries of a zip archive as streams: an entry is inflated while it is
// read, never whole into memory, and only as far as its reader allows.

#include <QFile>
#include <QIODevice>
#include <QString>

#include <map>
#include <memory>
#include <string>

// One entry's data as a sequential device. Reading fails (an answer of -1
// before the entry's end) when the entry's data is cut or corrupt, or when
// it would go beyond its allowance.
class ZipEntry : public QIODevice {
public:
    bool isSequential() const override { return true; }

    // Lets the entry give the given number of bytes beyond those it has given
    // so far, and no more.
    void Allow(qint64 bytes) { m_allowedEnd = m_given + bytes; }
    // Whether reading stopped at the allowance rather than at the data's end
    // or a fault in it.
    bool PassedAllowance() const { return m_passed; }

protected:
    explicit ZipEntry(qint64 allowance) : m_allowedEnd(allowance) {}

    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

    // Up to maxSize bytes of the data; 0 at its end, -1 on a fault.
    virtual qint64 Produce(char* data, qint64 maxSize) = 0;

private:
    qint64 m_given = 0;
    qint64 m_allowedEnd;
    bool m_passed = false;
};

class ZipArchive {
public:
    // Reads the archive's directory; false when the file is no zip archive.
    bool Open(const QString& path);

    // The entry, allowed the given number of bytes to begin with; nullptr
    // when the archive has no such entry or stores it in a way this reader
    // does not take.
    std::unique_ptr<ZipEntry> Entry(const std::string& name, qint64 allowance);

private:
    struct Location {
        int method;
        qint64 compressedSize;
        qint64 headerOffset;
    };

    QFile m_file;
    std::map<std::string, Location> m_entries;
};

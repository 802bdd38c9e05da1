#pragma once
// The entries of a zip archive as streams: an entry is inflated while it is
// read, never whole into memory, and the entries read from one archive share
// one limit on the bytes they inflate to.

#include <QFile>
#include <QIODevice>
#include <QString>

#include <map>
#include <memory>
#include <string>

class ZipArchive {
public:
    explicit ZipArchive(qint64 inflateLimit) : m_left(inflateLimit) {}

    // Reads the archive's directory; false when the file is no zip archive.
    bool Open(const QString& path);

    // The entry's bytes as a sequential device, nullptr when the archive has
    // no such entry or stores it in a way this reader does not take. Reading
    // fails (an answer of -1 before the entry's end) when the entry's data
    // is cut or corrupt, or when the archive's limit is passed.
    std::unique_ptr<QIODevice> Entry(const std::string& name);

private:
    struct Location {
        int method;
        qint64 compressedSize;
        qint64 headerOffset;
    };

    QFile m_file;
    std::map<std::string, Location> m_entries;
    qint64 m_left;
};

#pragma once
// Replaces a file's content in one step: the bytes go to a new file in the
// same folder, which is flushed to the disk and then renamed over the old
// one. A failure or a crash at any point leaves the old file whole; the
// temporary files of writers that died part-way are removed by the next write.

#include <QByteArray>
#include <QString>

bool WriteFileAtomically(const QString& path, const QByteArray& bytes);

// The update lock of a file, held for the object's life: a program that reads
// a file, changes it and writes it back holds it throughout, so that no other
// program's update falls between its read and its write. The lock is taken on
// a file NAME.lock beside the file, removed again on release.
class FileUpdateLock {
public:
    explicit FileUpdateLock(const QString& path);
    ~FileUpdateLock();
    FileUpdateLock(const FileUpdateLock&) = delete;
    FileUpdateLock& operator=(const FileUpdateLock&) = delete;

    // False when the lock file could not be made (the folder is not writable).
    bool IsHeld() const { return m_fd >= 0; }

private:
    QByteArray m_lockPath;
    int m_fd = -1;
};

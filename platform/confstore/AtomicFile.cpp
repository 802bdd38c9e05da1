/*
 * Replaces files by way of a temporary neighbour and a rename, and serialises updates between
 * programs with a lock file. A write first clears leftovers of dead writers, then creates, fills
 * and flushes its temporary file, renames it over the target and flushes the folder. The write
 * takes no lock itself; a caller that reads, changes and writes back holds a FileUpdateLock around
 * all three steps.
 */
#include "platform/confstore/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A temporary file is named TARGET.tmpPID.SERIAL after the process writing it.
constexpr char kTemporaryMark[] = ".tmp";

// Signal 0 sends nothing and only tests for the process. A refusal for lack of permission still
// proves that it exists, so only ESRCH means gone. Zero and negative numbers address process
// groups and are ruled out first.
bool isRunning(qint64 pid)
{
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

// Removes the temporary files beside the target of writers that are gone.
void removeStaleTemporaries(const QString& path)
{
    const QFileInfo target(path);
    // The target's name is escaped because its dots would otherwise match any character. For
    // "config.txt.tmp1234.0" the captured group is 1234.
    const QRegularExpression name(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(target.fileName() + QLatin1String(kTemporaryMark)) +
        QStringLiteral("(\\d+)\\.\\d+")));
    QDir folder = target.absoluteDir();
    for (const QString& file : folder.entryList({target.fileName() + QLatin1String(kTemporaryMark) + QChar(u'*')},
                                                QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = name.match(file);
        // A live writer's file is left alone, as its write may still be under way.
        if (match.hasMatch() && !isRunning(match.captured(1).toLongLong()))
            folder.remove(file);
    }
}

// One write call may take only part of the bytes, so the loop goes on from where it stopped; a
// signal's interruption is retried.
bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
}

// A new file in the folder, made with the permissions of a new file (the
// umask applies); the old file's permissions win when there is one.
int createBeside(const QByteArray& target, QByteArray& name)
{
    // Atomic, so that threads of one process get different names.
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + kTemporaryMark + QByteArray::number(getpid()) + "." + QByteArray::number(serial++);
        const int fd = open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try with the next serial; other errors go
        // back to the caller as -1.
        if (fd >= 0 || errno != EEXIST) {
            struct stat old {};
            // The mask drops the file type bits, so 0100640 gives 0640. Unlike open, fchmod is not
            // subject to the umask.
            if (fd >= 0 && stat(target.constData(), &old) == 0)
                fchmod(fd, old.st_mode & 07777);
            return fd;
        }
    }
    return -1;
}

// The rename is a change to the folder, which needs a flush of its own to outlast a power cut.
void syncFolder(const QByteArray& folder)
{
    const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

bool WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    removeStaleTemporaries(path);
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary;
    const int fd = createBeside(target, temporary);
    if (fd < 0)
        return false;
    // The content must be on the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
    const bool written = writeAll(fd, bytes) && fsync(fd) == 0;
    // A statement of its own, so the descriptor is closed even when writing failed.
    const bool closed = close(fd) == 0;
    if (!written || !closed || rename(temporary.constData(), target.constData()) != 0) {
        unlink(temporary.constData());
        return false;
    }
    syncFolder(QFile::encodeName(QFileInfo(path).absolutePath()));
    return true;
}

FileUpdateLock::FileUpdateLock(const QString& path) : m_lockPath(QFile::encodeName(path) + ".lock")
{
    // The holder removes the lock file on release; whoever was waiting on the
    // removed file locks the one now under the name instead.
    for (;;) {
        m_fd = open(m_lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0)
            return;
        int locked;
        while ((locked = flock(m_fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        struct stat held {};
        struct stat named {};
        // Say B waits on inode 10 while its holder removes it, and C then creates inode 11 under
        // the name: B gets the lock on 10, sees 11 under the name and goes round again.
        if (locked == 0 && fstat(m_fd, &held) == 0 && stat(m_lockPath.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return;
        close(m_fd);
        m_fd = -1;
        // A failed flock gives up with no lock held; a changed file leads to another attempt.
        if (locked != 0)
            return;
    }
}

FileUpdateLock::~FileUpdateLock()
{
    if (m_fd < 0)
        return;
    // Removed while still locked. After closing, the name could already belong to the next holder,
    // whose lock file would vanish and let a third program in beside it.
    unlink(m_lockPath.constData());
    close(m_fd);
}

/*
 * Provides named mutexes that work between processes, each backed by an flock lock on a file whose
 * name is derived from the mutex name. The kernel drops the lock when its holder ends, even after
 * a crash, so a leftover file does not count as held. openHandles lists the live handles of this
 * process and is guarded by handlesLock.
 */
#include "platform/afx/NamedMutex.h"

#include "platform/afx/LastError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct NamedMutex {
    int fd = -1;  // holds the lock while open; -1 for a name another holds
    CString name;
};

std::mutex handlesLock;
std::set<NamedMutex*> openHandles;

// Per user: the session's runtime folder, else a private folder in /tmp.
QString lockFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString folder = runtime.isEmpty() ? QStringLiteral("/tmp/estate-mutex-%1").arg(getuid())
                                             : QFile::decodeName(runtime) + QStringLiteral("/estate-mutex");
    const QByteArray path = QFile::encodeName(folder);
    // The result is not needed, as the folder may exist already; the check below decides. lstat
    // does not follow links, so a link in its place is refused, as is another user's folder.
    mkdir(path.constData(), 0700);
    struct stat info {};
    if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return {};
    return folder;
}

QString lockFile(const QString& folder, const CString& name)
{
    // Hashing lets a name hold characters that a file name cannot, such as '/'.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(folder).filePath(QString::fromLatin1(digest.left(32)) + QStringLiteral(".lock"));
}

HANDLE keep(NamedMutex* mutex)
{
    std::lock_guard lock(handlesLock);
    openHandles.insert(mutex);
    return mutex;
}

// Takes the name's lock; -1 with errno EWOULDBLOCK when another handle holds it.
int takeLock(const CString& name)
{
    const QString folder = lockFolder();
    if (folder.isEmpty()) {
        errno = EACCES;
        return -1;
    }
    // Closed on exec: a program started from here must not inherit the lock.
    const int fd = open(QFile::encodeName(lockFile(folder, name)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    // The lock belongs to this one opening of the file, so a second handle in the same process is
    // refused too. LOCK_NB returns at once instead of waiting.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close() may change errno, which the callers read.
        const int reason = errno;
        close(fd);
        errno = reason;
        return -1;
    }
    return fd;
}

}  // namespace

HANDLE CreateMutex(void*, BOOL, const CString& name)
{
    auto* mutex = new NamedMutex;
    // A mutex without a name takes no lock and cannot collide with another.
    if (name.IsEmpty()) {
        SetLastError(ERROR_SUCCESS);
        return keep(mutex);
    }
    mutex->fd = takeLock(name);
    mutex->name = name;
    if (mutex->fd >= 0) {
        SetLastError(ERROR_SUCCESS);
        return keep(mutex);
    }
    // The caller still gets a handle, which it must close, and learns only from GetLastError()
    // that the name was taken.
    if (errno == EWOULDBLOCK) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return keep(mutex);
    }
    delete mutex;
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
}

BOOL CloseHandle(HANDLE handle)
{
    auto* mutex = static_cast<NamedMutex*>(handle);
    {
        std::lock_guard lock(handlesLock);
        // Only the pointer value is looked up, so an unknown or already closed handle is refused
        // without being read.
        if (openHandles.erase(mutex) == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    if (mutex->fd >= 0)
        close(mutex->fd);
    delete mutex;
    return TRUE;
}

BOOL IsMutexHeldElsewhere(const CString& name)
{
    {
        std::lock_guard lock(handlesLock);
        // takeLock() would also fail on a lock held by this process, so its own handles are
        // checked first.
        for (const NamedMutex* mutex : openHandles)
            if (mutex->fd >= 0 && mutex->name == name)
                return FALSE;
    }
    const int fd = takeLock(name);
    if (fd >= 0) {
        // Taking the lock was only a probe, so it is given back at once.
        close(fd);
        return FALSE;
    }
    // Failures other than a held lock count as not held.
    return errno == EWOULDBLOCK ? TRUE : FALSE;
}

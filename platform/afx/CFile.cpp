/*
 * Implements file access on POSIX descriptors and turns errno values into CFileException. Open
 * stores the descriptor and the path as given; the reading, writing and positioning methods work
 * on that descriptor, and fail() names that path. Open and GetStatus report a failed system call
 * on their path by returning FALSE, while the other operations throw. The static methods take
 * paths and need no open file.
 */
#include "platform/afx/CFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

std::string ToNativePath(const CString& path)
{
    CString native = path;
    native.Replace('\\', '/');
    return native.toStdString();
}

CFileException::CFileException(int cause, LONG osError, const CString& fileName)
    : std::runtime_error(fileName.toStdString() + ": " + std::strerror(osError)), m_cause(cause), m_lOsError(osError),
      m_strFileName(fileName)
{
}

// Several errno values share one cause, so the exact one is kept in m_lOsError. EEXIST counts as
// accessDenied, which is what Rename reports when the target exists.
int CFileException::CauseOfErrno(int error)
{
    switch (error) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case EINVAL:
    case ESPIPE: return badSeek;
    case EIO: return hardIO;
    case ENOSPC:
    case EDQUOT: return diskFull;
    default: return genericException;
    }
}

CFile::CFile(const CString& path, UINT openFlags)
{
    CFileException error;
    if (!Open(path, openFlags, &error))
        throw error;
}

CFile::~CFile()
{
    // Closes the descriptor directly because Close() can throw, and an exception leaving a
    // destructor ends the program.
    if (IsOpen())
        ::close(m_handle);
}

BOOL CFile::Open(const CString& path, UINT openFlags, CFileException* error)
{
    if (IsOpen())
        Close();
    int flags = O_CLOEXEC;
    // The low two bits hold the access mode; a value other than modeWrite or modeReadWrite opens
    // for reading only.
    switch (openFlags & 0x3) {
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY;
    }
    // modeCreate alone empties an existing file; together with modeNoTruncate it keeps the
    // content. Without modeCreate, modeNoTruncate has no effect.
    if (openFlags & modeCreate)
        flags |= (openFlags & modeNoTruncate) ? O_CREAT : O_CREAT | O_TRUNC;
    const std::string native = ToNativePath(path);
    int fd = ::open(native.c_str(), flags, 0666);
    struct stat info {};
    // The system lets a directory be opened for reading, so it is turned away here.
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        fd = -1;
        // Set after the close, which could overwrite errno; the code below builds the error from
        // it.
        errno = EISDIR;
    }
    if (fd < 0) {
        if (error)
            *error = CFileException(CFileException::CauseOfErrno(errno), errno, path);
        return FALSE;
    }
    m_handle = fd;
    m_path = path;
    return TRUE;
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    const int result = ::close(m_handle);
    // Cleared before the error is reported, so that the destructor does not close the same number
    // again after a throw.
    m_handle = hFileNull;
    if (result != 0)
        fail(errno);
}

void CFile::fail(int osError) const
{
    throw CFileException(CFileException::CauseOfErrno(osError), osError, m_path);
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (!IsOpen())
        fail(EBADF);
    size_t done = 0;
    // One read may deliver less than asked, so the loop goes on until the count is reached or the
    // file ends. With 30 bytes left and a count of 100 it returns 30; an interrupted call is
    // repeated.
    while (done < count) {
        const ssize_t n = ::read(m_handle, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(errno);
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<UINT>(done);
}

void CFile::Write(const void* buffer, UINT count)
{
    if (!IsOpen())
        fail(EBADF);
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_handle, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that accepts nothing would keep the loop running forever, so 0 is treated as a
        // full disk.
        if (n <= 0)
            fail(n < 0 ? errno : ENOSPC);
        done += static_cast<size_t>(n);
    }
}

LONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    // A value other than end or current counts from the beginning of the file.
    const int whence = from == end ? SEEK_END : (from == current ? SEEK_CUR : SEEK_SET);
    const off_t at = ::lseek(m_handle, static_cast<off_t>(offset), whence);
    if (at < 0)
        fail(errno);
    return at;
}

LONGLONG CFile::GetPosition() const
{
    const off_t at = ::lseek(m_handle, 0, SEEK_CUR);
    if (at < 0)
        fail(errno);
    return at;
}

LONGLONG CFile::GetLength() const
{
    struct stat info {};
    // Asks the descriptor for the size, so the file position does not move.
    if (::fstat(m_handle, &info) != 0)
        fail(errno);
    return info.st_size;
}

void CFile::SetLength(LONGLONG length)
{
    // Growing the file fills the new part with zero bytes; the file position stays where it was,
    // even past a new, shorter end.
    if (::ftruncate(m_handle, static_cast<off_t>(length)) != 0)
        fail(errno);
}

void CFile::Flush()
{
    // EINVAL is ignored because it means the descriptor is of a kind that cannot be synced. On a
    // closed file nothing happens.
    if (IsOpen() && ::fsync(m_handle) != 0 && errno != EINVAL)
        fail(errno);
}

CString CFile::GetFileName() const
{
    CString path = m_path;
    path.Replace('\\', '/');
    // For "data\a.txt" the last separator is at 4, so Mid(5) gives "a.txt". Without a separator
    // ReverseFind gives -1 and the whole path is returned.
    return path.Mid(path.ReverseFind('/') + 1);
}

void CFile::Rename(const CString& oldPath, const CString& newPath)
{
    // RENAME_NOREPLACE makes the system refuse an existing target in the same step, which a
    // separate check before the rename could not guarantee.
    if (::renameat2(AT_FDCWD, ToNativePath(oldPath).c_str(), AT_FDCWD, ToNativePath(newPath).c_str(),
                    RENAME_NOREPLACE) != 0)
        throw CFileException(CFileException::CauseOfErrno(errno), errno, oldPath);
}

void CFile::Remove(const CString& path)
{
    const std::string native = ToNativePath(path);
    struct stat info {};
    // stat follows links, so a link to a directory is refused too. A missing path falls through to
    // unlink, which supplies the error.
    if (::stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        throw CFileException(CFileException::accessDenied, EISDIR, path);
    if (::unlink(native.c_str()) != 0)
        throw CFileException(CFileException::CauseOfErrno(errno), errno, path);
}

BOOL CFile::GetStatus(const CString& path, CFileStatus& status)
{
    const std::string native = ToNativePath(path);
    struct stat info {};
    // On failure the caller's status is left untouched.
    if (::stat(native.c_str(), &info) != 0)
        return FALSE;
    status.m_ctime = CTime(info.st_ctime);
    status.m_mtime = CTime(info.st_mtime);
    status.m_atime = CTime(info.st_atime);
    status.m_size = info.st_size;
    status.m_attribute = S_ISDIR(info.st_mode) ? CFileStatus::directory : CFileStatus::normal;
    if (::access(native.c_str(), W_OK) != 0)
        status.m_attribute |= CFileStatus::readOnly;
    std::error_code ignored;
    // The error_code overload does not throw. Normalising works on the text alone: "." and ".."
    // are removed, but links are not resolved.
    status.m_szFullName = CString(std::filesystem::absolute(native, ignored).lexically_normal().string());
    return TRUE;
}

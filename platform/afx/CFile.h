#pragma once
// CFile: an unbuffered file over a descriptor, with the open-mode flag values
// stored in files and settings (modeCreate | modeWrite is 4097).
// Paths may be written with "\" as the folder separator.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <stdexcept>
#include <string>

// The path as the file system wants it: "\" becomes "/", in UTF-8.
std::string ToNativePath(const CString& path);

class CFileException : public std::runtime_error {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        badSeek = 9,
        hardIO = 10,
        diskFull = 13,
        endOfFile = 14,
    };

    CFileException(int cause = none, LONG osError = 0, const CString& fileName = CString());
    static int CauseOfErrno(int error);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

struct CFileStatus {
    enum Attribute : BYTE { normal = 0x00, readOnly = 0x01, directory = 0x10 };

    CTime m_ctime;
    CTime m_mtime;
    CTime m_atime;
    LONGLONG m_size = 0;
    BYTE m_attribute = normal;
    CString m_szFullName;
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    // Opens the file or throws CFileException.
    CFile(const CString& path, UINT openFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();

    // Share flags are accepted and not enforced; text and binary read the same bytes.
    virtual BOOL Open(const CString& path, UINT openFlags, CFileException* error = nullptr);
    virtual void Close();
    bool IsOpen() const { return m_handle != hFileNull; }

    // The number of bytes read, 0 at the end; throws CFileException on errors.
    virtual UINT Read(void* buffer, UINT count);
    // Writes all bytes or throws CFileException.
    virtual void Write(const void* buffer, UINT count);
    virtual LONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    LONGLONG SeekToEnd() { return Seek(0, end); }
    virtual LONGLONG GetPosition() const;
    LONGLONG GetLength() const;
    void SetLength(LONGLONG length);
    void Flush();

    CString GetFilePath() const { return m_path; }
    CString GetFileName() const;

    // Both throw CFileException; Rename never replaces an existing file.
    static void Rename(const CString& oldPath, const CString& newPath);
    static void Remove(const CString& path);
    // FALSE when nothing exists at path.
    static BOOL GetStatus(const CString& path, CFileStatus& status);

protected:
    [[noreturn]] void fail(int osError) const;
    int handle() const { return m_handle; }

private:
    int m_handle = hFileNull;
    CString m_path;
};

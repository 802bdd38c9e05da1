/*
 * Adds line reading to CFile by fetching chunks into a buffer and cutting lines from it. The
 * descriptor therefore stands ahead of what the caller has consumed, and the position, seek, read
 * and write overrides each make up for that difference.
 */
#include "platform/afx/CStdioFile.h"

#include "platform/afx/HandEditedText.h"

#include <algorithm>
#include <cstring>

CStdioFile::CStdioFile(const CString& path, UINT openFlags)
{
    CFileException error;
    if (!Open(path, openFlags, &error))
        throw error;
}

BOOL CStdioFile::Open(const CString& path, UINT openFlags, CFileException* error)
{
    // Bytes left from an earlier file must not show up as the first line of this one.
    m_readAhead.clear();
    return CFile::Open(path, openFlags, error);
}

void CStdioFile::Close()
{
    m_readAhead.clear();
    CFile::Close();
}

bool CStdioFile::fillReadAhead()
{
    char chunk[4096];
    // The qualified call goes to the descriptor; this class's own Read would drain the buffer
    // being filled.
    const UINT n = CFile::Read(chunk, sizeof chunk);
    m_readAhead.append(chunk, n);
    return n > 0;
}

BOOL CStdioFile::ReadString(CString& line)
{
    size_t lineEnd = 0;
    while ((lineEnd = m_readAhead.find('\n')) == std::string::npos && fillReadAhead()) {
    }
    if (lineEnd == std::string::npos && m_readAhead.empty())
        return FALSE;
    // Cutting at the line feed byte before decoding is sound because neither GBK nor UTF-8 uses
    // that byte inside a longer character. For "ab\r\ncd", lineEnd is 3, four bytes are erased and
    // "ab" remains after the "\r" is dropped.
    std::string bytes = m_readAhead.substr(0, lineEnd);
    m_readAhead.erase(0, lineEnd == std::string::npos ? lineEnd : lineEnd + 1);
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    switch (m_encoding) {
    case Encoding::Gbk: line = FromGbk(CStringA(std::move(bytes))); break;
    case Encoding::Utf8: line = CString(bytes); break;
    case Encoding::GbkOrUtf8: line = FromGbkOrUtf8(CStringA(std::move(bytes))); break;
    }
    return TRUE;
}

void CStdioFile::WriteString(const CString& text)
{
    if (m_encoding == Encoding::Utf8) {
        const QByteArray bytes = text.toUtf8();
        Write(bytes.constData(), static_cast<UINT>(bytes.size()));
    } else {
        const CStringA bytes = ToGbk(text);
        Write(bytes.GetString(), static_cast<UINT>(bytes.GetLength()));
    }
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    // Buffered bytes come first: with 4 buffered and 10 wanted, 4 are copied and CFile is asked
    // for 6.
    const size_t buffered = std::min<size_t>(count, m_readAhead.size());
    std::memcpy(buffer, m_readAhead.data(), buffered);
    m_readAhead.erase(0, buffered);
    return static_cast<UINT>(buffered) +
           CFile::Read(static_cast<char*>(buffer) + buffered, count - static_cast<UINT>(buffered));
}

void CStdioFile::Write(const void* buffer, UINT count)
{
    dropReadAhead();
    CFile::Write(buffer, count);
}

LONGLONG CStdioFile::Seek(LONGLONG offset, UINT from)
{
    // An offset from the current position must count from where the caller is, not from the end of
    // the chunk.
    dropReadAhead();
    return CFile::Seek(offset, from);
}

LONGLONG CStdioFile::GetPosition() const
{
    return CFile::GetPosition() - static_cast<LONGLONG>(m_readAhead.size());
}

void CStdioFile::dropReadAhead()
{
    if (m_readAhead.empty())
        return;
    // With 10 bytes fetched and 4 used, 6 are unused, so the descriptor steps back from 10 to 4.
    const auto unused = static_cast<LONGLONG>(m_readAhead.size());
    m_readAhead.clear();
    CFile::Seek(-unused, current);
}

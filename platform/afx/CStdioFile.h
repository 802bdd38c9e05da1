#pragma once
// CStdioFile: a CFile read and written as lines of text, GBK unless told otherwise.

#include "platform/afx/CFile.h"

#include <string>

class CStdioFile : public CFile {
public:
    // GbkOrUtf8: lines a person may have saved in either (FromGbkOrUtf8), written as GBK.
    enum class Encoding { Gbk, Utf8, GbkOrUtf8 };

    CStdioFile() = default;
    // Opens the file or throws CFileException.
    CStdioFile(const CString& path, UINT openFlags);

    void SetEncoding(Encoding encoding) { m_encoding = encoding; }

    // The next line without its "\n" or "\r\n"; FALSE at the end of the file.
    // A last line without a line end is still returned.
    BOOL ReadString(CString& line);
    // Writes the text as it is: no line end is added or translated.
    void WriteString(const CString& text);

    BOOL Open(const CString& path, UINT openFlags, CFileException* error = nullptr) override;
    void Close() override;
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    LONGLONG Seek(LONGLONG offset, UINT from) override;
    LONGLONG GetPosition() const override;

private:
    // Moves the file position back over bytes read ahead but not yet used.
    void dropReadAhead();
    bool fillReadAhead();

    std::string m_readAhead;
    Encoding m_encoding = Encoding::Gbk;
};

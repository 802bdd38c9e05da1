#pragma once
// Whole-file text helpers and enciphered copies of files, folders and texts.
// Text files are GBK; the enciphered request files are a format shared with
// the data porter and the head office's reader (see ARACrypt.h).

#include "basekit/ARACrypt.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/InstallPaths.h"

class CFileHelper {
public:
    CFileHelper() = default;
    CFileHelper(const CFileHelper&) = default;
    CFileHelper& operator=(const CFileHelper&) = default;
    virtual ~CFileHelper() = default;

    // The whole file as text; a missing file is created empty.
    static CString ReadString(const CString& path);
    // Writes the GBK bytes of text, replacing the file or appending to it.
    static BOOL WriteString(const CString& path, const CString& text, BOOL append);
    static BOOL WriteString(const CString& path, const CStringA& bytes, BOOL append);

    // Copies a file or a folder tree, enciphering every file with the key in
    // pieces of kPieceLength bytes, each piece with a fresh keystream.
    static void CopyAndConverter(CString source, CString target, UINT openMode);
    // Transforms content in place; pieceLength > 0 restarts the keystream every
    // pieceLength bytes, any other value transforms the whole text as one piece.
    static void ConverterKeyContent(CString key, CStringA& content, int pieceLength);
    static CString GetKey();

    // The request key set under kKeySettingName in a "key = value" file, or
    // kDefaultKey when the file or the key is missing.
    static CString ReadKeySetting(const CString& configPath);

    static constexpr int kPieceLength = 1000;
    static constexpr const char* kDefaultKey = "qepdolumvabyhictrefzowa";
    static constexpr const char* kKeySettingName = "RequestKey";
    static constexpr const char* kKeySettingFile = install::kConfigFile;

private:
    static void CopyFile(const CString& source, const CString& target, UINT openMode);

    static CString m_strKey;
    static ARACrypt m_araCrypt;
};

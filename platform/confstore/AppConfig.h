#pragma once
// The installation's configuration file held in memory: GBK text, one
// "key = value" per line. Keys are found without regard to letter case; when a
// key stands on several lines, the last one counts. A save keeps every other
// line as it was, in its place (empty lines too), changes values in place,
// puts new keys at the end, ends every line with CR LF, and replaces the file
// in one step, so that a failed or interrupted save leaves the old file whole.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

class CAppConfig {
public:
    static CAppConfig& GetAppConfig();

    // Loads the file, replacing what was loaded before. FALSE when it cannot be
    // read; the path is kept all the same, so that Save("") creates it.
    BOOL Open(const CString& path);
    // The key's value, or "" when the key is absent.
    CString GetValue(const CString& key) const;
    // FALSE, changing nothing, for an empty key, a key holding "=", a line
    // break in key or value, or text the GBK code page cannot hold.
    BOOL SetValue(const CString& key, const CString& value);
    // Removes every line of the key; FALSE when there was none.
    BOOL DeleteItem(const CString& key);
    // Writes to the path, or to the file last opened when the path is empty.
    BOOL Save(const CString& path);

private:
    struct Line {
        CStringA bytes;      // as read; written back unchanged unless edited
        bool isEntry = false;
        bool edited = false;
        CString key;
        CString value;
    };

    static Line parse(const CStringA& bytes);
    int findEntry(const CString& key) const;

    std::vector<Line> m_lines;
    CString m_path;
};

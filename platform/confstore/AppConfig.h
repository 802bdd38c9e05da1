#pragma once
// The installation's configuration file held in memory: GBK text, one
// "key = value" per line. A file that a person saved as UTF-8 or with plain
// line ends reads all the same (FromGbkOrUtf8), and is written back as GBK
// with CR LF. Keys are found without regard to letter case; when a
// key stands on several lines, the last one counts. A save keeps every other
// line as it was, in its place (empty lines too), changes values in place,
// puts new keys at the end, ends every line with CR LF, and replaces the file
// in one step, so that a failed or interrupted save leaves the old file whole.
// Several programs share the file: a save to the opened file applies the keys
// changed since the last save to the file as it is now, under the file's
// update lock, and then holds what the file holds.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <QString>

#include <optional>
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
    // Another path receives the whole content held.
    BOOL Save(const CString& path);

private:
    struct Line {
        CStringA bytes;  // as read; written back unchanged unless edited
        bool isEntry = false;
        bool edited = false;
        CString key;
        CString value;
    };

    // A key set to a value, or deleted (no value).
    struct Change {
        CString key;
        std::optional<CString> value;
    };

    static Line parse(const CStringA& bytes);
    static bool read(const QString& path, std::vector<Line>& lines);
    static int findEntry(const std::vector<Line>& lines, const CString& key);
    static void apply(std::vector<Line>& lines, const Change& change);
    static BOOL write(const QString& path, std::vector<Line>& lines);
    BOOL saveChanges();

    std::vector<Line> m_lines;
    std::vector<Change> m_changes;  // since the last save to the opened file
    CString m_path;
};

#pragma once

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <memory>

namespace rowgate {
class RowTable;
struct SqlValue;
struct SqlValueView;

// The value's text as SqlValue::toText gives it, made into a CString without
// a copy on the way.
CString ValueText(const SqlValue& value);
CString ValueText(const SqlValueView& value);
}  // namespace rowgate

// The rows of one query, read forward; columns by position from 0. A NULL
// reads as "", 0 or 0.0; so does a column past the last one.
class CAdoRecordSet {
public:
    CAdoRecordSet();
    ~CAdoRecordSet();

    BOOL IsEOF() const;
    void MoveNext();
    CString GetCollectStr(long column) const;
    int GetCollectInt(long column) const;
    double GetCollectDouble(long column) const;
    // Whether the value is NULL; TRUE past the last column.
    BOOL IsNull(long column) const;
    // Whether GetCollectStr gives the stored value whole: FALSE for a text
    // whose stored bytes are not UTF-8, each bad byte of which reads as U+FFFD.
    BOOL IsTextWhole(long column) const;
    // Valid before the first row is read.
    long GetRecordCount() const;
    long GetFieldCount() const;
    // The column's name as the query gives it; "" past the last column.
    CString GetFieldName(long column) const;
    // Empty when the query that filled the set succeeded.
    CString GetLastError() const;
    void Close();
    void CloseConnection();

private:
    friend class CAdoUtil;
    void Open(std::shared_ptr<const rowgate::RowTable> result);
    void Fail(const CString& error);

    std::shared_ptr<const rowgate::RowTable> m_result;
    size_t m_row = 0;
    CString m_lastError;
};

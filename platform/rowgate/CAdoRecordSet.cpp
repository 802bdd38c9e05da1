/*
 * Reads a finished query result forward, one row at a time. Open puts a table in place and starts
 * at row 0, while Fail drops the table and keeps the error. The getters fetch the value at m_row
 * through valueAt and turn a missing one into an empty text or zero, so callers loop on IsEOF and
 * MoveNext to tell a missing row from a NULL.
 */
#include "platform/rowgate/CAdoRecordSet.h"

#include "platform/rowgate/ResultSet.h"

#include <QByteArrayView>

namespace {

// A negative column is stopped before the cast, which would turn -1 into a huge index.
const rowgate::SqlValue* valueAt(const rowgate::RowTable* result, size_t row, long column)
{
    return result && column >= 0 ? result->at(row, static_cast<size_t>(column)) : nullptr;
}

}  // namespace

CString rowgate::ValueText(const SqlValueView& value)
{
    switch (value.type) {
    case SqlValue::Type::Null: return CString(std::string());
    case SqlValue::Type::Text:
        // An empty text is an empty string, never a null one.
        return CString(
            QString::fromUtf8(value.text.empty() ? "" : value.text.data(), static_cast<qsizetype>(value.text.size())));
    case SqlValue::Type::Integer:
    case SqlValue::Type::Real: break;
    }
    // Rebuilt without text only to reach numberText; the result is copied out before buffer goes
    // out of scope.
    const SqlValue number{value.type, value.integer, value.real, {}};
    char buffer[SqlValue::kNumberTextSize];
    const std::string_view text = number.numberText(buffer);
    return CString(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

CString rowgate::ValueText(const SqlValue& value)
{
    return ValueText(SqlValueView{value.type, value.integer, value.real, value.text});
}

CAdoRecordSet::CAdoRecordSet() = default;
CAdoRecordSet::~CAdoRecordSet() = default;

// No table counts as the end, so a loop over a closed or failed set does not start.
BOOL CAdoRecordSet::IsEOF() const
{
    return !m_result || m_row >= m_result->rowCount();
}

void CAdoRecordSet::MoveNext()
{
    if (!IsEOF())
        ++m_row;
}

CString CAdoRecordSet::GetCollectStr(long column) const
{
    const rowgate::SqlValue* value = valueAt(m_result.get(), m_row, column);
    if (!value)
        return CString();
    return rowgate::ValueText(*value);
}

int CAdoRecordSet::GetCollectInt(long column) const
{
    const rowgate::SqlValue* value = valueAt(m_result.get(), m_row, column);
    return value ? static_cast<int>(value->toInteger()) : 0;
}

double CAdoRecordSet::GetCollectDouble(long column) const
{
    const rowgate::SqlValue* value = valueAt(m_result.get(), m_row, column);
    return value ? value->toReal() : 0.0;
}

BOOL CAdoRecordSet::IsNull(long column) const
{
    const rowgate::SqlValue* value = valueAt(m_result.get(), m_row, column);
    return !value || value->type == rowgate::SqlValue::Type::Null;
}

BOOL CAdoRecordSet::IsTextWhole(long column) const
{
    const rowgate::SqlValue* value = valueAt(m_result.get(), m_row, column);
    return !value || value->type != rowgate::SqlValue::Type::Text ||
           QByteArrayView(value->text.data(), static_cast<qsizetype>(value->text.size())).isValidUtf8();
}

long CAdoRecordSet::GetRecordCount() const
{
    return m_result ? static_cast<long>(m_result->rowCount()) : 0;
}

// Taken from the table and not from a row, so it also holds for a result without rows.
long CAdoRecordSet::GetFieldCount() const
{
    return m_result ? static_cast<long>(m_result->columns().size()) : 0;
}

CString CAdoRecordSet::GetFieldName(long column) const
{
    if (column < 0 || column >= GetFieldCount())
        return CString();
    return CString(m_result->columns()[static_cast<size_t>(column)]);
}

CString CAdoRecordSet::GetLastError() const
{
    return m_lastError;
}

// Leaves m_lastError alone, so the error can still be read after closing.
void CAdoRecordSet::Close()
{
    m_result.reset();
    m_row = 0;
}

void CAdoRecordSet::CloseConnection()
{
    Close();
}

void CAdoRecordSet::Open(std::shared_ptr<const rowgate::RowTable> result)
{
    m_result = std::move(result);
    m_row = 0;
    m_lastError = CString();
}

// Drops the rows of an earlier query, so they cannot be read as the failed one's.
void CAdoRecordSet::Fail(const CString& error)
{
    Close();
    m_lastError = error;
}

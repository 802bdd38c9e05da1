#pragma once
// The writes of a register (the rows of one table listed beside a form that
// edits one of them), from values and without a window. A listed row is
// changed or deleted only while it is as the list read it: the statement
// finds it by its scope (its parent or its id) and by every column the form
// writes, each equal to the text the list read. When another desk changed,
// renumbered or deleted the row meanwhile, the statement changes no row, and
// the whole write is refused and kept nowhere.

#include "estatecore/core/Notice.h"
#include "platform/afx/CString.h"

#include <functional>
#include <vector>

// A row as the list read it: the condition that finds it among the table's
// rows ("PID = 'E1'", "ID = '...'", or "" for none) and the texts of the
// written columns as stored, a NULL read as "".
struct ListedRow {
    CString scope;
    std::vector<CString> stored;
};

// A listed row and how a refusal names it: 楼宇“3”.
struct NamedRow {
    ListedRow listed;
    CString name;
};

// The table a register writes and the columns its form writes, in the order
// of a listed row's stored texts.
struct RegisterTable {
    CString table;
    std::vector<CString> columns;
};

// "UPDATE <table> SET <column> = '<value>', ... WHERE <the row as listed>".
CString UpdateListedRow(const RegisterTable& table, const ListedRow& row, const std::vector<CString>& values);
// "INSERT INTO <table> (ID, PID, <column>, ...) VALUES ('<id>', '<pid>', '<value>', ...)".
CString InsertRegisterRow(const RegisterTable& table, const CString& id, const CString& pid,
                          const std::vector<CString>& values);
// "DELETE FROM <table> WHERE <the row as listed>".
CString DeleteListedRow(const RegisterTable& table, const ListedRow& row);
// The condition that holds for the row only while it is as listed.
CString ListedRowCondition(const RegisterTable& table, const ListedRow& row);

// A statement of a register's write. One that names a row must change a row:
// when it changes none, the row named was changed, renumbered or deleted
// since it was listed.
struct RegisterStatement {
    CString sql;
    CString rowName;  // "" for a statement that may change nothing
};

// What a write of the register is: its failure text as the form says it
// ("保存失败", "删除失败！") and its verb ("保存", "删除").
struct RegisterAction {
    CString failure;
    CString verb;
};

// The refusal of a write whose row was changed, renumbered or deleted since it
// was listed: the failure text, then "<row>已经被修改或删除，可能是其他操作员刚刚
// 处理过。" and "本次<verb>没有生效，请重新查询。".
Notice ChangedMeanwhile(const RegisterAction& action, const CString& rowName);

// In one transaction: the checks that decide the write, then the statements,
// gathered inside it. The check's refusal, ChangedMeanwhile for a named row
// that no statement found, the failure text with the database's reason when
// a statement failed (nothing kept in each case), or an empty notice.
Notice WriteRegisterRows(const std::function<Notice()>& check,
                         const std::function<std::vector<RegisterStatement>()>& statements,
                         const RegisterAction& action);

// A config row a form shows and writes: its name, its value as the form read
// it and as the form holds it, and how a refusal names it.
struct ConfigSetting {
    CString name;
    CString read;
    CString value;
    CString rowName;  // 系统参数“金额小数位数”
};

// The statements that write each setting the form changed, only over the
// value it read; one left as read is not written, and keeps what another
// desk may have set since.
std::vector<RegisterStatement> ChangedSettings(const std::vector<ConfigSetting>& settings);

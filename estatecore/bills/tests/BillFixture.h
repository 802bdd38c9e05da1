#pragma once
// Bills of room A01-3-1-0101 (张三) and A01-3-1-0102 (李四) on a fresh account
// set, written by operator admin: BillAccountSet for the tests without a
// window, BillFixture with the bill dialog driven under the windowing seam.

#include "estatecore/bills/CShowPrintDlg.h"
#include "estatecore/core/tests/DialogFixture.h"

#include <functional>
#include <string>
#include <vector>

// One collected charge row as the fee-record queries give it.
struct ChargeRow {
    const char* room;
    const char* name;
    const char* time;
    const char* description;
    const char* fee;
    const char* amount;
    const char* unit;
    const char* price;
    const char* quantity;
    const char* type;
    const char* id;
};

// One outstanding charge as the dunning query gives it.
struct DueRow {
    const char* room;
    const char* name;
    const char* fee;
    const char* amount;
    const char* dueDate;
    const char* price;
    const char* quantity;
    const char* unit;
    const char* type;
};

inline const char* kTimeA = "2024-05-06 09:30:00";
inline const char* kTimeB = "2024-05-07 14:00:00";

class BillAccountSet : public InstallationFixture {
protected:
    void SetUp() override
    {
        InstallationFixture::SetUp();
        LogInAdmin("系统管理员");
        Run("insert into chargeitem (id, name, chargetype) values ('I1', '物业管理费', '物业费');"
            "insert into waterchargeitem (id, chargename, type) values ('W1', '自来水', '水表')");
    }

    // The charge rows as a query of the named columns (the refund names for refunds).
    static CString ChargeQuery(const std::vector<ChargeRow>& rows, bool refund = false)
    {
        CString sql;
        for (const ChargeRow& r : rows) {
            CString row;
            row.Format("select '%s' as '房间号', '%s' as '名称', '%s' as '%s', '%s' as '%s', '%s' as '费用名称', "
                       "%s as '%s', 'admin' as '操作员', '%s' as '单位', '%s' as '单价', '%s' as '数量', "
                       "'%s' as '费用类型', '否' as isp, '%s' as id",
                       r.room, r.name, r.time, refund ? "退款时间" : "收费时间", r.description,
                       refund ? "备注" : "描述", r.fee, r.amount, refund ? "退款金额" : "收费金额", r.unit, r.price,
                       r.quantity, r.type, r.id);
            sql += (sql.IsEmpty() ? CString() : CString(" union all ")) + row;
        }
        return sql;
    }

    static CString DueQuery(const std::vector<DueRow>& rows)
    {
        CString sql;
        for (const DueRow& r : rows) {
            CString row;
            row.Format("select '%s' as '房间号', '%s' as '名称', '%s' as '费用名称', '%s' as '应收金额', "
                       "'%s' as '截止日期', '%s' as '单价', '%s' as '数量', '%s' as '单位', '%s' as '费用类型', "
                       "'' as '备注'",
                       r.room, r.name, r.fee, r.amount, r.dueDate, r.price, r.quantity, r.unit, r.type);
            sql += (sql.IsEmpty() ? CString() : CString(" union all ")) + row;
        }
        return sql;
    }

    // Five property-fee months and a car-space line of room 0101 collected at
    // one time, two water readings of room 0102 at another.
    static std::vector<ChargeRow> Collection()
    {
        return {
            {"A01-3-1-0101", "张三", kTimeA, "2024-01", "物业管理费", "100", "平方米", "1.25", "80", "物业费", "P1"},
            {"A01-3-1-0101", "张三", kTimeA, "2024-02", "物业管理费", "100", "平方米", "1.25", "80", "物业费", "P2"},
            {"A01-3-1-0101", "张三", kTimeA, "2024-03", "物业管理费", "100", "平方米", "1.25", "80", "物业费", "P3"},
            {"A01-3-1-0101", "张三", kTimeA, "2024-04", "物业管理费", "100", "平方米", "1.25", "80", "物业费", "P4"},
            {"A01-3-1-0101", "张三", kTimeA, "2024-05", "物业管理费", "100.5", "平方米", "1.25", "80", "物业费", "P5"},
            {"A01-3-1-0102", "李四", kTimeB, "10－20", "自来水", "30", "立方", "3", "10", "水费", "W7"},
            {"A01-3-1-0102", "李四", kTimeB, "20－25", "自来水", "15", "立方", "3", "5", "水费", "W8"},
        };
    }

    static void SetNumbering(const char* prefix, const char* next, const char* width, const char* step)
    {
        CString sql;
        sql.Format("update config set va = 'TRUE' where name = 'PBBILL';"
                   "update config set va = '%s' where name = 'PNUM';"
                   "update config set va = '%s' where name = 'PRINTNUM';"
                   "update config set va = '%s' where name = 'PBC';"
                   "update config set va = '%s' where name = 'PDC'",
                   prefix, next, width, step);
        Run(sql);
    }

    static std::vector<std::string> Column(const std::string& sql) { return Rows(sql); }
};

// Driving the bill dialog.
class BillDialogs : public DialogSeams {
protected:
    // The list's rows, cells joined by "|" (the row number left out).
    static std::vector<std::string> ListRows(CShowPrintDlg& dialog)
    {
        std::vector<std::string> rows;
        for (int row = 0; row < dialog.m_list.GetItemCount(); ++row) {
            std::string text = dialog.m_list.GetItemText(row, 0) == "小计" ? "小计" : "";
            for (int column = 1; column <= 9; ++column)
                text += "|" + dialog.m_list.GetItemText(row, column).toStdString();
            rows.push_back(text);
        }
        return rows;
    }

    // Runs the dialog on the query, the test driving it while it is open.
    void Drive(const CString& query, int mode, const std::function<void(CShowPrintDlg&)>& drive, int nonBusiness = 0)
    {
        CShowPrintDlg dialog;
        dialog.SetTitle("现金");
        dialog.SetPrintInfo(mode, query, nonBusiness);
        seam.AnswerModal([&](CDialog&) {
            drive(dialog);
            return IDCANCEL;
        });
        m_result = dialog.DoModal();
    }

    INT_PTR m_result = 0;
};

class BillFixture : public BillAccountSet, public BillDialogs {};

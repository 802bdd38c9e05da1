/*
 * Marks rows for another upload by setting isup to 0, and writes request files for the head
 * office. The flagging methods differ in table and accepted fields and share FlagByKey or
 * FlagBills. A request file goes through three steps: ReserveName claims a name in
 * request/pendingcharge, the content is written there, and Publish moves the finished file into
 * request/pending. The names come from the stamp and the counter of the one wsMng object, which
 * the static methods reach through GetWSMng.
 */
#include "estatecore/upload/CWSMng.h"

#include "basekit/CFileHelper.h"
#include "basekit/CStringHelper.h"
#include "basekit/CXMLHelper.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/upload/UploadConditions.h"
#include "platform/afx/CFile.h"
#include "platform/rowgate/RowGate.h"

#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMImplementationRegistry.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <regex>

namespace {

// One object for the process, so that all request names draw on the same counter.
CWSMng wsMng;

// The where clause of a flagging by key, or "" for every row.
CString KeyCondition(const CString& field, const CString& value, std::initializer_list<const char*> accepted)
{
    if (value.IsEmpty())
        return "";
    for (const char* name : accepted) {
        if (field != CString(name))
            continue;
        // The column is the accepted list's own literal, so the caller's field text never enters
        // the statement. For example, id with value 7 gives " where id = '7'", while num goes
        // through like.
        CString condition;
        if (field == CString("id") || field == CString("pid"))
            condition.Format(" where %s = '%s'", name, DoubleQuotes(value));
        else
            condition.Format(" where %s like '%s' escape '\\'", name, LikeWildcards(value));
        return condition;
    }
    return "";
}

BOOL FlagByKey(const char* table, const CString& field, const CString& value,
               std::initializer_list<const char*> accepted)
{
    CString sql;
    // The condition brings its own leading space, or is empty.
    sql.Format("update %s set isup = 0%s", table, KeyCondition(field, value, accepted));
    return CAdoUtil::ExecuteNonQuerySql(sql);
}

// " and <column> like 'pattern' escape '\'" when a pattern is given; the
// caller's wildcards stay wildcards.
CString PatternCondition(const char* column, const CString& pattern)
{
    CString condition;
    if (!pattern.IsEmpty())
        condition.Format(" and %s like '%s' escape '\\'", column, LikeWildcards(pattern));
    return condition;
}

// The head must already hold a where clause, because the pattern is appended with " and"; that is
// why UpDanJu and UpNBFee pass "where 1 = 1".
BOOL FlagBills(const CString& head, const char* dateColumn, const char* patternColumn, const CString& pattern,
               const CString& first, const CString& last)
{
    return CAdoUtil::ExecuteNonQuerySql(head + DateConditions(dateColumn, first, last) +
                                        PatternCondition(patternColumn, pattern));
}

const char* const kPendingCharge = "request/pendingcharge/";
const char* const kPending = "request/pending/";
constexpr int kMaxUploadedColumns = 50;

std::string Utf8(const CString& text)
{
    return text.toStdString();
}

void CreateFolders()
{
    std::error_code ignored;
    // The parent comes first, as create_directory makes one level only. A folder that already
    // exists is no error, and the paths are relative to the working directory.
    for (const char* folder : {"request", "request/pendingcharge", "request/pending"})
        std::filesystem::create_directory(folder, ignored);
}

// Creates path only when no file has that name.
bool CreateExclusively(const std::string& path)
{
    // O_EXCL makes the check and the creation one step, so two processes cannot both claim the
    // same name.
    const int file = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    if (file < 0)
        return false;
    ::close(file);
    return true;
}

// Table and column names go into the statements unquoted: plain names only.
bool IsPlainIdentifier(const CString& name)
{
    static const std::regex plain("[A-Za-z_][A-Za-z0-9_]*");
    // regex_match has to cover the whole text: "fee_2" passes, while "2fee", "a b" and an empty
    // name do not.
    return std::regex_match(Utf8(name), plain);
}

bool IsPlainList(const CString& columns)
{
    CStringArray names;
    SplitToArray(columns, names);
    if (names.GetSize() == 0)
        return false;
    // Names are trimmed for the check, so "id, num" is accepted; UpComm puts the list into its
    // statement as given.
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (!IsPlainIdentifier(CString(names[i]).Trim()))
            return false;
    return true;
}

CString ValuesList(const std::vector<CString>& row, int columnCount)
{
    CString values;
    for (int column = 0; column < columnCount; ++column) {
        if (column)
            values += ",";
        // Short rows are filled up with empty values so that the count fits the column list: cells
        // 7 and A with columnCount 3 give '7','A',''. Cells beyond columnCount are left out.
        values += "'" + DoubleQuotes(column < static_cast<int>(row.size()) ? row[column] : CString()) + "'";
    }
    return values;
}

}  // namespace

CWSMng* CWSMng::GetWSMng()
{
    return &wsMng;
}

BOOL CWSMng::UpArea(CString field, CString value)
{
    return FlagByKey("ESTATE", field, value, {"id", "num"});
}

BOOL CWSMng::UpBuildInfo(CString field, CString value, int)
{
    return FlagByKey("BUILDING", field, value, {"id", "num"});
}

// The field pid is accepted here because UpComm flags the children of a row by their parent's id;
// UpRoomInfo, UpParkPart and UpCarBarn take it for the same reason.
BOOL CWSMng::UpCellInfo(CString field, CString value, int)
{
    return FlagByKey("CELL", field, value, {"id", "pid", "num"});
}

BOOL CWSMng::UpRoomInfo(CString field, CString value)
{
    return FlagByKey("room", field, value, {"id", "pid", "num"});
}

BOOL CWSMng::UpPark(CString field, CString value, int)
{
    return FlagByKey("parks", field, value, {"id", "pid", "num"});
}

BOOL CWSMng::UpParkPart(CString field, CString value, int)
{
    return FlagByKey("park", field, value, {"id", "pid", "num"});
}

BOOL CWSMng::UpCarBarn(CString field, CString value, int)
{
    return FlagByKey("carbarn", field, value, {"id", "pid", "num"});
}

BOOL CWSMng::UpOwnerInfo(CString field, CString value, CString kind, int)
{
    // Any kind other than 个人, an empty one included, goes to companyinfo.
    return FlagByKey(kind == CString("个人") ? "OWNERINFO" : "companyinfo", field, value, {"id", "name"});
}

BOOL CWSMng::UpClientInfo(CString field, CString value)
{
    return FlagByKey("clientinfo", field, value, {"id", "name"});
}

BOOL CWSMng::UpDanJu(CString pattern, CString first, CString last, CString)
{
    return FlagBills("update feebill set isup = 0 where 1 = 1", "chargetime", "billnum", pattern, first, last);
}

BOOL CWSMng::UpZuoFeiBill(CString pattern, CString first, CString last)
{
    return FlagBills("update feebill set isup = 0 where state = '0'", "chargetime", "billnum", pattern, first, last);
}

BOOL CWSMng::UpNBFee(CString pattern, CString first, CString last)
{
    return FlagBills("update nbfee set isup = 0 where 1 = 1", "chargetime", "name", pattern, first, last);
}

BOOL CWSMng::UpNBBackFee(CString pattern, CString first, CString last)
{
    // The date belongs to refundment and the name to refundmentc, so the date conditions must
    // stand inside the subquery and the pattern outside it. FlagBills appends both at the end and
    // cannot be used here.
    return CAdoUtil::ExecuteNonQuerySql(
        "update refundmentc set isup = 0 where pid in (select refundment.id from refundment"
        " where refundment.isnb <> 0" +
        DateConditions("refundment.redate", first, last) + ")" + PatternCondition("refundmentc.name", pattern));
}

BOOL CWSMng::UpGlcInfo()
{
    return CAdoUtil::ExecuteNonQuerySql("update config set va = '0' where name = 'isup'");
}

BOOL CWSMng::UpCarInfo(CString)
{
    return TRUE;
}

void CWSMng::GetRoomInfo(CString& ownerId, CString& roomId, CString num)
{
    CString sql;
    sql.Format("select id, ownerid from room where num = '%s'", DoubleQuotes(num));
    CAdoRows rows;
    if (!CAdoUtil::ReadRows(sql, rows) || rows.empty())
        return;
    // The query selects id before ownerid, while the parameters take the owner first.
    roomId = rows[0][0];
    ownerId = rows[0][1];
}

CString CWSMng::GetTimes()
{
    // The stamp is kept once taken, so from then on m_count is what tells this process's names
    // apart.
    if (m_times.IsEmpty())
        m_times = CStringHelper::GetCurStamp();
    return m_times;
}

CString CWSMng::ReserveName(const CString& prefix, const CString& suffix, const CString& extension)
{
    for (;;) {
        CString base;
        // With stamp 20240301101500, count 0 and suffix "s" the base is "202403011015000s". It is
        // returned without the extension because SendData also builds its .XML name from it.
        base.Format("%s%s%d%s", prefix, GetTimes(), m_count, suffix);
        // Counted up even when the name turns out to be taken, so that the next pass tries
        // another.
        ++m_count;
        const std::string name = Utf8(base + extension);
        if (!CreateExclusively(kPendingCharge + name))
            continue;
        // A published file has left request/pendingcharge, so its name can be claimed there again;
        // request/pending has to be checked as well.
        if (!std::filesystem::exists(kPending + name))
            return base;
        std::error_code ignored;
        // Gives the claimed name back, or an empty file would remain.
        std::filesystem::remove(kPendingCharge + name, ignored);
    }
}

void CWSMng::Publish(CString base, const CString& prefix, const CString& suffix, const CString& extension)
{
    for (;;) {
        const std::string source = kPendingCharge + Utf8(base + extension);
        // link fails when the target exists, where rename would replace it. It also makes the
        // finished file appear under its new name in one step, so a reader of request/pending does
        // not meet a half-written one. Both folders must be on the same file system.
        if (::link(source.c_str(), (kPending + Utf8(base + extension)).c_str()) == 0) {
            ::unlink(source.c_str());
            return;
        }
        if (errno != EEXIST)
            return;
        // Someone took the name after it was reserved. The file is renamed over the empty one that
        // ReserveName has just created, and the loop tries again with the new base.
        base = ReserveName(prefix, suffix, extension);
        std::error_code ignored;
        std::filesystem::rename(source, kPendingCharge + Utf8(base + extension), ignored);
    }
}

int CWSMng::SendData(CString prefix, tagWsInfo info)
{
    using namespace xercesc;
    const CPopedomMng* session = CPopedomMng::GetPopedomMng();
    if (!session->GetIsUpdate())
        return 1;
    const CString url = session->GetURL();
    if (url.IsEmpty())
        return 0;
    if (info.itemCount <= 0)
        return 1;

    // Has to come before ReserveName, which creates its file in request/pendingcharge.
    CreateFolders();
    CWSMng& manager = *GetWSMng();
    const CString base = manager.ReserveName(prefix, "", ".req");
    const CString xmlPath = kPendingCharge + base + ".XML";

    // The Xerces library must be initialized before the first DOM call, including the string
    // conversion in the next statement.
    CXMLHelper::EnsureXmlLibrary();
    DOMImplementation* implementation =
        DOMImplementationRegistry::getDOMImplementation(CXMLHelper("Core").unicodeForm());
    if (!implementation) {
        std::cerr << "Requested implementation is not supported" << std::endl;
        // The reserved file is still empty and would otherwise stay behind.
        std::filesystem::remove(Utf8(kPendingCharge + base + ".req"));
        return 0;
    }
    DOMDocument* document = implementation->createDocument(nullptr, CXMLHelper("request").unicodeForm(), nullptr);
    DOMElement* root = document->getDocumentElement();
    root->setAttribute(CXMLHelper("url").unicodeForm(), CXMLHelper(url).unicodeForm());
    CreateXML(info, root, document);
    CXMLHelper::WriteXMLFile(xmlPath, document, "UTF-8");
    // The document belongs to the caller and frees its nodes with it, so this has to wait until
    // the file is written.
    document->release();

    // Overwrites the empty reserved file with the converted content; the XML is only an
    // intermediate step and is removed afterwards.
    CFileHelper::CopyAndConverter(xmlPath, kPendingCharge + base + ".req", CFile::modeCreate | CFile::modeWrite);
    std::error_code ignored;
    std::filesystem::remove(Utf8(xmlPath), ignored);
    manager.Publish(base, prefix, "", ".req");
    return 1;
}

void CWSMng::CreateXML(const tagWsInfo& info, xercesc::DOMElement* root, xercesc::DOMDocument* document)
{
    // The counts are capped to the array sizes, since a caller may fill tagWsInfo directly; items
    // beyond the fifth are dropped.
    const int commonCount = std::min(info.commonCount, tagWsInfo::kMaxFields);
    if (commonCount >= 1) {
        xercesc::DOMElement* common = document->createElement(CXMLHelper("commonInfo").unicodeForm());
        root->appendChild(common);
        for (int i = 0; i < commonCount; ++i)
            common->setAttribute(CXMLHelper(info.commonNames[i]).unicodeForm(),
                                 CXMLHelper(info.commonValues[i]).unicodeForm());
    }
    const int fieldCount = std::min(info.itemFieldCount, tagWsInfo::kMaxFields);
    for (int j = 0; j < std::min(info.itemCount, tagWsInfo::kMaxItems); ++j) {
        xercesc::DOMElement* item = document->createElement(CXMLHelper("item").unicodeForm());
        root->appendChild(item);
        // The stride is kMaxFields and not fieldCount: field 3 of item 2 is itemValues[203],
        // however few fields are in use.
        for (int k = 0; k < fieldCount; ++k)
            item->setAttribute(CXMLHelper(info.itemNames[k]).unicodeForm(),
                               CXMLHelper(info.itemValues[tagWsInfo::kMaxFields * j + k]).unicodeForm());
    }
}

int CWSMng::UpCommInfo(CString commonNames, const CStringArray& commonValues, CString itemNames,
                       const CStringArray& itemValues, CString prefix, int commonCount, int itemFieldCount)
{
    CStringArray commons;
    CStringArray items;
    SplitToArray(commonNames, commons);
    SplitToArray(itemNames, items);
    // An attribute needs a name: no more attributes than names given.
    commonCount = std::clamp<int>(commonCount, 0, std::min<int>(commons.GetSize(), tagWsInfo::kMaxFields));
    itemFieldCount = std::clamp<int>(itemFieldCount, 0, std::min<int>(items.GetSize(), tagWsInfo::kMaxFields));

    tagWsInfo info;
    for (int i = 0; i < commonCount; ++i) {
        info.commonNames[i] = commons[i];
        // Missing values become empty attributes. With three names, two values and a count of 5,
        // the count drops to 3 and the third attribute is empty.
        info.commonValues[i] = i < commonValues.GetSize() ? commonValues[i] : CString();
    }
    for (int k = 0; k < itemFieldCount; ++k) {
        info.itemNames[k] = items[k];
        info.itemValues[k] = k < itemValues.GetSize() ? itemValues[k] : CString();
    }
    info.commonCount = commonCount;
    info.itemFieldCount = itemFieldCount;
    // With a single item, value k sits at index k, which is where the loop above put it.
    info.itemCount = 1;
    return SendData(prefix, info);
}

void CWSMng::CreateUpLoadSql(CString sql)
{
    // UpComm passes an empty text when its query gave no rows, and then no file is made.
    if (sql.IsEmpty() || sql == CString(";") || !CPopedomMng::GetPopedomMng()->GetIsUpdate())
        return;
    CreateFolders();
    CWSMng& manager = *GetWSMng();
    const CString base = manager.ReserveName("", "s", ".sql");
    // The text becomes GBK bytes first, because the key conversion works in place on those bytes.
    CStringA content = ToGbk(sql);
    CFileHelper::ConverterKeyContent(CFileHelper::GetKey(), content, -1);
    CFileHelper::WriteString(kPendingCharge + base + ".sql", content, FALSE);
    // Prefix, suffix and extension must match those given to ReserveName, as Publish builds
    // another name from them on a clash.
    manager.Publish(base, "", "s", ".sql");
}

int CWSMng::UpComm(CString query, CString columns, int columnCount, CString table, int cascade, CString childKind)
{
    // Checked before anything is read or flagged, so a refused call has no effect.
    if (!IsPlainIdentifier(table) || !IsPlainList(columns))
        return 0;
    columnCount = std::clamp(columnCount, 0, kMaxUploadedColumns);
    CAdoRows rows;
    CAdoUtil::ReadRows(query, rows);
    CString statements;
    for (const std::vector<CString>& row : rows) {
        // The query must select the id first: this cell picks the row to delete and serves as pid
        // for the children.
        const CString id = row.empty() ? CString() : row[0];
        CString statement;
        // Deleting first lets the statements run again without leaving a second copy. Cells 7 and
        // A for table room and columns "id,num" give "delete from room where id = '7';insert into
        // room (id,num) values('7','A');".
        statement.Format("delete from %s where id = '%s';insert into %s (%s) values(%s);", table, DoubleQuotes(id),
                         table, columns, ValuesList(row, columnCount));
        statements += statement;
        if (!cascade)
            continue;
        // Only the children's isup is set here, and their own children are not followed. An
        // unknown childKind flags nothing.
        if (childKind == CString("cell"))
            UpCellInfo("pid", id);
        else if (childKind == CString("room"))
            UpRoomInfo("pid", id);
        else if (childKind == CString("parkpart"))
            UpParkPart("pid", id);
        else if (childKind == CString("carbarn"))
            UpCarBarn("pid", id);
    }
    // All rows go into one file, in the order the query returned them.
    CreateUpLoadSql(statements);
    return 1;
}

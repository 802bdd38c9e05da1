#include "estatecore/estate/CTreeMyView.h"

#include "estatecore/core/CListInfoDlg.h"
#include "estatecore/core/CPopedomMng.h"
#include "estatecore/core/DatabaseBackup.h"
#include "estatecore/core/DialogFunctions.h"
#include "estatecore/core/SaveQuestion.h"
#include "estatecore/estate/ChosenEstate.h"
#include "estatecore/estate/EstateNodeTypes.h"
#include "estatecore/estate/EstateRemoval.h"
#include "estatecore/estate/StructureEditors.h"
#include "platform/afx/win/Frame.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/rowgate/CAdoRecordSet.h"
#include "platform/rowgate/CAdoUtil.h"
#include "platform/rowgate/SqlText.h"

namespace {

const char* const kRootName = "所有管理区域";

CString KindWord(int type)
{
    return type == 4 ? "商务楼" : type == 8 ? "商铺" : "小区";
}

BOOL MayEdit()
{
    return CPopedomMng::GetPopedomMng()->HavePopedom("编辑图层", 1);
}

// The node type of a row under a node of the parent type, from the row's TYPE.
int ChildType(int parentType, const CString& kind)
{
    if (parentType == 3)
        return kind == "商务楼" ? 4 : kind == "商铺" ? 8 : 1;
    return kind == "停车场" ? 11 : parentType == 4 || parentType == 8 ? 5 : 2;
}

// Parent id, name and TYPE of an estate, a building or a park group.
CString NodeRowQuery(const CString& id)
{
    const CString quoted = DoubleQuotes(id);
    CString sql;
    sql.Format("SELECT PID, NAME, TYPE FROM ESTATE WHERE ID = '%s' UNION ALL SELECT PID, NAME, TYPE FROM BUILDING "
               "WHERE ID = '%s' UNION ALL SELECT PID, NAME, TYPE FROM PARKS WHERE ID = '%s'",
               quoted, quoted, quoted);
    return sql;
}

}  // namespace

CTreeMyView::CTreeMyView()
{
    ListenToStructure(this);
    m_menu.CreatePopupMenu();
    m_menu.AppendMenu(MF_STRING, 1144, "详细信息");
    m_menu.AppendMenu(MF_SEPARATOR);
    m_menu.AppendMenu(MF_STRING, 1145, "添加");
    m_menu.AppendMenu(MF_STRING, 1146, "修改");
    m_menu.AppendMenu(MF_STRING, 1147, "删除");
    m_menu.AppendMenu(MF_STRING, 1151, "添加停车场");
}

CTreeMyView::~CTreeMyView()
{
    StopListeningToStructure(this);
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        delete static_cast<tagTreeItem*>(m_records.GetNext(pos));
    m_records.RemoveAll();
    m_menu.DestroyMenu();
    SetChosenEstate("");
}

CWnd* CTreeMyView::GetParentGraph()
{
    return GetParent();
}

BOOL CTreeMyView::CreateMyViewCtrl(CWnd* parent)
{
    CRect rect;
    parent->GetClientRect(&rect);
    rect = CRect(rect.left + 10, rect.top + 10, rect.left + 190, rect.bottom - 10);
    const DWORD style = WS_CHILD | WS_BORDER | TVS_SHOWSELALWAYS | TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS;
    if (!Create(style, rect, parent, 0))
        return FALSE;
    FillData();
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CTreeMyView::Resize(UINT, int, int)
{
    CRect rect;
    GetParent()->GetClientRect(&rect);
    MoveWindow(&rect, TRUE);
}

BOOL CTreeMyView::AddListener(UINT, IMyViewCtrl* listener)
{
    m_listener = listener;
    return TRUE;
}

tagTreeItem* CTreeMyView::GetRecord(HTREEITEM item) const
{
    return item ? reinterpret_cast<tagTreeItem*>(GetItemData(item)) : nullptr;
}

void CTreeMyView::Notify(UINT code, const CString& id)
{
    if (!m_listener)
        return;
    CString copy = id;
    m_listener->SendMessageA(code, &copy);
}

HTREEITEM CTreeMyView::AddNode(int type, const CString& id, const CString& name, const CString& parentName,
                               HTREEITEM parent)
{
    auto* record = new tagTreeItem{type, id, name, parentName};
    m_records.AddTail(record);
    HTREEITEM node = InsertItem(name, parent, TVI_LAST);
    SetItemData(node, reinterpret_cast<DWORD_PTR>(record));
    return node;
}

void CTreeMyView::FillData()
{
    HTREEITEM root = AddNode(3, "0", kRootName, "", TVI_ROOT);
    FillTree(GetRecord(root), root);
    Expand(root, TVE_EXPAND);
    SelectItem(root);
    KeepNodesWhole();
    if (m_listener)
        Notify(3, "0");
}

void CTreeMyView::FillTree(tagTreeItem* record, HTREEITEM node)
{
    CString sql;
    if (record->type == 3) {
        sql = "SELECT ID, NAME, TYPE FROM ESTATE ORDER BY NUMBER";
    } else {
        const CString id = DoubleQuotes(record->id);
        sql.Format(
            "SELECT ID, NAME, TYPE FROM (SELECT ID, NAME, TYPE, 0 AS PART, ROWNUMBER FROM BUILDING WHERE PID = '%s' "
            "UNION ALL SELECT ID, NAME, TYPE, 1 AS PART, ROWNUMBER FROM PARKS WHERE PID = '%s') AS CHILDREN "
            "ORDER BY PART, ROWNUMBER",
            id, id);
    }
    CAdoRecordSet records;
    if (!CAdoUtil::ExecuteQuery(sql, records))
        return;
    for (; !records.IsEOF(); records.MoveNext()) {
        const int type = ChildType(record->type, records.GetCollectStr(2));
        HTREEITEM child = AddNode(type, records.GetCollectStr(0), records.GetCollectStr(1), record->name, node);
        FillTree(GetRecord(child), child);
    }
}

void CTreeMyView::StructureChanged(StructureChange change, const CString& id)
{
    switch (change) {
    case StructureChange::Added: RowAdded(id); break;
    case StructureChange::Changed: RowChanged(id); break;
    case StructureChange::Removed: RowRemoved(id); break;
    }
    KeepNodesWhole();
}

void CTreeMyView::RowAdded(const CString& id)
{
    Notify(1145, id);
    HTREEITEM root = GetRootItem();
    if (!root || FindItem(root, id))
        return;
    CAdoRecordSet row;
    if (!CAdoUtil::ExecuteQuery(NodeRowQuery(id), row) || row.IsEOF())
        return;
    HTREEITEM parent = FindItem(root, row.GetCollectStr(0));
    const tagTreeItem* above = GetRecord(parent);
    if (!above)
        return;
    AddNode(ChildType(above->type, row.GetCollectStr(2)), id, row.GetCollectStr(1), above->name, parent);
}

void CTreeMyView::RowChanged(const CString& id)
{
    HTREEITEM root = GetRootItem();
    if (HTREEITEM node = root ? FindItem(root, id) : nullptr) {
        CAdoRecordSet row;
        if (CAdoUtil::ExecuteQuery(NodeRowQuery(id), row) && !row.IsEOF()) {
            GetRecord(node)->name = row.GetCollectStr(1);
            SetItemText(node, row.GetCollectStr(1));
        }
    }
    Notify(1146, id);
}

void CTreeMyView::RowRemoved(const CString& id)
{
    HTREEITEM root = GetRootItem();
    if (HTREEITEM node = root ? FindItem(root, id) : nullptr; node && node != root) {
        tagTreeItem* record = GetRecord(node);
        if (POSITION pos = m_records.Find(record))
            m_records.RemoveAt(pos);
        DeleteItem(node);
        delete record;
    }
    Notify(1147, id);
}

BOOL CTreeMyView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_NOTIFY) {
        const UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
        if (code == TVN_SELCHANGED) {
            OnSelchanged();
            return TRUE;
        }
        if (code == NM_RCLICK) {
            OnRclick();
            return TRUE;
        }
    }
    return CTreeCtrl::OnChildNotify(message, wParam, lParam, result);
}

void CTreeMyView::OnSelchanged()
{
    HTREEITEM item = GetSelectedItem();
    tagTreeItem* record = GetRecord(item);
    const tagTreeItem* estate = record && !IsEstateType(record->type) ? GetRecord(GetParentItem(item)) : record;
    SetChosenEstate(estate && IsEstateType(estate->type) ? estate->id : CString());
    if (!record || !m_listener)
        return;
    if (CPopedomMng::GetPopedomMng()->GetEdit())
        m_listener->SendMessageA(1235, nullptr);
    Notify(record->type, record->id);
}

void CTreeMyView::OnRclick()
{
    HTREEITEM item = ItemUnderCursor(this);
    if (!item)
        return;
    SelectItem(item);
    const tagTreeItem* record = GetRecord(item);
    m_menu.DestroyMenu();
    m_menu.CreatePopupMenu();
    m_menu.AppendMenu(MF_STRING, 1144, "详细信息");
    m_menu.AppendMenu(MF_SEPARATOR);
    const bool root = record->parentName.IsEmpty();
    CString caption;
    if (root) {
        const std::pair<UINT, const char*> adds[] = {{22, "小区"}, {20, "商务楼"}, {21, "商铺"}};
        for (const auto& [id, word] : adds) {
            caption.Format("添加%s", word);
            m_menu.AppendMenu(MF_STRING, id, caption);
        }
        m_menu.AppendMenu(MF_STRING, 1146, "修改");
        m_menu.AppendMenu(MF_STRING, 1147, "删除");
    } else if (record->parentName == kRootName) {
        m_menu.AppendMenu(MF_STRING, 1145, record->type == 1 ? "添加楼宇" : "区域分项");
        m_menu.AppendMenu(MF_STRING, 1146, "修改区域");
        m_menu.AppendMenu(MF_STRING, 1147, "删除区域");
        m_menu.AppendMenu(MF_STRING, 1151, "停车场");
    } else if (record->type == 11) {
        m_menu.AppendMenu(MF_STRING, 1151, "添加停车场");
        m_menu.AppendMenu(MF_STRING, 1146, "修改停车场");
        m_menu.AppendMenu(MF_STRING, 1147, "删除停车场");
    } else {
        m_menu.AppendMenu(MF_STRING, 1145, record->type == 5 ? "添加层" : "添加单元");
        m_menu.AppendMenu(MF_STRING, 1146, "修改分项");
        m_menu.AppendMenu(MF_STRING, 1147, "删除分项");
    }
    const bool editing = MayEdit() && CPopedomMng::GetPopedomMng()->GetEdit();
    for (int index = 2; index < m_menu.GetMenuItemCount(); ++index) {
        const UINT id = m_menu.GetMenuItemID(index);
        const bool grayed = !editing || (root && (id == 1146 || id == 1147));
        m_menu.EnableMenuItem(id, grayed ? MF_GRAYED : MF_ENABLED);
    }
    CPoint cursor;
    GetCursorPos(&cursor);
    m_menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, this);
}

BOOL CTreeMyView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT command = LOWORD(wParam);
    switch (command) {
    case 1144: ShowListInfo(); return TRUE;
    case 22:
    case 20:
    case 21:
    case 1145:
    case 1146:
    case 1147:
    case 1151: break;
    default: return CTreeCtrl::OnCommand(wParam, lParam);
    }
    if (!MayEdit()) {
        MessageBox("对不起，您的权限不足，不能执行此操作。", "提示", MB_ICONINFORMATION);
        return FALSE;
    }
    tagTreeItem* record = GetRecord(GetSelectedItem());
    if (!record)
        return FALSE;
    if (command == 1146) {
        ModifyCell();
    } else if (command == 1147) {
        DelCell();
    } else {
        AddCell(record->id, command);
        return TRUE;
    }
    return CTreeCtrl::OnCommand(wParam, lParam);
}

void CTreeMyView::AddCell(const CString& id, UINT command)
{
    HTREEITEM selected = GetSelectedItem();
    const tagTreeItem* record = GetRecord(selected);
    EditorOutcome outcome;
    int newType = 0;  // 0: the new row gets no node
    if (record->type == 3 && (command == 22 || command == 20 || command == 21)) {
        newType = command == 22 ? 1 : command == 20 ? 4 : 8;
        outcome = RunEstateEditor(CString(), KindWord(newType));
    } else if (IsEstateType(record->type) && command == 1145) {
        newType = record->type == 1 ? 2 : 5;
        outcome = record->type == 1 ? RunBuildingEditor(id, CString()) : RunFloorsEditor(id, CString(), FALSE);
    } else if (IsEstateType(record->type) && command == 1151) {
        newType = 11;
        outcome = RunFloorsEditor(id, CString(), TRUE);
    } else if (record->type == 2 && command == 1145) {
        outcome = RunCellEditor(id, CString());
    } else if (record->type == 5 && command == 1145) {
        outcome = RunFloorEditor(id, CString(), FALSE);
    } else if (record->type == 11 && command == 1151) {
        outcome = RunFloorEditor(id, CString(), TRUE);
    }
    if (outcome.id.IsEmpty())
        return;
    TellStructureChanged(StructureChange::Added, {outcome.id});
    if (HTREEITEM node = newType ? FindItem(selected, outcome.id) : nullptr)
        SelectItem(node);
}

void CTreeMyView::ModifyCell()
{
    HTREEITEM selected = GetSelectedItem();
    tagTreeItem* record = GetRecord(selected);
    EditorOutcome outcome;
    if (IsEstateType(record->type)) {
        outcome = RunEstateEditor(record->id, KindWord(record->type));
        outcome.changed = !outcome.name.IsEmpty();
    } else if (record->type == 2) {
        outcome = RunBuildingEditor(CString(), record->id);
    } else if (record->type == 5 || record->type == 11) {
        outcome = RunFloorsEditor(CString(), record->id, record->type == 11);
    }
    // A saved rename shows in the node too, whatever else the editor changed.
    const bool renamed = !outcome.name.IsEmpty() && outcome.name != record->name;
    if (outcome.changed || renamed)
        TellStructureChanged(StructureChange::Changed, {record->id});
}

void CTreeMyView::DelCell()
{
    HTREEITEM selected = GetSelectedItem();
    tagTreeItem* record = GetRecord(selected);
    if (record->type == 3)
        return;
    if (MessageBox("此操作将删除所有相关信息，\n确实要删除么？", "警告！", MB_YESNO | MB_ICONWARNING) != IDYES)
        return;
    // Refused while a money row names a room or car space below; otherwise
    // everything below goes with the node, in one transaction, and the node
    // with the structure change the removal tells.
    const CString name = record->name;
    const Removal removal = IsEstateType(record->type) ? RemoveEstate(record->id)
                            : record->type == 11       ? RemoveParkGroup(record->id)
                                                       : RemoveBuilding(record->id);
    ReportRemoval(this, removal, name);
}

void CTreeMyView::ShowListInfo()
{
    const tagTreeItem* record = GetRecord(GetSelectedItem());
    if (!record)
        return;
    const CString id = DoubleQuotes(record->id);
    CString titles;
    CString query;
    CString title;
    if (record->parentName.IsEmpty()) {
        title = "所有管理区域信息";
        titles =
            "编号,名称,地理位置,楼栋数,总占地面积,总建筑面积,总使用面积,绿化率,开发商,承建商,开工日期,竣工日期,移交日期,"
            "总经理,电话,维修负责人,投诉受理人,保卫处负责人";
        query =
            "SELECT NUMBER, NAME, PLACE, BAMOUNT, OCCUPYAREA, BUILDAREA, USEAREA, VIRESCENCERATE, DEVELOPER, BUILDER, "
            "STARTDATE, ENDDATE, HANDOVERDATE, GENERALMANAGER, TELEPHONE, MPRINCIPAL, LDEPUTY, WPRINCIPAL FROM ESTATE "
            "ORDER BY NUMBER";
    } else if (record->parentName == kRootName) {
        title = record->name;
        titles = "编号,楼号,名称,类型,户型,位置,层数,单元数,房间总数,空房数量,备注";
        query.Format(
            "SELECT NUM, NUMBER, NAME, TYPE, ROOMTYPE, POSITION, FLOORAMOUNT, CELLAMOUNT, ROOMAMOUNT, NPRAMOUNT, "
            "REMARK FROM BUILDING WHERE PID = '%s'",
            id);
    } else if (record->type == 11) {
        title = record->parentName + "--" + record->name;
        titles = "编号,名称,车位数,备注";
        query.Format("SELECT NUM, NAME, CBAMOUNT, REMARK FROM PARK WHERE PID = '%s'", id);
    } else {
        title = record->parentName + "--" + record->name;
        titles = "编号,名称,类型,房间总数,空房总数,备注";
        query.Format("SELECT NUM, NAME, TYPE, ROOMAMOUNT, NPRAMOUNT, REMARK FROM CELL WHERE PID = '%s'", id);
    }
    CListInfoDlg dialog;
    dialog.SetParameter(titles, query, title);
    dialog.DoModal();
}

BOOL CTreeMyView::SendMessageA(UINT id, void* param)
{
    switch (id) {
    case 1901: ToggleBar(); return TRUE;
    case 2301: BackupDatabaseToFile(); return TRUE;
    case 2302: RestoreDatabaseFromFile(); return TRUE;
    case 57665: Exit(); return TRUE;
    case 1164:
        if (m_listener)
            m_listener->SendMessageA(1164, param);
        break;
    default: break;
    }
    if (!param)
        return FALSE;
    HTREEITEM root = GetRootItem();
    SelectItem(root ? FindItem(root, *static_cast<CString*>(param)) : nullptr);
    return FALSE;
}

HTREEITEM CTreeMyView::FindItem(HTREEITEM start, const CString& id)
{
    for (HTREEITEM item = start; item; item = GetNextSiblingItem(item)) {
        if (const tagTreeItem* record = GetRecord(item); record && record->id == id)
            return item;
        if (HTREEITEM child = GetChildItem(item)) {
            if (HTREEITEM found = FindItem(child, id))
                return found;
        }
    }
    return nullptr;
}

void CTreeMyView::Exit()
{
    if (m_exit)
        return;
    if (CPopedomMng::GetPopedomMng()->GetEdit() && CPopedomMng::GetPopedomMng()->GetChangeState() &&
        WantsToSave(this, {"是否保存所作图形的修改？", NoticeIcon::Question, "提示"}) && m_listener)
        m_listener->SendMessageA(61458, nullptr);
    if (MessageBox("是否备份数据库？", "提示", MB_YESNO | MB_ICONQUESTION) == IDYES)
        BackupDatabaseToFile();
    m_exit = 1;
}

void CTreeMyView::KeepNodesWhole()
{
    if (auto* bar = dynamic_cast<CSizingControlBar*>(GetParent()))
        bar->SetMinimumWidth(GetItemsWidth());
}

void CTreeMyView::ToggleBar()
{
    CWnd* main = AfxGetMainWnd();
    CMenu* menu = main ? main->GetMenu() : nullptr;
    auto* bar = dynamic_cast<CControlBar*>(GetParent());
    auto* frame = dynamic_cast<CFrameWnd*>(main);
    if (!menu || !bar || !frame)
        return;
    const bool shown = (menu->GetMenuState(1901, MF_BYCOMMAND) & MF_CHECKED) != 0;
    frame->ShowControlBar(bar, shown ? FALSE : TRUE, FALSE);
    menu->CheckMenuItem(1901, shown ? MF_UNCHECKED : MF_CHECKED);
    frame->RecalcLayout();
}

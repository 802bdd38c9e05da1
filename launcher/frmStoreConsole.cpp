/*
 * Shows servers and their databases in a tree and carries out the menu commands on them. A command
 * goes from the selected node to its server node and, through the number in that node's item data,
 * to an entry of m_servers, which owns the connection. ConnectTreeServer opens the login dialog
 * when the connection has no name yet, and callers test Name again to learn the outcome. Tree and
 * table must change together: BuildServerTree numbers the nodes and then replaces the table.
 */
#include "launcher/frmStoreConsole.h"

#include "launcher/DatabaseOperations.h"
#include "launcher/frmBackRestore.h"
#include "launcher/frmCreateDB.h"
#include "launcher/frmLogin.h"
#include "platform/afx/win/CommonDialogs.h"
#include "platform/afx/win/MessageBox.h"
#include "platform/afx/win/TrayIcon.h"

BEGIN_MESSAGE_MAP(frmStoreConsole, CDialog)
    ON_NOTIFY(NM_RCLICK, IDC_TV, OnRclickTV)
    ON_NOTIFY(NM_DBLCLK, IDC_TV, OnDblclkTV)
    ON_COMMAND(ID_Refu, OnRefu)
    ON_COMMAND(ID_ConnectDB, OnConnectDB)
    ON_COMMAND(ID_DisConnect, OnDisConnect)
    ON_COMMAND(ID_NewDB, OnNewDB)
    ON_COMMAND(ID_BackUp, OnBackUp)
    ON_COMMAND(ID_Restore, OnRestore)
    ON_COMMAND(ID_Refurbish, OnRefurbish)
    ON_COMMAND(ID_CBackUp, OnCBackUp)
    ON_COMMAND(ID_CRestore, OnCRestore)
    ON_COMMAND(ID_DeleteDB, OnDeleteDB)
    ON_COMMAND(ID_CExecScript, OnCExecScript)
END_MESSAGE_MAP()

namespace {

// Indexes into m_ImageList2; they hold only while CreateImages adds the icons in this order.
enum : int { kImageMain = 0, kImageMainSelected = 1 };

void ShowError(const std::exception& error)
{
    MessageBox(nullptr, CString(std::string(error.what())), "系统消息", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

// Fills the table with empty entries at once, so the numbers 1 to 56 can be looked up before a
// tree is built.
frmStoreConsole::frmStoreConsole() : CDialog(IDD_STORE_CONSOLE), m_servers(kServerEntries) {}

void frmStoreConsole::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TV, m_TV);
}

BOOL frmStoreConsole::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_TV to the control; CreateImages and
    // BuildServerTree need it attached.
    CDialog::OnInitDialog();
    CreateMenus();
    CreateImages();
    BuildServerTree();
    return TRUE;
}

void frmStoreConsole::CreateMenus()
{
    m_PopuMenu.CreatePopupMenu();
    m_PopuMenu.AppendMenu(MF_STRING, ID_Refu, "刷新");
    m_MDBMenu.CreatePopupMenu();
    m_MDBMenu.AppendMenu(MF_STRING, ID_ConnectDB, "连接数据库...");
    m_MDBMenu.AppendMenu(MF_STRING, ID_DisConnect, "断开连接");
    m_MDBMenu.AppendMenu(MF_STRING, ID_NewDB, "新建数据库");
    m_MDBMenu.AppendMenu(MF_STRING, ID_BackUp, "备份...");
    m_MDBMenu.AppendMenu(MF_STRING, ID_Restore, "还原...");
    m_MDBMenu.AppendMenu(MF_STRING, ID_Refurbish, "刷新");
    m_CDBMenu.CreatePopupMenu();
    m_CDBMenu.AppendMenu(MF_STRING, ID_CBackUp, "备份...");
    m_CDBMenu.AppendMenu(MF_STRING, ID_CRestore, "还原...");
    // OnRclickTV removes this item and puts it back at position 2, its place here counted from
    // zero (backup 0, restore 1, delete 2); reordering the menu means changing that number.
    m_CDBMenu.AppendMenu(MF_STRING, ID_DeleteDB, "删除...");
    m_CDBMenu.AppendMenu(MF_STRING, ID_CExecScript, "执行脚本");
}

void frmStoreConsole::CreateImages()
{
    m_ImageList2.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0);
    m_ImageList2.Add(AfxLoadIcon(IDI_CONSOLE_MAIN));
    m_ImageList2.Add(AfxLoadIcon(IDI_CONSOLE_MAINSELECTED));
    m_TV.SetImageList(&m_ImageList2, TVSIL_NORMAL);
}

// A server or database node: "main", and "mainselected" while it is selected.
HTREEITEM frmStoreConsole::InsertNode(const CString& text, HTREEITEM parent)
{
    return m_TV.InsertItem(text, kImageMain, kImageMainSelected, parent);
}

void frmStoreConsole::BuildServerTree()
{
    m_TV.DeleteAllItems();
    const HTREEITEM root = m_TV.InsertItem("Servers", kImageMainSelected, kImageMainSelected);
    // The new table is built beside m_servers, because TakeServer still looks up the old entries
    // there and moves connected ones across.
    std::vector<ServerEntry> table(kServerEntries);
    try {
        const HTREEITEM local = InsertNode("(local)", root);
        m_TV.SetItemData(local, 1);
        TakeServer(table[0], "(local)", local);
        const std::vector<CString> servers = dbadmin::ServerConnection::AvailableServers();
        // The position in the list is also the node's number, so skipped names leave gaps: with
        // "(local)" first and "A" second, A gets number 2 and table[1]. Servers beyond position 56
        // are not shown.
        for (size_t position = 1; position <= servers.size() && position <= kServerEntries; ++position) {
            const CString& name = servers[position - 1];
            if (name == "(local)" || name == ".")
                continue;
            const HTREEITEM node = InsertNode(name, root);
            m_TV.SetItemData(node, position);
            TakeServer(table[position - 1], name, node);
        }
    } catch (const std::exception&) {
        // The servers found so far stay in the tree.
    }
    // Runs after a failure too, so nodes already in the tree have their entries; the old table's
    // remaining connections are destroyed here.
    m_servers = std::move(table);
    m_TV.Expand(root, TVE_EXPAND);
}

ServerEntry* frmStoreConsole::FindServerEntry(const CString& name)
{
    for (ServerEntry& entry : m_servers) {
        // An entry whose connection was moved out has a null pointer and is passed over, so a name
        // met twice in one rebuild does not find it again.
        if (entry.connection && entry.name == name)
            return &entry;
    }
    return nullptr;
}

// A connected server keeps its connection, reconnected, with its databases
// listed again; any other starts unconnected.
void frmStoreConsole::TakeServer(ServerEntry& entry, const CString& name, HTREEITEM node)
{
    ServerEntry* old = FindServerEntry(name);
    // A non-empty Name is the sign used here that a login has taken place; the connected flag only
    // steers the menus.
    if (old && !old->connection->Name().IsEmpty()) {
        entry = std::move(*old);
        entry.connection->Disconnect();
        entry.connection->Connect(name, entry.connection->Login(), entry.connection->Password());
        ListDatabases(node, entry);
        return;
    }
    entry.name = name;
    entry.connected = false;
    entry.connection = std::make_unique<dbadmin::ServerConnection>();
}

void frmStoreConsole::ListDatabases(HTREEITEM node, ServerEntry& entry)
{
    if (!entry.connection || entry.connection->Name().IsEmpty())
        return;
    try {
        entry.connection->ClearRestoreLeftovers();
        // The item data of a database node is 1 for a system database and 0 otherwise; OnRclickTV
        // offers deletion only at 0.
        for (const dbadmin::DatabaseInfo& database : entry.connection->Databases())
            m_TV.SetItemData(InsertNode(database.name, node), database.systemObject ? 1 : 0);
        m_TV.Expand(node, TVE_EXPAND);
    } catch (const std::exception& error) {
        ShowError(error);
    }
}

void frmStoreConsole::RemoveDatabaseNodes(HTREEITEM node)
{
    while (HTREEITEM child = m_TV.GetChildItem(node))
        m_TV.DeleteItem(child);
}

HTREEITEM frmStoreConsole::SelectedServerNode() const
{
    const HTREEITEM node = m_TV.GetSelectedItem();
    const HTREEITEM parent = node ? m_TV.GetParentItem(node) : nullptr;
    if (!parent)
        return nullptr;
    // Only the root has no parent, and a server's parent is the root. A database node therefore
    // has a grandparent and yields its parent, while a server node yields itself.
    return m_TV.GetParentItem(parent) ? parent : node;
}

ServerEntry& frmStoreConsole::EntryOf(HTREEITEM serverNode)
{
    // Valid only for a server node: its item data counts from 1, so number 3 is m_servers[2]. A
    // database node holds its system flag there and must not be passed.
    return m_servers[m_TV.GetItemData(serverNode) - 1];
}

void frmStoreConsole::SetServerMenuState(bool connected)
{
    m_MDBMenu.EnableMenuItem(ID_ConnectDB, connected ? MF_GRAYED : MF_ENABLED);
    for (UINT id : {ID_DisConnect, ID_BackUp, ID_Restore, ID_Refurbish, ID_NewDB})
        m_MDBMenu.EnableMenuItem(id, connected ? MF_ENABLED : MF_GRAYED);
    for (UINT id : {ID_CBackUp, ID_CRestore, ID_DeleteDB, ID_CExecScript})
        m_CDBMenu.EnableMenuItem(id, connected ? MF_ENABLED : MF_GRAYED);
}

// The right button selects the node under the mouse, then shows the node's menu.
void frmStoreConsole::OnRclickTV(NMHDR*, LRESULT* result)
{
    *result = 0;
    CPoint point;
    GetCursorPos(&point);
    // Hit testing needs client coordinates while TrackPopupMenu needs screen ones, so the point is
    // kept in both forms.
    CPoint inTree = point;
    m_TV.ScreenToClient(&inTree);
    // A click on empty space keeps the old selection, and the menu then belongs to that node.
    if (const HTREEITEM hit = m_TV.HitTest(inTree))
        m_TV.SelectItem(hit);
    const HTREEITEM node = m_TV.GetSelectedItem();
    if (!node || m_TV.GetItemText(node).IsEmpty())
        return;
    const HTREEITEM serverNode = SelectedServerNode();
    CMenu* menu = &m_PopuMenu;
    if (serverNode) {
        menu = serverNode == node ? &m_MDBMenu : &m_CDBMenu;
        if (menu == &m_CDBMenu) {
            // A system database cannot be deleted from the console.
            m_CDBMenu.DeleteMenu(ID_DeleteDB, MF_BYCOMMAND);
            if (m_TV.GetItemData(node) == 0)
                m_CDBMenu.InsertMenu(2, MF_BYPOSITION | MF_STRING, ID_DeleteDB, "删除...");
        }
        // Set after the delete item may have been inserted again, since a new item starts enabled
        // and would miss the greying.
        SetServerMenuState(EntryOf(serverNode).connected);
    }
    menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void frmStoreConsole::OnDblclkTV(NMHDR*, LRESULT* result)
{
    *result = 0;
    ConnectTreeServer();
}

// Connects the selected server and does nothing for the root or a database node. A connection that
// already has a name is only reconnected; otherwise frmLogin asks for the login, and the name
// afterwards tells whether it worked.
bool frmStoreConsole::ConnectTreeServer()
{
    const HTREEITEM node = m_TV.GetSelectedItem();
    if (!node || node != SelectedServerNode())
        return false;
    ServerEntry& entry = EntryOf(node);
    if (!entry.connection)
        entry.connection = std::make_unique<dbadmin::ServerConnection>();
    if (!entry.connection->Name().IsEmpty()) {
        try {
            entry.connection->Reconnect();
        } catch (const std::exception&) {
            // A failed reconnect shows up at the next command on the server.
        }
        entry.connected = true;
        return true;
    }
    frmLogin login;
    login.strServer = m_TV.GetItemText(node);
    login.oSqlServer = entry.connection.get();
    login.DoModal();
    if (entry.connection->Name().IsEmpty())
        return false;
    ListDatabases(node, entry);
    entry.connected = true;
    return true;
}

// Returns the entry's connection, which the entry keeps owning. The login it may start goes to the
// selected node, not to number, so with a database node selected an unconnected server stays
// without a name; callers check Name before going on.
dbadmin::ServerConnection* frmStoreConsole::GetTreeServer(int number)
{
    ServerEntry& entry = m_servers[number - 1];
    if (!entry.connection)
        entry.connection = std::make_unique<dbadmin::ServerConnection>();
    if (entry.connection->Name().IsEmpty())
        ConnectTreeServer();
    return entry.connection.get();
}

void frmStoreConsole::OnRefu()
{
    BuildServerTree();
}

void frmStoreConsole::OnConnectDB()
{
    if (ConnectTreeServer())
        MessageBox("连接成功！", "成功", MB_OK | MB_ICONINFORMATION);
}

void frmStoreConsole::OnDisConnect()
{
    const HTREEITEM node = SelectedServerNode();
    if (!node)
        return;
    // The connection object stays in its entry for a later connect; only the database nodes go.
    ServerEntry& entry = EntryOf(node);
    if (entry.connection)
        entry.connection->Disconnect();
    entry.connected = false;
    RemoveDatabaseNodes(node);
}

void frmStoreConsole::OnRefurbish()
{
    const HTREEITEM node = SelectedServerNode();
    if (!node)
        return;
    ServerEntry& entry = EntryOf(node);
    // Removed first, as ListDatabases only adds nodes and would show each database twice.
    RemoveDatabaseNodes(node);
    if (!entry.connection)
        entry.connection = std::make_unique<dbadmin::ServerConnection>();
    try {
        const CString name = entry.connection->Name();
        entry.connection->Disconnect();
        entry.connection->Connect(name, entry.connection->Login(), entry.connection->Password());
    } catch (const std::exception& error) {
        ShowError(error);
        return;
    }
    ListDatabases(node, entry);
}

void frmStoreConsole::OnNewDB()
{
    const HTREEITEM node = SelectedServerNode();
    if (!node)
        return;
    dbadmin::ServerConnection* server = GetTreeServer(static_cast<int>(m_TV.GetItemData(node)));
    if (server->Name().IsEmpty())
        return;
    frmCreateDB dialog;
    dialog.oSqlServer = server;
    // The new node gets no item data, so it reads 0 like a user database and can be deleted from
    // the menu.
    if (dialog.DoModal() == IDOK)
        InsertNode(dialog.strDBName, node);
}

void frmStoreConsole::ShowBackRestore(HTREEITEM serverNode, bool backUp)
{
    dbadmin::ServerConnection* server = GetTreeServer(static_cast<int>(m_TV.GetItemData(serverNode)));
    if (server->Name().IsEmpty())
        return;
    frmBackRestore dialog;
    dialog.oSqlServer = server;
    dialog.bBackUp = backUp;
    dialog.selDB = m_selDB;
    dialog.DoModal();
}

void frmStoreConsole::OnBackUp()
{
    if (const HTREEITEM node = SelectedServerNode())
        ShowBackRestore(node, true);
}

void frmStoreConsole::OnRestore()
{
    if (const HTREEITEM node = SelectedServerNode())
        ShowBackRestore(node, false);
}

void frmStoreConsole::OnCBackUp()
{
    if (const HTREEITEM node = SelectedServerNode()) {
        // ShowBackRestore copies m_selDB into the dialog, so it must be set first.
        m_selDB = m_TV.GetItemText(m_TV.GetSelectedItem());
        ShowBackRestore(node, true);
    }
}

void frmStoreConsole::OnCRestore()
{
    if (const HTREEITEM node = SelectedServerNode()) {
        m_selDB = m_TV.GetItemText(m_TV.GetSelectedItem());
        ShowBackRestore(node, false);
    }
}

void frmStoreConsole::OnDeleteDB()
{
    const HTREEITEM serverNode = SelectedServerNode();
    const HTREEITEM node = m_TV.GetSelectedItem();
    // The server's own node is refused, so a server name never reaches DropDatabase as a database
    // name.
    if (!serverNode || node == serverNode)
        return;
    dbadmin::ServerConnection* server = GetTreeServer(static_cast<int>(m_TV.GetItemData(serverNode)));
    if (server->Name().IsEmpty())
        return;
    if (MessageBox("您确实要删除该数据库吗？删除后将不可恢复！", "警告", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The node goes only after DropDatabase reports success; otherwise the tree still shows the
    // database.
    if (DropDatabase(*server, m_TV.GetItemText(node))) {
        m_TV.DeleteItem(node);
        MessageBox("删除成功!", "成功", MB_OK | MB_ICONINFORMATION);
    }
}

void frmStoreConsole::OnCExecScript()
{
    const HTREEITEM serverNode = SelectedServerNode();
    const HTREEITEM node = m_TV.GetSelectedItem();
    if (!serverNode || node == serverNode)
        return;
    CFileDialog dialog(TRUE, CString(), "*.txt", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "Text文件(*.txt)|*.txt|Sql文件(*.sql)|*.sql|所有文件(*.*)|*.*||", this);
    if (dialog.DoModal() != IDOK)
        return;
    ServerEntry& entry = EntryOf(serverNode);
    if (!entry.connection)
        entry.connection = std::make_unique<dbadmin::ServerConnection>();
    if (RunScriptFile(*entry.connection, m_TV.GetItemText(node), dialog.GetPathName()))
        MessageBox("执行成功。", "成功", MB_OK | MB_ICONINFORMATION);
}

#pragma once
// The database console: a tree of the servers and their databases, with pop-up
// menus to connect, create, back up, restore and delete databases and to run
// script files in them. The server table has an entry per server node.

#include "platform/afx/win/Controls.h"
#include "platform/afx/win/Dialog.h"
#include "platform/afx/win/Gdi.h"
#include "platform/afx/win/Menu.h"
#include "platform/afx/win/TreeCtrl.h"
#include "platform/dbadmin/ServerConnection.h"

#include <memory>
#include <vector>

enum : UINT { IDD_STORE_CONSOLE = 14102 };
enum : int { IDC_TV = 1001 };
// The pictures of the tree's nodes (icons/<id>.png of the resource library).
enum : UINT { IDI_CONSOLE_MAIN = 14110, IDI_CONSOLE_MAINSELECTED = 14111 };
// The commands of the pop-up menus.
enum : UINT {
    ID_Refu = 2001,
    ID_ConnectDB = 2101,
    ID_DisConnect = 2102,
    ID_NewDB = 2103,
    ID_BackUp = 2104,
    ID_Restore = 2105,
    ID_Refurbish = 2106,
    ID_CBackUp = 2201,
    ID_CRestore = 2202,
    ID_DeleteDB = 2203,
    ID_CExecScript = 2204,
};

struct ServerEntry {
    std::unique_ptr<dbadmin::ServerConnection> connection;
    CString name;
    bool connected = false;
};

class frmStoreConsole : public CDialog {
public:
    static constexpr int kServerEntries = 56;

    frmStoreConsole();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}
    // The entry of a number from 1 to kServerEntries.
    const ServerEntry& Entry(int number) const { return m_servers[number - 1]; }

    CTreeCtrl m_TV;
    // The images of the tree's nodes, in the order of their keys "main" and "mainselected".
    CImageList m_ImageList2;
    CMenu m_PopuMenu;
    CMenu m_MDBMenu;
    CMenu m_CDBMenu;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnRclickTV(NMHDR* header, LRESULT* result);
    afx_msg void OnDblclkTV(NMHDR* header, LRESULT* result);
    afx_msg void OnRefu();
    afx_msg void OnConnectDB();
    afx_msg void OnDisConnect();
    afx_msg void OnNewDB();
    afx_msg void OnBackUp();
    afx_msg void OnRestore();
    afx_msg void OnRefurbish();
    afx_msg void OnCBackUp();
    afx_msg void OnCRestore();
    afx_msg void OnDeleteDB();
    afx_msg void OnCExecScript();

private:
    void CreateMenus();
    void CreateImages();
    HTREEITEM InsertNode(const CString& text, HTREEITEM parent);
    void BuildServerTree();
    ServerEntry* FindServerEntry(const CString& name);
    void TakeServer(ServerEntry& entry, const CString& name, HTREEITEM node);
    void ListDatabases(HTREEITEM node, ServerEntry& entry);
    void RemoveDatabaseNodes(HTREEITEM node);
    bool ConnectTreeServer();
    dbadmin::ServerConnection* GetTreeServer(int number);
    void SetServerMenuState(bool connected);
    void ShowBackRestore(HTREEITEM serverNode, bool backUp);
    // The server node of the selected node (itself or its parent); nullptr for the root.
    HTREEITEM SelectedServerNode() const;
    ServerEntry& EntryOf(HTREEITEM serverNode);

    std::vector<ServerEntry> m_servers;
    CString m_selDB;
};

#pragma once
// The resource library's files: dialog templates, menus, strings and bitmaps,
// one text or image file per resource under the resource folder.

#include "platform/afx/CString.h"
#include "platform/afx/win/WinTypes.h"

#include <QString>

#include <optional>
#include <vector>

// The folder of the resource library: by default "resources/estatecoreres" beside
// the layer's own library (the installation folder).
CString AfxGetResourceFolder();
void AfxSetResourceFolder(const CString& folder);
// Makes a loaded resource library the resource module of the process: its folder
// (told by its EstateCoreResFolder function) becomes the resource folder.
BOOL AfxSetResourceHandle(void* module);
// folder/kind/id.extension, for example ".../dialogs/136.rc".
CString AfxResourcePath(const char* kind, UINT id, const char* extension);
// A string of the string table (strings.rc); empty when there is none.
CString AfxLoadString(UINT id);

// One control line of a dialog template; positions in dialog units.
struct DialogItemTemplate {
    QString className;  // "Button", "Edit", "Static", "ComboBox", "SysListView32", ...
    QString text;
    int id = -1;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
    UINT id = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    QString caption;
    int fontPointSize = 9;
    QString fontName;
    std::vector<DialogItemTemplate> items;
};

// Parses the text of one DIALOGEX resource; on a fault returns nothing and says why.
std::optional<DialogTemplate> ParseDialogTemplate(const QString& text, QString* error);
// The template of the id from the resource folder (read once).
const DialogTemplate* AfxLoadDialogTemplate(UINT id);

// One item of a menu resource: a command (id, text), a separator, or a popup with items.
struct MenuItemTemplate {
    QString text;
    UINT id = 0;
    bool separator = false;
    bool popup = false;
    bool grayed = false;
    bool checked = false;
    std::vector<MenuItemTemplate> items;
};

std::optional<std::vector<MenuItemTemplate>> ParseMenuTemplate(const QString& text, QString* error);
const std::vector<MenuItemTemplate>* AfxLoadMenuTemplate(UINT id);

// A toolbar resource: the size of its pictures and its button ids (0 a separator).
struct ToolBarTemplate {
    SIZE imageSize{16, 15};
    std::vector<UINT> ids;
};

std::optional<ToolBarTemplate> ParseToolBarTemplate(const QString& text, QString* error);
const ToolBarTemplate* AfxLoadToolBarTemplate(UINT id);

// The value of a style, id or flag name as resource scripts write it (WS_CHILD, IDOK, ...).
std::optional<long long> ResourceConstant(const QString& name);

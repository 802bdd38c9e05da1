#pragma once
// Internals shared by the layer's sources: text of any control widget, ids,
// the wrapper made for a widget nobody bound.

#include "platform/afx/win/WinTypes.h"

#include <QString>

class CWnd;
class QWidget;
class QMenu;

namespace afxwin {

// The width of the check box at the left of a list's row or a tree's item, where a click ticks it.
inline constexpr int kCheckBoxWidth = 22;

// The kind of control a widget was made as ("Button", "Edit", "SysListView32", ...).
void SetWidgetClass(QWidget* widget, const char* className);
QString WidgetClass(const QWidget* widget);
void SetWidgetId(QWidget* widget, int id);
// Marks a widget as a window of the layer, numbered in creation order for the child walk.
void MarkLayerWidget(QWidget* widget);
int WidgetId(const QWidget* widget);
// The widget's number in creation order; 0 for a widget that is no window of the layer.
qint64 LayerOrder(const QWidget* widget);
// A destroyed window's widget may live on until the event loop deletes it: it no longer counts.
void MarkDead(QWidget* widget);
bool IsDead(const QWidget* widget);
// The first window of the layer under a parent, in creation order, with the id; null for none.
QWidget* FindLayerChild(const QWidget* parent, int id);

QString WidgetText(const QWidget* widget);
void SetWidgetText(QWidget* widget, const QString& text);

// A window object of the control's class for a widget nobody bound (owned by the layer).
CWnd* MakeWrapperFor(QWidget* widget);
// Sends a control's command notification (WM_COMMAND with the code) to its parent.
void NotifyCommand(QWidget* widget, UINT code);
// Connects the widget's signals to the notifications its kind sends its parent.
void ConnectNotifications(QWidget* widget);

// Puts a menu's items on a main window's menu bar; their commands go to the owner.
void InstallMenuBar(QWidget* mainWindow, QMenu* menu);

}  // namespace afxwin

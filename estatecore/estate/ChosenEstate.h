#pragma once
// The estate of the node last selected in the main window's tree view: the
// estate node itself or the estate above a building or park group. The
// dialogs the menu opens without an estate of their own take it.

#include "platform/afx/CString.h"

// "" when the root or nothing is selected.
void SetChosenEstate(const CString& id);
CString ChosenEstate();

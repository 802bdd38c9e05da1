#pragma once
// Which owners an operator sees in the owner lists: those of the cells he
// may view, once he has rights on cells at all (an operator without any
// cell rights sees every owner, as before cell rights existed).

#include "platform/afx/CString.h"

// " and <cellColumn> in (the cells the operator may view)", or "" for an
// operator without cell rights.
CString ViewableCellsCondition(const CString& cellColumn);

// " and" a condition on OWNERINFO alias o: the owner holds a room or car
// space in a cell the operator may view, or holds none; "" for an operator
// without cell rights.
CString ViewableOwnersCondition();

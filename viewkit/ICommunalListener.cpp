/*
 * Gives each notice of a list or tree an empty body, so a listener overrides just the ones it
 * needs.
 */
#include "viewkit/ICommunalListener.h"

void ICommunalListener::TreeNodeDblclk(HTREEITEM) {}

void ICommunalListener::RClickListItem(int) {}

void ICommunalListener::EndLableEdit(HTREEITEM) {}

void ICommunalListener::ListItemClick(int) {}

void ICommunalListener::TreeNodeRClick(HTREEITEM) {}

void ICommunalListener::TreeNodeClick(HTREEITEM) {}

ICommunalListener::~ICommunalListener() = default;

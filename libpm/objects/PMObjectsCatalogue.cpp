#include "PMStoredCode.h"
#include "PMView.h"

bool PMView::doLoad(QTODBCConnection*, QString const&) { return false; }
bool PMStoredCode::doLoad(QTODBCConnection*, QString const&) { return true; }

#include "PMReference.h"

#include "ExceptionHandler.h"
#include "PMKey.h"

// The reference line opens the dialog of its key.

QWidget* PMReference::getPropertiesWidget(QWidget* parent)
{
    if (getListUsedBy().isEmpty())
        return DLine::getPropertiesWidget(parent);
    if (getListUsedBy().size() != 1)
        ExceptionHandler::AssertFailed("PMReference", __LINE__, "PMReference::getPropertiesWidget0",
                                       "listUsedBy.size() == 1");
    PMKey* key = getKey();
    // The key dialog needs a key: a line used by something else keeps its own page.
    if (!key)
        return DLine::getPropertiesWidget(parent);
    return key->getPropertiesWidget(parent);
}

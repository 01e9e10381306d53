#include "PMThreadReverse.h"

PMThreadReverse::PMThreadReverse(QObject* model, ObjectType kind, QStringList const& names)
    : pmodel(model), kind(kind), listNames(names)
{
}
PMThreadReverse::~PMThreadReverse() { wait(); }
void PMThreadReverse::stop() {}
void PMThreadReverse::run() {}
void PMThreadReverse::loadAllObjects() {}

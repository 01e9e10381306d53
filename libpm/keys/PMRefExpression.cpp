#include "PMRefExpression.h"


PMRefExpression::PMRefExpression(MVCModel* owner) : MVCModel(owner, nullptr) {}

PMRefExpression::~PMRefExpression() = default;

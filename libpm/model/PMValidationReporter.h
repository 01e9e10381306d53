#pragma once

#include "PMExport.h"
#include "VTLObjectPathItem.h"

#include <QString>

class MVCModel;
class PMModel;

// Reports the validation findings of one object as its validation messages.
// A rule is on when the model gives it a severity; a named finding is the
// rule followed by " (" + the object's name + ")".
class PM_EXPORT PMValidationReporter {
public:
    PMValidationReporter(PMModel* model, MVCModel* object, VTLObjectPathList const& path);

    // Reports rule when the check failed and the rule is on; answers whether
    // it did.
    bool check(QString const& rule, bool failed, bool withName = true);
    // Looks among owner's children (no owner: nowhere) for another object with
    // the object's name or code; only a field that is set and whose rule is on
    // is compared. Reports nameRule and codeRule, named, for what was found.
    void checkDuplicates(MVCModel const* owner, QString const& nameRule, QString const& codeRule);
    // The checks every named kind makes first, all named: kind + " name
    // missing", " code missing", " comment missing", " description missing",
    // then " name duplicate" and " code duplicate" among owner's children.
    // With bareNameMissing the name check reports the rule text alone.
    void checkIdentity(QString const& kind, QString const& description, MVCModel const* owner,
                       bool bareNameMissing = false);

private:
    PMModel* pmodel;
    MVCModel* pobject;
    VTLObjectPathList listPath;
    QString stringSuffix;
};

#pragma once

#include "PMExport.h"

#include <QString>

// Texts of data types with their arguments.
namespace PMDataTypeText {

// The syntax text with its argument places filled: a group of one filled
// place gives "(v)", of two "(a,b)" ("0" for an empty first value when the
// second is set) or "(a)"; empty groups and groups of three or more places
// give nothing.
PM_EXPORT QString getSyntaxWithArguments(QString const& syntax, QString const& length, QString const& precision1,
                               QString const& precision2, QString const& scale);

} // namespace PMDataTypeText

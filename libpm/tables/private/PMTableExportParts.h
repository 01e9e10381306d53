#pragma once

#include <QString>

class PMTableBase;

// The index blocks of a table's page: heading, comment and the "Index
// Structure" section of every index. The keys folder supplies it.
QString getExportIndexBlocks(PMTableBase* table);

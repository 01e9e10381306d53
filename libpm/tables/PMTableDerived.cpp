/*
 * Draws a derived table and answers what it inherits by following the PMInherit lines that begin
 * at it to their base tables. The lines are read afresh for each query, so a changed line shows in
 * the next answer. The three column queries share one recursive walk and differ in the filter they
 * hand to it.
 */
#include "PMTableDerived.h"

#include "PMInherit.h"
#include "PMModel.h"
#include "PMTableNormal.h"

#include <QPainter>
#include <QTreeWidgetItem>

PMTableDerived::PMTableDerived(QPoint const& point, PMModel* model, char const* name)
    : PMTableBase(point, model, name)
{
    // getIcon looks the picture up by this same key, so the two strings must stay equal.
    doCachePixmap(QStringLiteral("tableDerivedIcon"), QStringLiteral(":/TableDerived16x16.png"));
}

PMTableDerived::~PMTableDerived() = default;

QPixmap PMTableDerived::getIcon() const
{
    return getPixmapFromCache(QStringLiteral("tableDerivedIcon"));
}

void PMTableDerived::doPaint(QPainter* painter)
{
    PMTableBase::doPaint(painter);
    // A second line under the title tells a derived table apart.
    QRect const r = boundingRect();
    // With a top of 10 and a font height of 15, the line lies at 28.
    int const y = r.top() + painter->fontMetrics().height() + 3;
    painter->drawLine(r.left(), y, r.right(), y);
}

MVCModel* PMTableDerived::getProxyUses(DObject const* line)
{
    // A null line, like other kinds of line, is left to the base class.
    if (line && line->inherits("PMInherit"))
        return this;
    return PMTableBase::getProxyUses(line);
}

QTreeWidgetItem* PMTableDerived::getDependencies(QTreeWidgetItem* parent)
{
    // The bases hang below this row, so without a row there is no descent.
    QTreeWidgetItem* row = PMTableBase::getDependencies(parent);
    if (!row)
        return nullptr;
    for (DObject* line : getLinesBeginningHere("PMInherit"))
        if (PMTableBase* base = static_cast<PMInherit*>(line)->getTableBase())
            base->getDependencies(row);
    return row;
}

QStringList PMTableDerived::getInheritedTableNames()
{
    QStringList names;
    for (DObject* line : getLinesBeginningHere("PMInherit")) {
        PMTableBase* base = static_cast<PMInherit*>(line)->getTableBase();
        if (!base)
            continue;
        // Two lines to the same base give its name once; an unnamed base is left out.
        QString const name = base->getName();
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

void PMTableDerived::doCollectInherited(int filter, QStringList& list, QSet<PMTableDerived const*>& branch)
{
    // The branch holds the derived tables from the asking one down to this
    // one: a base met again on it is a cycle, elsewhere it is walked again.
    branch.insert(this);
    for (DObject* line : getLinesBeginningHere("PMInherit")) {
        PMTableBase* base = static_cast<PMInherit*>(line)->getTableBase();
        if (!base)
            continue;
        if (qobject_cast<PMTableNormal*>(base)) {
            list += base->getColumnNames(filter);
        } else if (PMTableDerived* derived = qobject_cast<PMTableDerived*>(base)) {
            if (!branch.contains(derived))
                derived->doCollectInherited(filter, list, branch);
        }
    }
    // Taken off on the way back, so that a sibling path may enter this table again: if bases A and
    // B both inherit from this one, its inherited names come in through each.
    branch.remove(this);
}

QStringList PMTableDerived::getInheritedColumnNames(QStringList list)
{
    // Filter 0 sets no key bit and so asks for every column; the two queries below pass 1 and 4.
    QSet<PMTableDerived const*> branch;
    doCollectInherited(0, list, branch);
    return list;
}

QStringList PMTableDerived::getInheritedPrimaryColumnNames(QStringList list)
{
    QSet<PMTableDerived const*> branch;
    doCollectInherited(1, list, branch);
    return list;
}

QStringList PMTableDerived::getInheritedForeignColumnNames(QStringList list)
{
    QSet<PMTableDerived const*> branch;
    doCollectInherited(4, list, branch);
    return list;
}

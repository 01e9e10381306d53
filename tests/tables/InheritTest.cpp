/*
 * Checks inheritance lines between tables: the names a derived table collects over them, the
 * dependency rows it builds, and how a line paints, takes panel edits and survives a save and
 * load. Each test gets its own project, adds tables with the shared helpers, joins them with
 * inherit() and then questions the tables or the line. Direction matters throughout: the begin end
 * holds the derived table, the other end the base, and names are gathered from begin to end.
 * Expected lists follow the order in which the lines were made.
 */
#include "TestModel.h"

#include "PMColumn.h"
#include "PMDomain.h"
#include "PMInherit.h"
#include "PMReference.h"

#include <QImage>
#include <QPainter>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

using namespace testcommon;

namespace {

class InheritTest : public ::testing::Test {
protected:
    Project project;
    // Initialised from project, so it must stay declared after it.
    PMModel* model = project.model;

    // An inheritance line from derived (begin) to base (end).
    PMInherit* inherit(PMTableBase* derived, PMTableBase* base)
    {
        // The point carries no meaning here, because both ends are glued to tables straight away.
        PMInherit* line = model->getNewInherit(QPoint(0, 0));
        line->doGlue(DLine::EndBegin, derived);
        line->doGlue(DLine::EndEnd, base);
        return line;
    }

    // Every name in primary and foreign must also be in columns: the result of getColumn() is used
    // without a null check.
    PMTableNormal* keyed(QString const& name, QStringList const& columns, QStringList const& primary,
                         QStringList const& foreign)
    {
        PMTableNormal* table = addTable(model, name, columns);
        for (QString const& column : primary)
            table->getColumn(column)->setPrimaryKey(true);
        for (QString const& column : foreign)
            table->getColumn(column)->setForeignKey(true);
        return table;
    }
};

TEST_F(InheritTest, InheritedNamesThroughTwoLevels)
{
    // One primary and one foreign column per base, so that the three kinds of name list come out
    // different.
    PMTableNormal* n1 = keyed(QStringLiteral("N1"), {"a", "a2"}, {"a"}, {"a2"});
    PMTableNormal* n3 = keyed(QStringLiteral("N3"), {"b", "c"}, {"b"}, {"c"});
    // The own columns of D2 and D are there to prove that they stay out of the inherited lists.
    PMTableDerived* d2 = addDerived(model, QStringLiteral("D2"), {"own2"});
    PMTableDerived* d = addDerived(model, QStringLiteral("D"), {"own"});
    inherit(d, n1);
    inherit(d, d2);
    inherit(d2, n3);

    // The walk goes depth first in line order: N1 gives a and a2, then D2 adds nothing of its own
    // but leads on to N3, which gives b and c.
    EXPECT_EQ(d->getInheritedColumnNames({}), (QStringList{"a", "a2", "b", "c"}));
    // Names passed in stay at the front and the inherited ones are appended.
    EXPECT_EQ(d->getInheritedColumnNames({"x"}), (QStringList{"x", "a", "a2", "b", "c"}));
    EXPECT_EQ(d->getInheritedPrimaryColumnNames({}), (QStringList{"a", "b"}));
    EXPECT_EQ(d->getInheritedForeignColumnNames({}), (QStringList{"a2", "c"}));
    // Table names go one level only, so N3 behind D2 is missing here.
    EXPECT_EQ(d->getInheritedTableNames(), (QStringList{"N1", "D2"}));
    EXPECT_EQ(d2->getInheritedTableNames(), QStringList{"N3"});
    // The base end of a line does not make a table inherit.
    EXPECT_TRUE(n1->getModels(QString(), QString(), QStringLiteral("PMColumn"), -1).size() == 2);
}

TEST_F(InheritTest, TwoLinesToOneBaseListItsNameOnce)
{
    PMTableNormal* base = addTable(model, QStringLiteral("B"), {"k"});
    // A base without a name is left out of the table names, yet its column u is still inherited.
    PMTableNormal* unnamed = addTable(model, QString(), {"u"});
    PMTableDerived* d = addDerived(model, QStringLiteral("D"));
    inherit(d, base);
    inherit(d, base);
    inherit(d, unnamed);
    EXPECT_EQ(d->getInheritedTableNames(), QStringList{"B"});
    // Only the table names are freed of duplicates. Columns come once per line, so the two lines
    // to B give k twice.
    EXPECT_EQ(d->getInheritedColumnNames({}), (QStringList{"k", "k", "u"}));
}

TEST_F(InheritTest, ABaseReachedTwiceGivesItsNamesTwice)
{
    // Only a table on the current branch ends the walk: D2 reached by two
    // lines, or by both sides of a diamond, gives N's columns each time.
    PMTableNormal* n = keyed(QStringLiteral("N"), {"a", "b"}, {"a"}, {"b"});
    PMTableDerived* d2 = addDerived(model, QStringLiteral("D2"));
    inherit(d2, n);
    PMTableDerived* twice = addDerived(model, QStringLiteral("Twice"));
    inherit(twice, d2);
    inherit(twice, d2);
    PMTableDerived* left = addDerived(model, QStringLiteral("L"));
    PMTableDerived* right = addDerived(model, QStringLiteral("R"));
    inherit(left, d2);
    inherit(right, d2);
    PMTableDerived* diamond = addDerived(model, QStringLiteral("Diamond"));
    inherit(diamond, left);
    inherit(diamond, right);

    // Both shapes reach N along two paths, so the same doubled lists hold for each.
    for (PMTableDerived* table : {twice, diamond}) {
        SCOPED_TRACE(qPrintable(table->getName()));
        EXPECT_EQ(table->getInheritedColumnNames({}), (QStringList{"a", "b", "a", "b"}));
        EXPECT_EQ(table->getInheritedPrimaryColumnNames({}), (QStringList{"a", "a"}));
        EXPECT_EQ(table->getInheritedForeignColumnNames({}), (QStringList{"b", "b"}));
    }
}

TEST_F(InheritTest, InheritanceCycleEnds)
{
    PMTableNormal* base = addTable(model, QStringLiteral("B"), {"k"});
    PMTableDerived* d1 = addDerived(model, QStringLiteral("D1"), {"one"});
    PMTableDerived* d2 = addDerived(model, QStringLiteral("D2"), {"two"});
    // From D1 the walk enters D2, stops at the line back to D1 and takes k from B. From D2 it
    // enters D1, whose only line leads back to D2, and then also takes k from B.
    inherit(d1, d2);
    inherit(d2, d1);
    inherit(d2, base);
    EXPECT_EQ(d1->getInheritedColumnNames({}), QStringList{"k"});
    EXPECT_EQ(d2->getInheritedColumnNames({}), QStringList{"k"});
    // k was never marked as primary, so the list is empty although k itself is inherited.
    EXPECT_EQ(d1->getInheritedPrimaryColumnNames({}), QStringList{});
    EXPECT_EQ(d1->getInheritedTableNames(), QStringList{"D2"});

    // A table inheriting from itself.
    PMTableDerived* self = addDerived(model, QStringLiteral("S"));
    // The starting table already counts as being on the branch, so this line adds nothing.
    inherit(self, self);
    EXPECT_TRUE(self->getInheritedColumnNames({}).isEmpty());

    // The dependencies view ends the cycle on its branch too.
    QTreeWidgetItem root;
    QTreeWidgetItem* row = d1->getDependencies(&root);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->childCount(), 1);
    QTreeWidgetItem* d2Row = row->child(0);
    EXPECT_EQ(d2Row->text(0), QStringLiteral("D2"));
    // D2 has two lines, but the one to D1 gets no row because D1 is already above it on this
    // branch.
    ASSERT_EQ(d2Row->childCount(), 1);
    EXPECT_EQ(d2Row->child(0)->text(0), QStringLiteral("B"));
}

TEST_F(InheritTest, DependencyRowsOfADerivedTable)
{
    PMTableNormal* parent = addTable(model, QStringLiteral("P"), {"id"});
    PMTableNormal* base = addTable(model, QStringLiteral("N"), {"c1"});
    PMTableDerived* d = addDerived(model, QStringLiteral("D"), {"x", "y", "z"});
    PMDomain* money = model->getNewDomain();
    money->setName(QStringLiteral("Money"));
    // Two columns share one domain, which must give a single Money row; z has no domain and adds
    // none.
    d->getColumn(QStringLiteral("x"))->setDomain(money);
    d->getColumn(QStringLiteral("y"))->setDomain(money);
    inherit(d, base);
    PMReference* reference = model->getNewReference(QPoint(0, 0));
    // A reference runs the same way as an inheritance line: it begins at the table that depends on
    // the other.
    reference->doGlue(DLine::EndBegin, d);
    reference->doGlue(DLine::EndEnd, parent);

    QTreeWidgetItem root;
    QTreeWidgetItem* row = d->getDependencies(&root);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(1), QStringLiteral("PMTableDerived"));
    EXPECT_EQ(row->text(2), QString::asprintf("%ld", reinterpret_cast<long>(d)));
    EXPECT_EQ(row->text(3), QString::number(d->getOID()));
    QStringList children;
    for (int i = 0; i < row->childCount(); ++i)
        children.append(row->child(i)->text(0) + QLatin1Char('/') + row->child(i)->text(1));
    // The rows come as referenced table, domain, then base, although the inheritance line was made
    // before the reference.
    EXPECT_EQ(children, (QStringList{"P/PMTableNormal", "Money/PMDomain", "N/PMTableNormal"}));
    // The line is not followed from its end.
    QTreeWidgetItem other;
    QTreeWidgetItem* parentRow = parent->getDependencies(&other);
    EXPECT_EQ(parentRow->childCount(), 0);
}

TEST_F(InheritTest, EndsTellTheTablesApart)
{
    PMTableNormal* normal = addTable(model, QStringLiteral("N"));
    PMTableDerived* derived = addDerived(model, QStringLiteral("D"));
    // A normal table cannot be the derived side, so that end answers null. A derived table may
    // itself be a base, so the other end still answers.
    PMInherit* wrongWay = inherit(normal, derived);
    EXPECT_EQ(wrongWay->getTableDerived(), nullptr);
    EXPECT_EQ(wrongWay->getTableBase(), derived);
    PMInherit* loose = model->getNewInherit(QPoint(0, 0));
    EXPECT_EQ(loose->getTableDerived(), nullptr);
    EXPECT_EQ(loose->getTableBase(), nullptr);
}

TEST_F(InheritTest, ALineOfFewerThanTwoPointsPaintsWithoutAnArrow)
{
    PMTableDerived* derived = addDerived(model, QStringLiteral("D"));
    PMTableNormal* base = addTable(model, QStringLiteral("B"), {}, QPoint(300, 0));
    // No points and a single point: in neither case is there a segment to give an arrow its
    // direction.
    for (QPolygon const& points : {QPolygon(), QPolygon({QPoint(5, 5)})}) {
        SCOPED_TRACE(points.size());
        PMInherit* line = inherit(derived, base);
        line->setPoints(points);
        QImage image(400, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        line->doPaint(&painter, DObject::PaintNormal);
        painter.end();
        // The picture is not examined. What counts is that painting returns and leaves the list of
        // points as long as it was.
        EXPECT_EQ(line->getPoints().size(), points.size());
    }
}

TEST_F(InheritTest, DescriptionIsStoredAndThePanelSetsIt)
{
    PMTableNormal* base = addTable(model, QStringLiteral("B"), {}, QPoint(0, 0));
    PMTableDerived* derived = addDerived(model, QStringLiteral("D"), {}, QPoint(200, 0));
    PMInherit* line = inherit(derived, base);
    line->setName(QStringLiteral("isa"));

    QDomDocument panel;
    // The line fills the document, the test edits its value attributes in place, and the text goes
    // back through slotApplyProperties().
    line->getProperties(&panel);
    QDomElement root = panel.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("properties"));
    root.firstChildElement(QStringLiteral("Code")).setAttribute(QStringLiteral("value"), QStringLiteral("ISA"));
    // XML readers turn a raw line break in an attribute into a space, so the trailing one shows
    // that it is escaped on its way through the panel.
    root.firstChildElement(QStringLiteral("Description"))
        .setAttribute(QStringLiteral("value"), QStringLiteral("every D is a B\n"));
    line->slotApplyProperties(panel.toString());
    EXPECT_EQ(line->getCode(), QStringLiteral("ISA"));
    EXPECT_EQ(line->getDescription(), QStringLiteral("every D is a B\n"));
    line->setAnnotation(QStringLiteral("note"));

    Project second;
    ASSERT_TRUE(loadText(&second, saveText(model)));
    const ModelList lines = second.model->getModels(QString(), QString(), QStringLiteral("PMInherit"), 1);
    ASSERT_EQ(lines.size(), 1);
    PMInherit* back = static_cast<PMInherit*>(lines.first());
    EXPECT_EQ(back->getDescription(), QStringLiteral("every D is a B\n"));
    EXPECT_EQ(back->getAnnotation(), QStringLiteral("note"));
    EXPECT_EQ(back->getCode(), QStringLiteral("ISA"));
    ASSERT_NE(back->getTableDerived(), nullptr);
    // The loaded tables are new objects of the second project, so the ends are compared by name,
    // not by pointer.
    EXPECT_EQ(back->getTableDerived()->getName(), QStringLiteral("D"));
    EXPECT_EQ(back->getTableBase()->getName(), QStringLiteral("B"));
    EXPECT_EQ(back->getArrowType(DLine::EndEnd), int(DLine::ArrowTriangle));

    // A line whose arrow was taken away keeps it off.
    back->setArrowType(DLine::ArrowNone, DLine::EndEnd);
    Project third;
    ASSERT_TRUE(loadText(&third, saveText(second.model)));
    const ModelList again = third.model->getModels(QString(), QString(), QStringLiteral("PMInherit"), 1);
    ASSERT_EQ(again.size(), 1);
    // Would read ArrowTriangle if loading put the usual arrow back on a line stored without one.
    EXPECT_EQ(static_cast<PMInherit*>(again.first())->getArrowType(DLine::EndEnd), int(DLine::ArrowNone));
}

TEST_F(InheritTest, PanelRejectsOtherDocuments)
{
    PMInherit* line = model->getNewInherit(QPoint(0, 0));
    line->setCode(QStringLiteral("kept"));
    // The first text is no XML and the second has the wrong root element; either must leave the
    // line as it was.
    line->slotApplyProperties(QStringLiteral("not xml"));
    line->slotApplyProperties(QStringLiteral("<object><Code value='x'/></object>"));
    EXPECT_EQ(line->getCode(), QStringLiteral("kept"));
    // A Code element without a value counts as an empty text and clears the code.
    line->slotApplyProperties(QStringLiteral("<properties><Code/></properties>"));
    EXPECT_TRUE(line->getCode().isEmpty());

    QDomDocument panel;
    // The properties go into the document passed in; the returned string stays empty.
    EXPECT_TRUE(line->getProperties(&panel).isEmpty());
}

TEST_F(InheritTest, DefaultsComeFromTheSettings)
{
    PMInherit* line = model->getNewInherit(QPoint(0, 0));
    line->doLoadDefaults();
    // Pen and brush take the same colour when the defaults are loaded.
    EXPECT_EQ(line->getPen().color(), QColor(QStringLiteral("#0000ff")));
    EXPECT_EQ(line->getBrush().color(), QColor(QStringLiteral("#0000ff")));
    EXPECT_EQ(line->getBrush().style(), Qt::SolidPattern);
    EXPECT_TRUE(line->getDefaultsLoaded());
    EXPECT_EQ(line->getLineMode(), 1);
    EXPECT_TRUE(line->getGlueBegin());
    EXPECT_TRUE(line->getGlueEnd());
}

} // namespace

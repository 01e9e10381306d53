/*
 * Checks which findings tables, columns and inherit lines give at a validation level, and in what
 * order. The table and column tests run from case lists: each case gets a fresh project, the rule
 * list is filled, the objects are built and validated, and the recorded texts are compared as one
 * ordered list. Because that match is exact, a case must fill in every field it is not about, or
 * expect the extra findings. The other tests follow the path carried by a finding, the
 * document-wide run and inherit lines. Recorders are attached before validation starts, since they
 * hear only what is emitted afterwards.
 */
#include "TestModel.h"

#include "PMColumn.h"
#include "PMDomain.h"
#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMInherit.h"
#include "PMKey.h"
#include "PMRefExpression.h"
#include "PMReference.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testcommon;

namespace {

// The helper useLevel works through the member model, so a test that builds its own project must
// point model at that project first, and the pointer is good only while that project lives.
class TableValidationTest : public ::testing::Test {
protected:
    Project project;
    // Initialised from project, so it has to stay declared below it.
    PMModel* model = project.model;

    // The rule list of the level, with the given rules switched off.
    void useLevel(MVCModel::enumValidationLevels level, QStringList const& off = {})
    {
        // Three classes add their rules to one list, so it is emptied once, ahead of all three.
        // The inherit test calls this helper twice on one model and expects the findings of the
        // second level only.
        model->doClearValidations();
        PMTableBase::getValidations(level, &model->getValidationList());
        PMColumn::getValidations(level, &model->getValidationList());
        PMInherit::getValidations(level, &model->getValidationList());
        for (QString const& rule : off)
            model->setValidationPropertyValue(rule, QString());
    }

    // Returns the texts in the order they were emitted, each as "Severity: message". Callers
    // compare whole lists, so a change in the order of the rules fails a case just as a missing
    // finding does.
    QStringList validate(MVCModel* object)
    {
        FindingRecorder recorder;
        recorder.listen(object);
        // Columns are recorded along with their table, so a table case also fails on an unexpected
        // column finding. They are looked up once, before validation, so they must exist by then;
        // an inherit line simply has none.
        for (PMColumn* column : object->findChildren<PMColumn*>(QString(), Qt::FindDirectChildrenOnly))
            recorder.listen(column);
        // A path is needed for the call, but its number does not appear in the texts that are
        // compared.
        VTLObjectPathList path{VTLObjectPathItem(VTLObjectPathItem::TypeOID, 1)};
        object->doValidate(VTLObjectPathItem::TypeObject, path);
        return recorder.texts();
    }
};

// One row of the table test: build receives the model of a fresh project and returns the table to
// validate, which need not be the only table it made. The title is printed when the row fails.
struct TableCase {
    char const* title;
    MVCModel::enumValidationLevels level;
    std::function<PMTableBase*(PMModel*)> build;
    QStringList expected;
};

TEST_F(TableValidationTest, TableFindings)
{
    // Fills each field that the high level asks about, so that a case shows only what it changes
    // afterwards. The code is the name in upper case: two tables named "t" both get the code "T"
    // and clash twice. No index is made, and the first case shows that the primary-key column is
    // enough to keep the index rule quiet.
    auto complete = [](PMModel* model, QString const& name) {
        PMTableNormal* table = addTable(model, name, {"id"});
        table->setCode(name.toUpper());
        table->setComment(QStringLiteral("c"));
        table->setDescription(QStringLiteral("d"));
        PMColumn* id = table->getColumn(QStringLiteral("id"));
        id->setCode(QStringLiteral("ID"));
        id->setComment(QStringLiteral("c"));
        id->setDescription(QStringLiteral("d"));
        id->setDataType(QStringLiteral("int"));
        id->setPrimaryKey(true);
        id->setMandatory(true);
        return table;
    };
    // The build functions hold complete by reference, which works because the cases run inside
    // this same test body.
    std::vector<TableCase> const cases = {
        {"complete table", MVCModel::ValidationHigh, [&](PMModel* m) { return complete(m, QStringLiteral("t")); }, {}},
        {"empty table, low",
         MVCModel::ValidationLow,
         [](PMModel* m) { return addTable(m, QStringLiteral("t")); },
         {}},
        {"empty table, high",
         MVCModel::ValidationHigh,
         [](PMModel* m) { return addTable(m, QString()); },
         {"Error: Table name missing ()", "Warning: Table code missing ()", "Warning: Table comment missing ()",
          "Information: Table description missing ()", "Warning: Table index missing",
          "Warning: Table primary key missing"}},
        {"duplicate name and code",
         MVCModel::ValidationHigh,
         [&](PMModel* m) {
             // Only the second table is returned, so each clash is reported once, from its side.
             // Both tables also own a column "id" with the code "ID", yet no column duplicate is
             // expected: columns are compared within their own table.
             complete(m, QStringLiteral("t"));
             PMTableBase* twin = complete(m, QStringLiteral("t"));
             return twin;
         },
         {"Error: Table name duplicate (t)", "Error: Table code duplicate (t)"}},
        {"duplicate code only",
         MVCModel::ValidationMedium,
         [&](PMModel* m) {
             // The names "a" and "b" differ, so the shared code is the single finding. It is a
             // warning at the medium level, where the case above gets an error at the high one.
             complete(m, QStringLiteral("a"))->setCode(QStringLiteral("SAME"));
             PMTableBase* twin = complete(m, QStringLiteral("b"));
             twin->setCode(QStringLiteral("SAME"));
             return twin;
         },
         {"Warning: Table code duplicate (b)"}},
        {"an index stands for the primary key",
         MVCModel::ValidationHigh,
         [&](PMModel* m) {
             PMTableNormal* table = complete(m, QStringLiteral("t"));
             // With the flag gone the table has neither primary key nor index. The index added
             // next silences the index warning, but the one about the primary key remains.
             table->getColumn(QStringLiteral("id"))->setPrimaryKey(false);
             table->getNewIndex()->setName(QStringLiteral("ix"));
             return table;
         },
         {"Warning: Table primary key missing"}},
        {"foreign-key column without a reference",
         MVCModel::ValidationHigh,
         [&](PMModel* m) {
             PMTableNormal* table = complete(m, QStringLiteral("t"));
             // Both columns are complete except that no reference backs their flag. The finding
             // text does not name the column, so the same line is expected twice.
             for (char const* name : {"f1", "f2"}) {
                 PMColumn* column = table->getNewColumn();
                 column->setName(QString::fromLatin1(name));
                 column->setCode(QString::fromLatin1(name).toUpper());
                 column->setComment(QStringLiteral("c"));
                 column->setDescription(QStringLiteral("d"));
                 column->setDataType(QStringLiteral("int"));
                 column->setForeignKey(true);
             }
             // A primary-key column is never tested as a foreign key.
             table->getColumn(QStringLiteral("id"))->setForeignKey(true);
             return table;
         },
         {"Warning: Table column not really a foreign key", "Warning: Table column not really a foreign key"}},
        {"foreign-key column confirmed by its reference",
         MVCModel::ValidationHigh,
         [&](PMModel* m) {
             PMTableNormal* parent = complete(m, QStringLiteral("p"));
             PMTableNormal* table = complete(m, QStringLiteral("t"));
             PMColumn* column = table->getNewColumn();
             column->setName(QStringLiteral("pid"));
             column->setCode(QStringLiteral("PID"));
             column->setComment(QStringLiteral("c"));
             column->setDescription(QStringLiteral("d"));
             column->setDataType(QStringLiteral("int"));
             column->setForeignKey(true);
             // The line runs from the child table at its begin to the parent table at its end. The
             // flag on "pid" counts as confirmed once a key made for this line holds a pair with
             // "pid" as its child column; without them the case above shows the warning that would
             // follow.
             PMReference* line = m->getNewReference(QPoint(0, 0));
             line->setName(QStringLiteral("fk"));
             line->doGlue(DLine::EndBegin, table);
             line->doGlue(DLine::EndEnd, parent);
             PMKey* key = table->getNewKey(QStringLiteral("fk"), 4, line);
             PMRefExpression* pair = key->getNewRefExpression();
             pair->setChildColumn(QStringLiteral("pid"));
             pair->setParentColumn(QStringLiteral("id"));
             return table;
         },
         {}},
    };
    for (TableCase const& c : cases) {
        // A project for each case keeps names and codes of one case from counting as duplicates in
        // the next.
        Project fresh;
        // Has to come before useLevel, which would otherwise fill the rule list of the fixture's
        // own project.
        model = fresh.model;
        useLevel(c.level);
        PMTableBase* table = c.build(model);
        EXPECT_EQ(validate(table), c.expected) << c.title;
    }
}

// One row of the column test. The loop makes the table and the column under test and passes both
// to build, which may add sibling columns; off lists rules to disable by name, or holds a single
// "*" for all of them.
struct ColumnCase {
    char const* title;
    MVCModel::enumValidationLevels level;
    QStringList off;
    std::function<void(PMTableNormal*, PMColumn*)> build;
    QStringList expected;
};

TEST_F(TableValidationTest, ColumnFindings)
{
    // As in the table test the code is the name in upper case, so filling two columns with "a"
    // makes them clash in name and in code "A".
    auto fill = [](PMColumn* column, char const* name) {
        column->setName(QString::fromLatin1(name));
        column->setCode(QString::fromLatin1(name).toUpper());
        column->setComment(QStringLiteral("c"));
        column->setDescription(QStringLiteral("d"));
        column->setDataType(QStringLiteral("int"));
    };
    std::vector<ColumnCase> const cases = {
        {"complete", MVCModel::ValidationHigh, {}, [&](PMTableNormal*, PMColumn* c) { fill(c, "a"); }, {}},
        {"bare column, high",
         MVCModel::ValidationHigh,
         {},
         [](PMTableNormal*, PMColumn*) {},
         {"Error: Column name missing", "Warning: Column code missing ()", "Warning: Column comment missing ()",
          "Information: Column description missing ()", "Error: Column data type missing ()"}},
        {"every rule off", MVCModel::ValidationHigh, {"*"}, [](PMTableNormal*, PMColumn*) {}, {}},
        {"primary key not mandatory",
         MVCModel::ValidationMedium,
         {},
         [&](PMTableNormal*, PMColumn* c) {
             fill(c, "a");
             // The mandatory flag is left unset, which is the one thing wrong with this otherwise
             // complete column.
             c->setPrimaryKey(true);
         },
         {"Warning: Column is primary key but not mandatory (a)"}},
        {"unknown type, case of a known one",
         MVCModel::ValidationLow,
         {},
         [&](PMTableNormal* t, PMColumn* c) {
             fill(c, "a");
             // Replaces the "int" set by fill with a type that is not known. The sibling's "INT"
             // adds nothing to the list, which covers column "a" alone.
             c->setDataType(QStringLiteral("geometry"));
             PMColumn* other = t->getNewColumn();
             fill(other, "b");
             other->setDataType(QStringLiteral("INT"));
         },
         {"Information: Column data type unknown (a)"}},
        {"a domain stands for the type",
         MVCModel::ValidationHigh,
         {},
         [&](PMTableNormal* t, PMColumn* c) {
             fill(c, "a");
             // The type text is cleared before the domain is set, so the column has no type of its
             // own. A bare column gets an error for that at this level; here the domain prevents
             // it.
             c->setDataType(QString());
             PMDomain* domain = t->getModel()->getNewDomain();
             domain->setName(QStringLiteral("Money"));
             c->setDomain(domain);
         },
         {}},
        {"duplicate name and code",
         MVCModel::ValidationHigh,
         {},
         [&](PMTableNormal* t, PMColumn* c) {
             fill(c, "a");
             fill(t->getNewColumn(), "a");
         },
         {"Error: Column name duplicate (a)", "Error: Column code duplicate (a)"}},
        {"name duplicate off: the code only is compared",
         MVCModel::ValidationHigh,
         {"Column name duplicate"},
         [&](PMTableNormal* t, PMColumn* c) {
             fill(c, "a");
             // Both names are "a" but the codes are "A" and "OTHER". With the name rule off
             // nothing is left to report, so equal names alone must not trigger the code rule.
             PMColumn* other = t->getNewColumn();
             fill(other, "a");
             other->setCode(QStringLiteral("OTHER"));
         },
         {}},
        {"empty names are not duplicates",
         MVCModel::ValidationLow,
         {},
         [&](PMTableNormal* t, PMColumn* c) {
             // Two columns without a name would be equal if compared. Giving both a type leaves
             // the missing name as the only finding at the low level.
             c->setDataType(QStringLiteral("int"));
             t->getNewColumn()->setDataType(QStringLiteral("int"));
         },
         {"Information: Column name missing"}},
    };
    for (ColumnCase const& c : cases) {
        Project fresh;
        model = fresh.model;
        useLevel(c.level, c.off);
        // The "*" is this test's own marker: the value of each rule is blanked here, while the
        // rules themselves stay in the list.
        if (c.off == QStringList{"*"})
            for (VTLProperty* rule : model->getValidationList())
                rule->setValue(QString());
        PMTableNormal* table = addTable(model, QStringLiteral("t"));
        PMColumn* column = table->getNewColumn();
        c.build(table, column);
        FindingRecorder recorder;
        // Only the column under test is heard and validated, so a sibling that clashes with it
        // does not report the clash a second time.
        recorder.listen(column);
        VTLObjectPathList path{VTLObjectPathItem(VTLObjectPathItem::TypeOID, 1)};
        column->doValidate(VTLObjectPathItem::TypeOID, path);
        EXPECT_EQ(recorder.texts(), c.expected) << c.title;
    }
}

TEST_F(TableValidationTest, ColumnFindingsCarryTheTablePathPlusTheColumn)
{
    useLevel(MVCModel::ValidationHigh);
    PMTableNormal* table = addTable(model, QStringLiteral("t"), {"a"});
    PMColumn* column = table->getColumn(QStringLiteral("a"));
    FindingRecorder recorder;
    recorder.listen(table);
    recorder.listen(column);
    // The number 5 is chosen by the caller, so the checks below show that findings pass on the
    // path handed in.
    VTLObjectPathList const path{VTLObjectPathItem(VTLObjectPathItem::TypeOID, 5)};
    table->doValidate(VTLObjectPathItem::TypeOID, path);
    bool sawColumn = false;
    for (Finding const& finding : recorder.findings) {
        // Table findings about a column start with "Table column", so this prefix picks out those
        // a column gave itself. These carry the table's path plus one item; the others carry the
        // path unchanged.
        if (finding.message.startsWith(QStringLiteral("Column"))) {
            sawColumn = true;
            ASSERT_EQ(finding.path.size(), 2);
            EXPECT_EQ(finding.path.at(1).getObject(), column);
            EXPECT_EQ(finding.path.at(1).getClassName(), QStringLiteral("PMColumn"));
            // The added item identifies the column by its object and class name, and its number
            // stays at -1.
            EXPECT_EQ(finding.path.at(1).getOID(), -1);
        } else {
            EXPECT_EQ(finding.path, path) << finding.message.toStdString();
        }
    }
    // Without this the loop could pass with no column finding at all.
    EXPECT_TRUE(sawColumn);
}

TEST_F(TableValidationTest, TheDocumentCarriesEveryObjectsFindingsOnceInOrder)
{
    useLevel(MVCModel::ValidationHigh);
    // The repeated column name, the second table named "t" and the inherit line glued at one end
    // only make tables, columns and a line all have something to report.
    PMTableNormal* first = addTable(model, QStringLiteral("t"), {"a", "a", "b"});
    addTable(model, QStringLiteral("t"), {"c"});
    PMInherit* line = model->getNewInherit(QPoint(0, 0));
    line->doGlue(DLine::EndBegin, addDerived(model, QStringLiteral("D")));

    FindingRecorder each;
    // The reference result: one recorder hears the document and every object inside it, the search
    // with -1 reaching nested ones such as columns.
    each.listen(model);
    for (MVCModel* object : model->getModels(QString(), QString(), QString(), -1))
        each.listen(object);
    std::vector<Finding> all;
    std::vector<MVCModel*> senders;
    // Context object of the connection. It is declared after the two vectors and so is destroyed
    // first, which cuts the connection before the lambda's captured vectors go away.
    QObject receiver;
    QObject::connect(model, &MVCModel::signalMessageValidateAll, &receiver,
                     [&](MVCModel* object, VTLObjectPathList const& path, QString const& severity,
                         QString const& message) {
                         // Both vectors grow together, so index i means the same finding in each.
                         all.push_back({severity, message, path});
                         senders.push_back(object);
                     });
    model->doValidateAll();

    // Equal sizes rule out findings lost or sent twice, and keep the index into each.findings in
    // range below.
    ASSERT_EQ(all.size(), each.findings.size());
    ASSERT_FALSE(all.empty());
    bool sawColumn = false;
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all.at(i).message.toStdString());
        EXPECT_EQ(all.at(i).severity, each.findings.at(i).severity);
        EXPECT_EQ(all.at(i).message, each.findings.at(i).message);
        EXPECT_EQ(all.at(i).path, each.findings.at(i).path);
        EXPECT_EQ(senders.at(i)->getDocument(), model);
        // Columns are children of their table, so this proves that a column is passed on as the
        // sender itself and not replaced by its table.
        if (senders.at(i)->parent() == first)
            sawColumn = true;
    }
    EXPECT_TRUE(sawColumn);
}

TEST_F(TableValidationTest, InheritFindingsAreBareRuleTexts)
{
    useLevel(MVCModel::ValidationHigh);
    PMInherit* loose = model->getNewInherit(QPoint(0, 0));
    EXPECT_EQ(validate(loose), (QStringList{"Information: Inherit name missing", "Warning: Inherit description missing",
                                            "Error: Inherit base table missing",
                                            "Error: Inherit derived table missing"}));

    PMInherit* glued = model->getNewInherit(QPoint(0, 0));
    glued->setName(QStringLiteral("isa"));
    glued->setDescription(QStringLiteral("why"));
    glued->doGlue(DLine::EndBegin, addDerived(model, QStringLiteral("D")));
    glued->doGlue(DLine::EndEnd, addDerived(model, QStringLiteral("B")));
    EXPECT_EQ(validate(glued), QStringList{});

    // The same loose line is judged again by other rules: the missing name is no longer reported,
    // the description drops from warning to information and both tables from error to warning.
    useLevel(MVCModel::ValidationMedium);
    EXPECT_EQ(validate(loose), (QStringList{"Information: Inherit description missing",
                                            "Warning: Inherit base table missing",
                                            "Warning: Inherit derived table missing"}));
}

} // namespace

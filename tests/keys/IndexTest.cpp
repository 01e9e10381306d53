/*
 * Checks how an index and its index columns behave inside a table: default names, the link to the
 * table column, ids and validation findings. Naming an index column looks the name up in the table
 * and links both ends, so the tests read getListUses on the index column and getListUsedBy on the
 * table column. A renamed table column reaches its index columns through doUsedByApply.
 * Diagnostics::Capture catches messages and validate collects findings; Findings builds a model of
 * its own for each case because the rules are stored in the model.
 */
#include "TestModel.h"

#include "Diagnostics.h"
#include "ExceptionHandler.h"
#include "PMColumn.h"
#include "PMIndex.h"
#include "PMIndexColumn.h"
#include "PMKey.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testcommon;

namespace {

class IndexTest : public ::testing::Test {
protected:
    // The members are initialised in this order, each later one from those above it, so the order
    // must stay.
    Project project;
    PMModel* model = project.model;
    PMTableNormal* table = addTable(model, QStringLiteral("T"), {"a", "b"});
    PMColumn* a = table->getColumn(QStringLiteral("a"));
    PMColumn* b = table->getColumn(QStringLiteral("b"));

    // Columns are linked as they are named; a name the table lacks gives an index column without a
    // link and a message.
    PMIndex* addIndex(QString const& name, QStringList const& columns = {})
    {
        PMIndex* index = table->getNewIndex();
        index->setName(name);
        for (QString const& column : columns)
            index->getNewIndexColumn()->setName(column);
        return index;
    }

    // The recorder has to exist before doValidate runs, as it collects the findings, each with its
    // severity in front.
    static QStringList validate(MVCModel* object)
    {
        FindingRecorder recorder(object);
        object->doValidate(VTLObjectPathItem::TypeObject, VTLObjectPathList{});
        return recorder.texts();
    }
};

// The number tried first is the count of the table's indexes, the new one included: beside ix the
// new index is the second, so idxT2. If that name is taken, the lowest free number from 1 wins:
// with idxT1 and idxT3 present the count is 3, idxT3 and idxT1 are taken, and idxT2 results.
TEST_F(IndexTest, DefaultNameCountsTheTablesIndexesAndAvoidsTakenNames)
{
    struct Case {
        char const* title;
        QStringList existing;
        char const* expected;
    };
    Case const cases[] = {
        {"first index", {}, "idxT1"},
        {"one other index", {"ix"}, "idxT2"},
        {"count free", {"idxT1", "idxT2"}, "idxT3"},
        {"count taken: lowest free", {"idxT2"}, "idxT1"},
        {"count taken, a gap", {"idxT1", "idxT3"}, "idxT2"},
        {"count taken, no gap below", {"idxT1", "idxT2", "idxT3"}, "idxT4"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.title);
        // The cases share one table, so the indexes of the case before, with the unnamed one it
        // asked, are deleted; they would raise the count.
        for (MVCModel* index : table->getModels(QString(), QString(), QStringLiteral("PMIndex"), -1))
            delete index;
        for (QString const& name : c.existing)
            addIndex(name);
        PMIndex* index = table->getNewIndex();
        EXPECT_EQ(index->getDefaultName(), QString::fromLatin1(c.expected));
    }
}

TEST_F(IndexTest, FirstNamingLinksTheTableColumnOfThatName)
{
    struct Case {
        char const* name;
        // Null means that no link is expected. The name is kept all the same, so zz stays as the
        // index column's name.
        PMColumn* column;
        char const* message;
    };
    Case const cases[] = {
        {"a", a, nullptr},
        {"zz", nullptr, "Unable to find column (zz) in table (T)"},
        {"", nullptr, nullptr},
    };
    PMIndex* index = addIndex(QStringLiteral("ix"));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Diagnostics::Capture messages;
        PMIndexColumn* indexColumn = index->getNewIndexColumn();
        indexColumn->setName(QString::fromLatin1(c.name));
        EXPECT_EQ(indexColumn->getName(), QString::fromLatin1(c.name));
        EXPECT_EQ(indexColumn->getListUses(), c.column ? ModelList{c.column} : ModelList{});
        if (c.column) {
            EXPECT_TRUE(c.column->getListUsedBy().contains(indexColumn));
        }
        QStringList const expected = c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{};
        ASSERT_EQ(messages.texts().size(), expected.size()) << qPrintable(messages.texts().join('\n'));
        if (c.message) {
            EXPECT_TRUE(messages.contains(expected.front()));
        }
    }
}

TEST_F(IndexTest, ChoosingAnotherColumnMovesTheLink)
{
    PMIndex* index = addIndex(QStringLiteral("ix"));
    PMIndexColumn* indexColumn = index->getNewIndexColumn();
    indexColumn->setName(QStringLiteral("a"));

    // Renaming has to drop the index column from a's users as well as add it to b's.
    indexColumn->setName(QStringLiteral("b"));
    EXPECT_EQ(indexColumn->getListUses(), ModelList{b});
    EXPECT_TRUE(b->getListUsedBy().contains(indexColumn));
    EXPECT_FALSE(a->getListUsedBy().contains(indexColumn));

    // The old column's later renames no longer reach it.
    a->setName(QStringLiteral("a2"));
    // Pushes the new name to the users of a; the index column is no longer among them. The table
    // column stays named a2 for the rest of the test.
    a->doUsedByApply();
    EXPECT_EQ(indexColumn->getName(), QStringLiteral("b"));

    {
        Diagnostics::Capture messages;
        indexColumn->setName(QStringLiteral("gone"));
        EXPECT_TRUE(indexColumn->getListUses().isEmpty());
        EXPECT_FALSE(b->getListUsedBy().contains(indexColumn));
        EXPECT_TRUE(messages.contains(QStringLiteral("Unable to find column (gone) in table (T)")));
    }
    // An unlinked index column finds its column again by a new name.
    Diagnostics::Capture messages;
    // The counter is static and may already be above zero, so the test compares differences. Going
    // from gone to a2 trips the check for exactly one used column, since there is none, and the
    // link to a is made nevertheless.
    int const failures = ExceptionHandler::getFailureCount();
    indexColumn->setName(QStringLiteral("a2"));
    EXPECT_EQ(indexColumn->getListUses(), ModelList{a});
    EXPECT_EQ(ExceptionHandler::getFailureCount(), failures + 1);
    EXPECT_TRUE(messages.contains(QStringLiteral("listUses.size() == 1")));

    // The same name again changes nothing, not even the check.
    indexColumn->setName(QStringLiteral("a2"));
    EXPECT_EQ(ExceptionHandler::getFailureCount(), failures + 1);
}

TEST_F(IndexTest, ColumnRenameIsFollowedByItsIndexColumnsOnly)
{
    PMIndexColumn* indexColumn = addIndex(QStringLiteral("ix"))->getNewIndexColumn();
    indexColumn->setName(QStringLiteral("a"));
    // U has a column a too; following by name instead of by link would rename its index column as
    // well.
    PMTableNormal* other = addTable(model, QStringLiteral("U"), {"a"});
    PMIndex* otherIndex = other->getNewIndex();
    PMIndexColumn* otherColumn = otherIndex->getNewIndexColumn();
    otherColumn->setName(QStringLiteral("a"));

    a->setName(QStringLiteral("renamed"));
    // setName alone leaves the index column with the old name; this call carries the new one over.
    a->doUsedByApply();
    EXPECT_EQ(indexColumn->getName(), QStringLiteral("renamed"));
    EXPECT_EQ(indexColumn->getListUses(), ModelList{a});
    EXPECT_EQ(a->getListUsedBy(), ModelList{indexColumn});
    EXPECT_EQ(otherColumn->getName(), QStringLiteral("a"));

    Diagnostics::Capture messages;
    // A table is no column: the call is answered with a message and the name stays.
    indexColumn->doUsesApply(table);
    EXPECT_EQ(indexColumn->getName(), QStringLiteral("renamed"));
    EXPECT_TRUE(messages.contains(QStringLiteral("PMIndexColumn not using PMColumn: object name (T)")));
}

TEST_F(IndexTest, UsedByKeyAndObjectIdBeforeSaving)
{
    PMIndex* index = addIndex(QStringLiteral("ix"), {"a"});
    EXPECT_FALSE(index->isUsedByPMKey());
    PMKey* key = table->getNewKey(QStringLiteral("pk"), 1, nullptr);
    // A link has two halves, each set by its own call; here nothing joins them the way setName
    // does for index columns.
    key->doUsesAdd(index);
    index->doUsedByAdd(key);
    EXPECT_TRUE(index->isUsedByPMKey());

    EXPECT_LT(index->getOID(), 1);
    // With false the next id is only looked at, not taken, so doPreSave gives the index this very
    // number. An id below 1 means none yet, and a second doPreSave keeps the one given.
    int const next = table->getNextOID(false);
    index->doPreSave();
    EXPECT_EQ(index->getOID(), next);
    index->doPreSave();
    EXPECT_EQ(index->getOID(), next);
}

struct FindingCase {
    char const* title;
    // The level decides both which rules report and how severe they are: a duplicate code is a
    // warning at medium and an error at high, and at low an index with nothing but a name gets
    // only an information about its missing column.
    MVCModel::enumValidationLevels level;
    QStringList off;
    // Builds the object to validate.
    std::function<MVCModel*(PMTableNormal*)> build;
    QStringList expected;
};

TEST_F(IndexTest, Findings)
{
    // Fills in everything the missing rules ask for, so that a case shows only the finding it is
    // about. The table needs a column a.
    auto complete = [](PMTableNormal* table, QString const& name, QString const& code) {
        PMIndex* index = table->getNewIndex();
        index->setName(name);
        index->setCode(code);
        index->setComment(QStringLiteral("c"));
        index->setDescription(QStringLiteral("d"));
        index->getNewIndexColumn()->setName(QStringLiteral("a"));
        return index;
    };
    std::vector<FindingCase> const cases = {
        {"complete index", MVCModel::ValidationHigh, {},
         [&](PMTableNormal* t) { return complete(t, QStringLiteral("ix"), QStringLiteral("IX")); }, {}},
        {"bare index, high",
         MVCModel::ValidationHigh,
         {},
         [](PMTableNormal* t) { return t->getNewIndex(); },
         {"Error: Index name missing", "Warning: Index code missing ()", "Warning: Index comment missing ()",
          "Information: Index description missing ()", "Error: Index column missing ()"}},
        {"named index, low",
         MVCModel::ValidationLow,
         {},
         [](PMTableNormal* t) {
             PMIndex* index = t->getNewIndex();
             index->setName(QStringLiteral("ix"));
             return index;
         },
         {"Information: Index column missing (ix)"}},
        {"rules switched off",
         MVCModel::ValidationHigh,
         {"Index name missing", "Index column missing", "Index code missing"},
         [](PMTableNormal* t) { return t->getNewIndex(); },
         {"Warning: Index comment missing ()", "Information: Index description missing ()"}},
        {"same name and code in the table",
         MVCModel::ValidationHigh,
         {},
         [&](PMTableNormal* t) {
             complete(t, QStringLiteral("ix"), QStringLiteral("IX"));
             return complete(t, QStringLiteral("ix"), QStringLiteral("IX"));
         },
         {"Error: Index name duplicate (ix)", "Error: Index code duplicate (ix)"}},
        {"same code only, named after the index",
         MVCModel::ValidationMedium,
         {},
         [&](PMTableNormal* t) {
             // The finding names the index, ix2, not the code IX that clashes.
             complete(t, QStringLiteral("ix1"), QStringLiteral("IX"));
             return complete(t, QStringLiteral("ix2"), QStringLiteral("IX"));
         },
         {"Warning: Index code duplicate (ix2)"}},
        {"same name in another table",
         MVCModel::ValidationHigh,
         {},
         [&](PMTableNormal* t) {
             // Names and codes need to be unique within one table only.
             complete(addTable(t->getModel(), QStringLiteral("U"), {"a"}), QStringLiteral("ix"),
                      QStringLiteral("IX"));
             return complete(t, QStringLiteral("ix"), QStringLiteral("IX"));
         },
         {}},
        {"index column of a table column", MVCModel::ValidationHigh, {},
         [](PMTableNormal* t) {
             PMIndexColumn* column = t->getNewIndex()->getNewIndexColumn();
             column->setName(QStringLiteral("a"));
             return column;
         },
         {}},
        {"index column without a name",
         MVCModel::ValidationHigh,
         {},
         [](PMTableNormal* t) { return t->getNewIndex()->getNewIndexColumn(); },
         {"Error: Index Column name missing", "Error: Index Column not in table"}},
        {"index column of no table column",
         MVCModel::ValidationMedium,
         {},
         [](PMTableNormal* t) {
             PMIndexColumn* column = t->getNewIndex()->getNewIndexColumn();
             column->setName(QStringLiteral("zz"));
             return column;
         },
         {"Warning: Index Column not in table"}},
        {"index column whose column was renamed under it",
         MVCModel::ValidationHigh,
         {},
         [](PMTableNormal* t) {
             PMIndexColumn* column = t->getNewIndex()->getNewIndexColumn();
             column->setName(QStringLiteral("b"));
             // No doUsedByApply follows, so the index column still says b while the table has b2;
             // the rule goes by that name.
             t->getColumn(QStringLiteral("b"))->setName(QStringLiteral("b2"));
             return column;
         },
         {"Error: Index Column not in table"}},
        {"index column rule off",
         MVCModel::ValidationHigh,
         {"Index Column not in table"},
         [](PMTableNormal* t) {
             PMIndexColumn* column = t->getNewIndex()->getNewIndexColumn();
             column->setName(QStringLiteral("zz"));
             return column;
         },
         {}},
    };
    for (FindingCase const& c : cases) {
        SCOPED_TRACE(c.title);
        Project local;
        PMTableNormal* t = addTable(local.model, QStringLiteral("T"), {"a", "b"});
        local.model->doClearValidations();
        PMIndex::getValidations(c.level, &local.model->getValidationList());
        PMIndexColumn::getValidations(c.level, &local.model->getValidationList());
        for (QString const& rule : c.off)
            local.model->setValidationPropertyValue(rule, QString());
        // Takes the messages that building causes, such as the one for the unknown column zz.
        Diagnostics::Capture quiet;
        MVCModel* object = c.build(t);
        EXPECT_EQ(validate(object), c.expected);
    }
}

TEST_F(IndexTest, IndexColumnOutsideAModelReportsNothing)
{
    // Without a parent there is no model and so no list of rules; otherwise the missing names
    // alone would give findings.
    PMIndex loose(nullptr);
    PMIndexColumn* column = loose.getNewIndexColumn();
    EXPECT_TRUE(validate(column).isEmpty());
    EXPECT_TRUE(validate(&loose).isEmpty());
}

} // namespace

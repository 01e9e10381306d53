/*
 * Checks which findings keys and their tables report when validated. A test fills the model's
 * validation list for one level with useLevel, builds its objects and calls validate, which
 * returns the recorded findings as texts. The level decides both which checks run and how severe a
 * finding is, so one and the same key gives different texts at different levels. Most keys come
 * from completeKey, which passes the checks, so that a case shows just the finding it provokes.
 */
#include "TestModel.h"

#include "PMKey.h"
#include "PMRefExpression.h"

#include <functional>

#include <gtest/gtest.h>

using namespace testcommon;

namespace {

void useLevel(PMModel* model, MVCModel::enumValidationLevels level)
{
    // Entries of an earlier level must go first, or both levels would be checked side by side.
    // Tables, columns and keys then each contribute their own checks to the one list.
    model->doClearValidations();
    PMTableBase::getValidations(level, &model->getValidationList());
    PMColumn::getValidations(level, &model->getValidationList());
    PMKey::getValidations(level, &model->getValidationList());
}

QStringList validate(MVCModel* object)
{
    // The recorder has to be in place before doValidate runs, since findings are reported during
    // that call and not returned by it.
    FindingRecorder recorder(object);
    VTLObjectPathList const path{VTLObjectPathItem(VTLObjectPathItem::TypeOID, 1)};
    object->doValidate(VTLObjectPathItem::TypeObject, path);
    return recorder.texts();
}

// A key with name, code, comment, description and a pair linked to column a.
PMKey* completeKey(PMTableNormal* table, QString const& name, QString const& code)
{
    PMKey* key = table->getNewKey(name, PMFlags::KeyPrimary, nullptr);
    key->setCode(code);
    key->setComment(QStringLiteral("c"));
    key->setDescription(QStringLiteral("d"));
    PMRefExpression* pair = key->getNewRefExpression();
    pair->setChildColumn(QStringLiteral("a"));
    // Used unchecked below, so the table handed in must have a column a.
    PMColumn* column = table->getColumn(QStringLiteral("a"));
    // The link is needed besides the name: a pair that merely names its column counts as having
    // none.
    pair->doUsesAdd(column);
    column->doUsedByAdd(pair);
    return key;
}

} // namespace

// The complete list is compared, so a row fails on an extra finding or a changed order as well as
// on a missing one.
TEST(KeyValidation, FindingsPerLevelAndCase)
{
    struct Case {
        char const* what;
        MVCModel::enumValidationLevels level;
        // Builds the key to validate in table T (columns a, b) of the model.
        std::function<PMKey*(PMModel*, PMTableNormal*)> build;
        QStringList expected;
    };
    // Gives five findings at high, four at medium and two at low. A missing name drops from Error
    // to Warning to Information, while a missing code starts at Warning and is no longer reported
    // at low. The brackets hold the key's name, here empty.
    auto bare = [](PMModel*, PMTableNormal* t) { return t->getNewKey(); };
    Case const cases[] = {
        {"bare key, high", MVCModel::ValidationHigh, bare,
         {"Error: Key name missing", "Warning: Key code missing ()", "Warning: Key comment missing ()",
          "Information: Key description missing ()", "Error: Key column missing ()"}},
        {"bare key, medium", MVCModel::ValidationMedium, bare,
         {"Warning: Key name missing", "Information: Key code missing ()", "Information: Key comment missing ()",
          "Warning: Key column missing ()"}},
        {"bare key, low", MVCModel::ValidationLow, bare,
         {"Information: Key name missing", "Information: Key column missing ()"}},
        {"complete key", MVCModel::ValidationHigh,
         [](PMModel*, PMTableNormal* t) { return completeKey(t, QStringLiteral("K"), QStringLiteral("KC")); }, {}},
        {"same name as a key of another table", MVCModel::ValidationMedium,
         [](PMModel* m, PMTableNormal* t) {
             // The other key differs in code, X against KC, so the name alone clashes. It sits in
             // another table, which shows that duplicates are searched in the whole model.
             completeKey(addTable(m, QStringLiteral("U"), {"a"}), QStringLiteral("K"), QStringLiteral("X"));
             return completeKey(t, QStringLiteral("K"), QStringLiteral("KC"));
         },
         {"Warning: Key name duplicate (K)"}},
        {"same name and code in the same table", MVCModel::ValidationHigh,
         [](PMModel*, PMTableNormal* t) {
             // The first key is there only to be found; the second one is validated. Its code
             // finding still shows K in the brackets, the name and not the code KC.
             completeKey(t, QStringLiteral("K"), QStringLiteral("KC"));
             return completeKey(t, QStringLiteral("K"), QStringLiteral("KC"));
         },
         {"Error: Key name duplicate (K)", "Error: Key code duplicate (K)"}},
        {"only the code is compared when the name is empty", MVCModel::ValidationLow,
         [](PMModel*, PMTableNormal* t) {
             // Two missing names do not count as equal, so the name is reported as missing and not
             // as duplicate, while the equal codes are still found.
             completeKey(t, QString(), QStringLiteral("KC"));
             return completeKey(t, QString(), QStringLiteral("KC"));
         },
         {"Information: Key name missing", "Information: Key code duplicate ()"}},
        {"a key named like its line and its table is no duplicate", MVCModel::ValidationHigh,
         [](PMModel*, PMTableNormal* t) {
             // The new line takes its name from the key and gets the same code below, and the
             // table is called T too. Only objects of the key's own sort may count as duplicates.
             PMKey* key = completeKey(t, QStringLiteral("T"), QStringLiteral("T"));
             key->changeKeyType(PMFlags::KeyTypeForeign);
             key->getReference()->setCode(QStringLiteral("T"));
             return key;
         },
         {}},
        {"pairs without linked columns", MVCModel::ValidationHigh,
         [](PMModel*, PMTableNormal* t) {
             PMKey* key = completeKey(t, QStringLiteral("K"), QStringLiteral("KC"));
             PMRefExpression* pair = static_cast<PMRefExpression*>(key->getRefExpressionColumns().first());
             PMColumn* column = t->getColumn(QStringLiteral("a"));
             // Both ends of the link are removed, but the pair keeps the name a. The finding shows
             // that the check follows the link and not the text.
             pair->doUsesRemove(column);
             column->doUsedByRemove(pair, false);
             return key;
         },
         {"Error: Key column missing (K)"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Project project;
        useLevel(project.model, c.level);
        PMTableNormal* table = addTable(project.model, QStringLiteral("T"), {"a", "b"});
        PMKey* key = c.build(project.model, table);
        EXPECT_EQ(validate(key), c.expected);
    }
}

TEST(KeyValidation, KeyOutsideAModelReportsNothing)
{
    PMKey key(nullptr);
    EXPECT_TRUE(validate(&key).isEmpty());
}

TEST(KeyValidation, ForeignKeyOfACurrentFileIsReallyAForeignKey)
{
    struct Case {
        char const* what;
        char const* column; // the child column of the pair
        bool reported;
    };
    Case const cases[] = {{"column in the pair", "pid", false}, {"column in no pair", "b", true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Project project;
        PMTableNormal* parent = addTable(project.model, QStringLiteral("P"), {"id"}, QPoint(300, 0));
        PMTableNormal* child = addTable(project.model, QStringLiteral("T"), {"a", "b", "pid"});
        child->getColumn(QStringLiteral("a"))->setPrimaryKey(true);
        // Set by hand in both rows, so pid claims to be a foreign key column whether or not the
        // key's pair mentions it.
        child->getColumn(QStringLiteral("pid"))->setForeignKey(true);
        PMKey* key = child->getNewKey();
        key->setName(QStringLiteral("FK"));
        PMRefExpression* pair = key->getNewRefExpression();
        pair->setChildColumn(QString::fromLatin1(c.column));
        pair->setParentColumn(QStringLiteral("id"));
        key->changeKeyType(PMFlags::KeyTypeForeign);
        key->getReference()->doGlue(DLine::EndEnd, parent);

        // The check runs on a copy read back from text, because the claim has to hold for the
        // links that loading builds.
        Project copy;
        ASSERT_TRUE(loadText(&copy, saveText(project.model)));
        useLevel(copy.model, MVCModel::ValidationHigh);
        ModelList const tables =
            copy.model->getModels(QStringLiteral("T"), QString(), QStringLiteral("PMTableBase"), -1);
        ASSERT_EQ(tables.size(), 1);
        // The table is validated, not the key. Other findings about it may appear, so the test
        // looks for this one text: with b in the pair, pid is flagged but belongs to no key and is
        // reported.
        QStringList const findings = validate(tables.first());
        EXPECT_EQ(findings.contains(QStringLiteral("Warning: Table column not really a foreign key")), c.reported)
            << findings.join('\n').toStdString();
    }
}

TEST(KeyValidation, NormalAndDerivedTablesShareOneKindOfDuplicates)
{
    Project project;
    useLevel(project.model, MVCModel::ValidationMedium);
    PMTableNormal* normal = addTable(project.model, QStringLiteral("T"), {"a"});
    // A table of another class with the same name does clash with the normal one, as both count as
    // tables. The key is also called T and still gets no finding, since keys are compared apart
    // from tables.
    addDerived(project.model, QStringLiteral("T"), {"a"});
    PMKey* key = completeKey(normal, QStringLiteral("T"), QStringLiteral("KC"));
    EXPECT_TRUE(validate(normal).contains(QStringLiteral("Warning: Table name duplicate (T)")));
    EXPECT_TRUE(validate(key).isEmpty());
}

/*
 * Exercises the keys of modelled tables on live model objects: changing their kind, sharing a
 * lifetime with a line or index, looking up both sides, and producing SQL. Tests of kind, lifetime
 * and lookup mostly start from KeyFixture, which builds two tables and a key whose pairs are
 * linked to columns, and may then call makeForeign to give the key a line. Deletions can be
 * queued, so lifetime checks watch objects through QPointer and run doDeferredDeletes before
 * looking. The SQL tests build their own tables and compare whole statements, line breaks
 * included.
 */
#include "TestModel.h"

#include "DHandle.h"
#include "ExceptionHandler.h"
#include "PMIndex.h"
#include "PMKey.h"
#include "PMRefExpression.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

using namespace testcommon;

namespace {

// Runs the deletions that objects asked for with slotDelete.
void doDeferredDeletes()
{
    // Deferred deletions otherwise wait for an event loop. The null receiver makes this cover
    // every object with such an event queued, so a test need not know which ones asked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A child table T (columns a, b, c) and a parent table P (column id); key K
// of T with pairs a -> id and b -> id, linked to their columns.
struct KeyFixture {
    // Must stay the first member: members are built in declaration order, and the initialisers of
    // child and parent read project.model.
    Project project;
    PMTableNormal* child = addTable(project.model, QStringLiteral("T"), {"a", "b", "c"}, QPoint(100, 40));
    PMTableNormal* parent = addTable(project.model, QStringLiteral("P"), {"id"}, QPoint(400, 40));
    PMKey* key = nullptr;

    KeyFixture()
    {
        key = child->getNewKey();
        key->setName(QStringLiteral("K"));
        // Both pairs name the same parent column, so id ends up with two users while a and b have
        // one each. The used-by checks further down rely on these numbers.
        for (char const* name : {"a", "b"}) {
            PMRefExpression* pair = key->getNewRefExpression();
            pair->setChildColumn(QString::fromLatin1(name));
            pair->setParentColumn(QStringLiteral("id"));
            // The names set above are plain text; the relation to the column objects is recorded
            // separately, once for the child side and once for the parent side.
            link(pair, child->getColumn(QString::fromLatin1(name)));
            link(pair, parent->getColumn(QStringLiteral("id")));
        }
    }
    static void link(MVCModel* user, MVCModel* used)
    {
        // The relation is kept at both ends, so both calls belong together: the user lists what it
        // uses, and the used object lists its user. Tests read either end, getListUses on keys and
        // getListUsedBy on columns.
        user->doUsesAdd(used);
        used->doUsedByAdd(user);
    }
    PMColumn* column(char const* name) { return child->getColumn(QString::fromLatin1(name)); }
    // The key turned foreign, its line ending at the parent table.
    PMReference* makeForeign()
    {
        // The kind change creates the line with its far end free. Gluing that end is what gives
        // the key a parent table, so tests that look at the parent side need this helper and not
        // changeKeyType alone. The result is null when no line was made.
        key->changeKeyType(PMFlags::KeyTypeForeign);
        PMReference* line = key->getReference();
        if (line)
            line->doGlue(DLine::EndEnd, parent);
        return line;
    }
    // "p", "u", "f" for each flag of the column; "-" for none.
    QString columnFlags(char const* name)
    {
        // Letters are joined in the fixed order p, u, f, so a column that wrongly kept an old flag
        // gives something like "pu" and fails the comparison with a single letter.
        PMColumn* c = column(name);
        QString flags = QString(c->getPrimaryKey() ? "p" : "") + (c->getUniqueKey() ? "u" : "") +
                        (c->getForeignKey() ? "f" : "");
        return flags.isEmpty() ? QStringLiteral("-") : flags;
    }
};

} // namespace

// Each row takes a fresh fixture, brings the key to its starting kind, changes it once and then
// compares the key's flags, the flags of its columns and the presence of a line. Old flags have to
// go as well as new ones come.
TEST(KeyKinds, ChangeKeyTypeSetsFlagsColumnsAndLine)
{
    struct Case {
        char const* what;
        int from; // 0: none, else a changeKeyType code
        // Unlike in from, a 0 here is really passed to changeKeyType and takes the kind away.
        int to;
        char const* kind; // "p", "u", "f" or "-"
        char const* columns; // flags of a and b (c never has any)
        bool line;
    };
    Case const cases[] = {
        {"none to primary", 0, 1, "p", "p", false},
        {"none to unique", 0, 2, "u", "u", false},
        {"none to foreign", 0, 3, "f", "f", true},
        {"primary to unique", 1, 2, "u", "u", false},
        {"primary to foreign", 1, 3, "f", "f", true},
        {"unique to primary", 2, 1, "p", "p", false},
        {"foreign to primary", 3, 1, "p", "p", false},
        {"foreign to unique", 3, 2, "u", "u", false},
        {"foreign to none", 3, 0, "-", "-", false},
        {"foreign to foreign", 3, 3, "f", "f", true},
        {"primary to none (4)", 1, 4, "-", "-", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        KeyFixture f;
        // Held weakly so that a key deleted along with its old line shows up as null in the
        // assertion below instead of being read after its end.
        QPointer<PMKey> key = f.key;
        // A foreign start goes through makeForeign so that the line also has a parent end whose
        // clean-up can be checked. With a from of 0 neither branch runs and the key stays as the
        // fixture made it.
        if (c.from == PMFlags::KeyTypeForeign)
            ASSERT_NE(f.makeForeign(), nullptr);
        else if (c.from)
            key->changeKeyType(c.from);
        // Has to be taken before the change, since afterwards the key may have no line. It is null
        // for rows that do not start foreign.
        QPointer<PMReference> oldLine = key->getReference();

        key->changeKeyType(c.to);
        // Without this a line that is merely queued for deletion would still look alive to the
        // oldLine check.
        doDeferredDeletes();
        ASSERT_TRUE(key) << "the key survives its kind change";
        QString const kind = QString(key->getPrimary() ? "p" : "") + (key->getUnique() ? "u" : "") +
                             (key->getForeign() ? "f" : "");
        EXPECT_EQ(kind.isEmpty() ? QStringLiteral("-") : kind, QString::fromLatin1(c.kind));
        EXPECT_EQ(f.columnFlags("a"), QString::fromLatin1(c.columns));
        EXPECT_EQ(f.columnFlags("b"), QString::fromLatin1(c.columns));
        EXPECT_EQ(f.columnFlags("c"), QStringLiteral("-"));
        EXPECT_EQ(key->getReference() != nullptr, c.line);
        // Asking for the foreign kind again must not build a second line, hence the same object
        // and a count of one in the whole model.
        if (c.from == PMFlags::KeyTypeForeign && c.line) {
            EXPECT_EQ(key->getReference(), oldLine.data()) << "the line is kept";
            EXPECT_EQ(f.project.model->getModels(QString(), QString(), QStringLiteral("PMReference"), -1).size(), 1);
        }
        // Losing the foreign kind undoes just the parent half of the pairs: their parent column
        // names are emptied and id drops from two users to none. The child half stays, so a still
        // has its one user, the pair.
        if (c.from == PMFlags::KeyTypeForeign && !c.line) {
            EXPECT_FALSE(oldLine) << "the old line is deleted";
            for (MVCModel* pair : key->getRefExpressionColumns())
                EXPECT_EQ(static_cast<PMRefExpression*>(pair)->getParentColumn(), QString());
            EXPECT_TRUE(f.parent->getColumn(QStringLiteral("id"))->getListUsedBy().isEmpty());
            EXPECT_EQ(f.column("a")->getListUsedBy().size(), 1) << "child columns stay linked";
        }
    }
}

TEST(KeyKinds, NewLineIsNamedGluedAndLaidOutFromTheTableCentre)
{
    KeyFixture f;
    f.key->changeKeyType(PMFlags::KeyTypePrimary);
    // Coming from another kind, the key is already named when its line is created, which is how
    // the line can take over the name K.
    f.key->changeKeyType(PMFlags::KeyTypeForeign);
    PMReference* line = f.key->getReference();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getName(), QStringLiteral("K"));
    EXPECT_EQ(line->getKey(), f.key);
    EXPECT_TRUE(f.key->getListUses().contains(line));
    // The layout is derived from the child table alone: the line begins at the centre of its
    // rectangle and ends 50 to the right and 150 below. A centre of (120, 60) would give an end of
    // (170, 210).
    QPoint const centre = f.child->boundingRect().center();
    EXPECT_EQ(line->getHandleBegin()->getPosition(), centre);
    EXPECT_EQ(line->getHandleEnd()->getPosition(), centre + QPoint(50, 150));
    // The begin is attached to the child at once, but the far end hangs free. A new foreign key
    // therefore has a line and still no parent table until someone glues that end.
    EXPECT_EQ(line->connector(DLine::EndBegin), f.child);
    EXPECT_EQ(line->connector(DLine::EndEnd), nullptr);
    EXPECT_EQ(f.key->getParentTableObject(), nullptr);
}

TEST(KeyKinds, ForeignWithoutAReferenceFactoryKeepsNoLine)
{
    KeyFixture f;
    // Makes the model deliver no object for this class. The key must then still become foreign and
    // live without a line, so callers of getReference have to expect null even for a foreign key.
    f.project.model->nullKinds.insert(QStringLiteral("PMReference"));
    f.key->changeKeyType(PMFlags::KeyTypeForeign);
    EXPECT_TRUE(f.key->getForeign());
    EXPECT_EQ(f.key->getReference(), nullptr);
}

TEST(KeyKinds, ForeignColumnsAreRemoteUnlessTheKeyReferencesItsOwnTable)
{
    struct Case {
        char const* what;
        int parent; // 0 no line, 1 the other table, 2 the own table
        bool remote;
    };
    Case const cases[] = {{"no line", 0, true}, {"other table", 1, true}, {"self reference", 2, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        KeyFixture f;
        if (c.parent) {
            f.key->changeKeyType(PMFlags::KeyTypeForeign);
            // Row 2 glues the end back to the child, which makes the key reference its own table.
            f.key->getReference()->doGlue(DLine::EndEnd, c.parent == 1 ? f.parent : f.child);
        }
        // The flags are set again after gluing because the remote flag depends on where the line
        // ends. In rows 1 and 2 changeKeyType ran while the far end was still free, too early to
        // know about a self reference.
        f.key->setForeign(true);
        EXPECT_TRUE(f.column("a")->getForeignKey());
        EXPECT_EQ(f.column("a")->getForeignKeyRemote(), c.remote);
        EXPECT_EQ(f.column("b")->getForeignKeyRemote(), c.remote);
    }
}

// Key and owned object form a pair in which deleting one takes the other along. The rows try both
// directions for a line and for an index, plus a key that gave up ownership and so outlives its
// line.
TEST(KeyOwnership, KeyLineAndIndexDieTogetherFromEitherSide)
{
    struct Case {
        char const* what;
        bool index; // the owned object is an index, else the line
        bool deleteKey; // else the owned object is deleted
        bool released; // the key gave up owning its line first
    };
    Case const cases[] = {
        {"deleting the key deletes its line", false, true, false},
        {"deleting the line deletes its key", false, false, false},
        {"a key that does not own its line outlives it", false, false, true},
        {"deleting the key deletes its index", true, true, false},
        {"deleting the index deletes its key", true, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        KeyFixture f;
        QPointer<PMKey> key = f.key;
        QPointer<MVCModel> owned;
        if (c.index) {
            PMIndex* index = f.child->getNewIndex();
            index->setName(QStringLiteral("K"));
            // Linking is all it takes: the key finds its index among the objects it uses, as the
            // next check shows.
            KeyFixture::link(key, index);
            EXPECT_EQ(key->getIndex(), index);
            owned = index;
        } else {
            owned = f.makeForeign();
        }
        ASSERT_TRUE(owned);
        // Must come before the deletion, because ownership decides at that moment whether the key
        // follows its line.
        if (c.released)
            key->clearFlag(8);
        // The chosen side is deleted directly, while its partner may go only when the queued
        // deletions run, so the checks wait for those.
        if (c.deleteKey)
            delete key.data();
        else
            delete owned.data();
        doDeferredDeletes();
        EXPECT_FALSE(owned);
        // The key survives in the released row and in no other, so that field doubles as the
        // expected value.
        EXPECT_EQ(bool(key), c.released);
        // A surviving key must have let go of the deleted line, or its uses list would hold a
        // dangling pointer.
        if (key) {
            EXPECT_EQ(key->getReference(), nullptr);
            EXPECT_TRUE(key->getListUses().isEmpty());
        }
        // The key's columns lose its flags when it dies.
        EXPECT_FALSE(f.column("a")->getForeignKey() && !key);
    }
}

TEST(KeyOwnership, DeletingTheTableTakesKeyLineAndIndex)
{
    KeyFixture f;
    QPointer<PMReference> line = f.makeForeign();
    PMIndex* index = f.child->getNewIndex();
    KeyFixture::link(f.key, index);
    QPointer<PMIndex> indexAlive = index;
    // From here on f.child and f.key are dangling, so the checks touch just the weak pointers and
    // the parent table. That table survives, but its column id must no longer list the pairs that
    // died with the key.
    delete f.child;
    doDeferredDeletes();
    EXPECT_FALSE(line);
    EXPECT_FALSE(indexAlive);
    EXPECT_TRUE(f.parent->getColumn(QStringLiteral("id"))->getListUsedBy().isEmpty());
}

TEST(KeyLookups, TablesSidesNamesAndOptions)
{
    KeyFixture f;
    PMKey* key = f.key;
    // Side 0 is the child table and side 1 the parent. Without a line there is no parent, which
    // shows as a null object and a null name.
    EXPECT_EQ(key->getTableObject(0), f.child);
    EXPECT_EQ(key->getTableObject(1), nullptr);
    EXPECT_TRUE(key->getParentTable().isNull());
    EXPECT_EQ(key->getChildTable(), QStringLiteral("T"));
    EXPECT_EQ(key->getTextField(), 0);
    // A side other than 0 or 1 returns nothing and is counted as a failure rather than thrown. The
    // counter is shared, so the test compares a difference: two bad calls, two more failures.
    int const failures = ExceptionHandler::getFailureCount();
    EXPECT_EQ(key->getTableObject(2), nullptr);
    EXPECT_TRUE(key->getTable(2).isNull());
    EXPECT_EQ(ExceptionHandler::getFailureCount(), failures + 2);

    f.makeForeign();
    EXPECT_EQ(key->getTableObject(1), f.parent);
    EXPECT_EQ(key->getTable(1), QStringLiteral("P"));
    EXPECT_EQ(key->getParentTable(), QStringLiteral("P"));
    // The value lives on the line; the key passes it on in both directions, and answered 0 above
    // while it had no line.
    key->setTextField(2);
    EXPECT_EQ(key->getReference()->getTextField(), 2);
    EXPECT_EQ(key->getTextField(), 2);

    // The order counts, as lists are compared element by element. The key offers these choices
    // although it reports none of the options as available.
    QStringList const options = {"CASCADE", "SET NULL", "NO ACTION", "SET DEFAULT"};
    EXPECT_EQ(key->getOnDeleteOptions(), options);
    EXPECT_EQ(key->getOnUpdateOptions(), options);
    EXPECT_FALSE(key->hasOnDeleteOption() || key->hasOnUpdateOption() || key->hasMatchOption() ||
                 key->hasDeferrableOption());

    // A key without a table has no model that could make a line, so turning it foreign sets the
    // flag and nothing else.
    PMKey orphan(nullptr);
    EXPECT_EQ(orphan.getModel(), nullptr);
    EXPECT_EQ(orphan.getChildTable(), QStringLiteral(""));
    orphan.changeKeyType(PMFlags::KeyTypeForeign);
    EXPECT_TRUE(orphan.getForeign());
    EXPECT_EQ(orphan.getReference(), nullptr);
}

TEST(KeyLookups, TreeTextAndPreSaveIds)
{
    KeyFixture f;
    // Everything but a primary key carries the <ak> mark here, even a key with no kind yet.
    EXPECT_EQ(f.key->getListViewItemText(), QStringLiteral("K <ak>"));
    f.key->setPrimary(true);
    EXPECT_EQ(f.key->getListViewItemText(), QStringLiteral("K <pk>"));
    EXPECT_EQ(f.key->getOID(), 0);
    // An id is given out only where there is none: 0 becomes a positive number, whereas the 7 set
    // below must be kept.
    f.key->doPreSave();
    EXPECT_GT(f.key->getOID(), 0);
    PMKey* other = f.child->getNewKey();
    other->setOID(7);
    other->doPreSave();
    EXPECT_EQ(other->getOID(), 7);
}

namespace {

// A line whose module text is fixed, or that asks its key back as the base
// line does.
class TextLine : public PMReference {
public:
    // In the last initialiser the outer text is the member and the inner one the parameter, which
    // is moved from.
    TextLine(PMModel* model, QString text) : PMReference(QPoint(0, 0), model, nullptr), text(std::move(text)) {}
    // With a null text the question goes back to the key, which itself asks its line, so the key
    // has to break the circle. getKey is used unchecked: the line must already belong to a key.
    QString getSQLCreate(bool) override { return text.isNull() ? getKey()->getSQLCreate(false) : text; }
    QString getSQLDrop(bool) override { return text.isNull() ? getKey()->getSQLDrop(false) : text; }
    QString text;
};

} // namespace

// Each row makes one key and compares its create and drop statements. A key without a kind has no
// create text but can still be dropped by name.
TEST(KeySql, ConstraintTexts)
{
    struct Case {
        char const* what;
        char const* table;
        char const* key;
        QStringList columns;
        int kind; // changeKeyType code, 0 none
        char const* create;
        char const* drop;
    };
    Case const cases[] = {
        {"primary", "ORDERS", "PK_ORDERS", {"ID", "LINE"}, 1,
         "ALTER TABLE ORDERS ADD CONSTRAINT PK_ORDERS \nPRIMARY KEY ( ID,LINE )\n",
         "ALTER TABLE ORDERS DROP CONSTRAINT PK_ORDERS\n"},
        {"unique", "T", "U_C", {"C"}, 2, "ALTER TABLE T ADD CONSTRAINT U_C \nUNIQUE KEY ( C )\n",
         "ALTER TABLE T DROP CONSTRAINT U_C\n"},
        {"no pairs", "T", "PK", {}, 1, "ALTER TABLE T ADD CONSTRAINT PK \nPRIMARY KEY (  )\n",
         "ALTER TABLE T DROP CONSTRAINT PK\n"},
        {"empty child column", "T", "PK", {"A", "", "B"}, 1, "ALTER TABLE T ADD CONSTRAINT PK \nPRIMARY KEY ( A,,B )\n",
         "ALTER TABLE T DROP CONSTRAINT PK\n"},
        {"leading empty child column", "T", "PK", {"", "B"}, 1, "ALTER TABLE T ADD CONSTRAINT PK \nPRIMARY KEY ( B )\n",
         "ALTER TABLE T DROP CONSTRAINT PK\n"},
        {"empty name", "T", "", {"A"}, 2, "ALTER TABLE T ADD CONSTRAINT  \nUNIQUE KEY ( A )\n",
         "ALTER TABLE T DROP CONSTRAINT \n"},
        {"no kind", "T", "K", {"A"}, 0, "", "ALTER TABLE T DROP CONSTRAINT K\n"},
        {"names that need quoting", "order lines", "1st", {"a\"b", "_ok9"}, 1,
         "ALTER TABLE \"order lines\" ADD CONSTRAINT \"1st\" \nPRIMARY KEY ( \"a\"\"b\",_ok9 )\n",
         "ALTER TABLE \"order lines\" DROP CONSTRAINT \"1st\"\n"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Project project;
        PMTableNormal* table = addTable(project.model, QString::fromUtf8(c.table));
        PMKey* key = table->getNewKey();
        key->setName(QString::fromUtf8(c.key));
        // The table has no columns at all here; the statement is built from the names in the
        // pairs, in their order.
        for (QString const& column : c.columns)
            key->getNewRefExpression()->setChildColumn(column);
        key->changeKeyType(c.kind);
        // For these keys the argument must make no difference, so both values are held to the same
        // texts.
        for (bool flag : {false, true}) {
            EXPECT_EQ(key->getSQLCreate(flag), QString::fromUtf8(c.create));
            EXPECT_EQ(key->getSQLDrop(flag), QString::fromUtf8(c.drop));
        }
    }
}

TEST(KeySql, PrimaryWinsOverUniqueAndKeysOutsideATableHaveNoText)
{
    Project project;
    PMTableNormal* table = addTable(project.model, QStringLiteral("T"));
    // The key starts unique and becomes primary through setPrimary, not through changeKeyType, and
    // the statement must then name the primary kind alone.
    PMKey* key = table->getNewKey(QStringLiteral("K"), PMFlags::KeyUnique, nullptr);
    key->setPrimary(true);
    EXPECT_EQ(key->getSQLCreate(false), QStringLiteral("ALTER TABLE T ADD CONSTRAINT K \nPRIMARY KEY (  )\n"));
    // With no table there is no name to put after ALTER TABLE, so both texts are empty even though
    // the kind is set.
    PMKey orphan(nullptr);
    orphan.setPrimary(true);
    EXPECT_TRUE(orphan.getSQLCreate(false).isEmpty());
    EXPECT_TRUE(orphan.getSQLDrop(false).isEmpty());
}

// A foreign key leaves its SQL to its line. The rows cover a line with its own text, a line that
// asks the key back, and a foreign key with no line at all.
TEST(KeySql, ForeignKeyTextsAreTheLinesAndTheRoundTripEndsEmpty)
{
    struct Case {
        char const* what;
        bool line;
        QString lineText; // null: the line asks its key back
        char const* create;
        char const* drop;
        bool asserts;
    };
    Case const cases[] = {
        {"module line", true, QStringLiteral("FK TEXT"), "FK TEXT", "FK TEXT", false},
        {"base line asking back", true, QString(), "", "", false},
        {"no line", false, QString(), "", "ALTER TABLE T DROP CONSTRAINT FK\n", true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Project project;
        PMTableNormal* table = addTable(project.model, QStringLiteral("T"), {"a"});
        PMReference* line = c.line ? new TextLine(project.model, c.lineText) : nullptr;
        PMKey* key = table->getNewKey(QStringLiteral("FK"), PMFlags::KeyForeign, line);
        int const failures = ExceptionHandler::getFailureCount();
        EXPECT_EQ(key->getSQLCreate(true), QString::fromUtf8(c.create));
        EXPECT_EQ(key->getSQLDrop(true), QString::fromUtf8(c.drop));
        // Without a line the create and drop calls together count one failure, and the drop still
        // falls back to the plain statement. With a line neither call may count one.
        EXPECT_EQ(ExceptionHandler::getFailureCount() - failures, c.asserts ? 1 : 0);
        // Starting from the line enters the circle at its other end, which has to stop with the
        // same result.
        if (line) {
            EXPECT_EQ(line->getSQLCreate(true), QString::fromUtf8(c.create));
            EXPECT_EQ(line->getSQLDrop(true), QString::fromUtf8(c.drop));
        }
    }
}

TEST(KeySql, ModelQuotesTheAnsiWay)
{
    Project project;
    struct Case {
        char const* name;
        char const* quoted;
    };
    // The model quotes whatever it is given, even plain, while the constraint texts above leave
    // simple names bare. A quote inside the name is doubled: a"b has one and comes out as "a""b".
    Case const cases[] = {{"plain", "\"plain\""}, {"a\"b", "\"a\"\"b\""}, {"", "\"\""}};
    for (Case const& c : cases)
        EXPECT_EQ(project.model->getQuotedIdentifier(QString::fromUtf8(c.name)), QString::fromUtf8(c.quoted));
}

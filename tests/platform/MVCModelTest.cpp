/*
 * Exercises the MVCModel object tree with GoogleTest: look-ups by name, schema, class, id and
 * path, duplicate search, use links between objects, validation findings, text encoding, XML
 * loading and saving, and list view items. A test builds a small tree, usually under a root on the
 * stack that owns its heap children, changes it, and asks the same question again, so that an
 * answer kept from before the change shows up as a failure. Objects carry a short object name as
 * label, and labels() turns a result list into one string of these, which makes the expected order
 * part of the check. Several tests run the same expectations on a parent with few and with many
 * children, since the two cases are looked up in different ways.
 */
#include "Diagnostics.h"
#include "MVCContainer.h"
#include "MVCControllerListViewItem.h"
#include "MVCModelFile.h"
#include "PlatformTestTypes.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDomDocument>
#include <QPointer>

#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Labels the object for failure messages and for labels(), apart from the model's own name. Name
// and schema are set after construction, when the object already hangs under its parent, so the
// parent's look-ups have to follow the change. The parent owns the result; with a null parent the
// caller does.
template <class T>
T* make(QObject* parent, char const* label, QString const& name = QString(), QString const& schema = QString())
{
    T* object = new T(parent);
    object->setObjectName(QString::fromLatin1(label));
    object->setName(name);
    object->setSchema(schema);
    return object;
}

// root
//   a    TBase    "a" s1
//     a1   TDerived "x"
//       a1a  TBase    "x" s1
//     a2   TOther   "x"
//   b    TDerived "x" s2
//   c    TOther   "c"
struct QueryTree {
    // Members are initialised in the order of their declaration, so a parent has to stand above
    // its children. Only root is held by value; the others are plain pointers to objects that root
    // deletes. The order a, b, c is also the child order that the expected lists rely on.
    TBase root{nullptr, "root"};
    TBase* a = make<TBase>(&root, "a", "a", "s1");
    TDerived* a1 = make<TDerived>(a, "a1", "x");
    TBase* a1a = make<TBase>(a1, "a1a", "x", "s1");
    TOther* a2 = make<TOther>(a, "a2", "x");
    TDerived* b = make<TDerived>(&root, "b", "x", "s2");
    TOther* c = make<TOther>(&root, "c", "c");
};

// Enters the link on both sides: used then appears in getListUses() of user, and user in
// getListUsedBy() of used. Tests on deletion look at both lists, so a link made with one call
// alone would not do.
void link(MVCModel* user, MVCModel* used)
{
    user->doUsesAdd(used);
    used->doUsedByAdd(user);
}

// Turns "4,9" into two id items, 4 and then 9. Empty parts are skipped, so an empty string gives
// an empty path and not a path with id 0.
VTLObjectPathList oidPath(QString const& ids)
{
    VTLObjectPathList path;
    for (QString const& id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
        path.append(VTLObjectPathItem(VTLObjectPathItem::TypeOID, id.toInt()));
    return path;
}

} // namespace

// The filters are combined, and an empty one lets everything pass. Depth 1 takes the children, 2
// the grandchildren as well, -1 the whole subtree and 0 nothing. An object that fails the filter
// is still descended into: name "x" at depth 2 finds a1 although its parent is named "a".
TEST(MVCModelQueries, GetModelsByClassNameSchemaAndDepth)
{
    QueryTree t;
    struct Case {
        char const* name;
        char const* schema;
        char const* className;
        int depth;
        char const* expected;
    };
    // The expected order is parent before children, siblings in child order. For "TBase" at depth
    // 2 that is a, a1, b: a1a lies one level too deep, and a2 and c are TOther. A class name also
    // matches objects of derived classes, as "MVCModel" shows by finding them all.
    Case const cases[] = {
        {"", "", "TBase", 1, "a b"},
        {"", "", "TBase", 2, "a a1 b"},
        {"", "", "TBase", -1, "a a1 a1a b"},
        {"", "", "", -1, "a a1 a1a a2 b c"},
        {"", "", "MVCModel", 2, "a a1 a2 b c"},
        {"", "", "TOther", -1, "a2 c"},
        {"", "", "TDerived", -1, ""},
        {"x", "", "", 1, "b"},
        {"x", "", "", 2, "a1 a2 b"},
        {"x", "", "", -1, "a1 a1a a2 b"},
        {"x", "", "TBase", -1, "a1 a1a b"},
        {"x", "", "TOther", -1, "a2"},
        {"x", "s1", "", -1, "a1a"},
        {"x", "s2", "", 1, "b"},
        {"x", "", "TBase", 1, "b"},
        {"x", "", "TOther", 1, ""},
        {"x", "s1", "", 1, ""},
        {"", "s1", "", -1, "a a1a"},
        {"nobody", "", "", -1, ""},
        {"", "", "", 0, ""},
    };
    for (Case const& k : cases) {
        ModelList found = t.root.getModels(QString::fromLatin1(k.name), QString::fromLatin1(k.schema),
                                           QString::fromLatin1(k.className), k.depth);
        EXPECT_EQ(labels(found), QString::fromLatin1(k.expected))
            << "name '" << k.name << "' schema '" << k.schema << "' class '" << k.className << "' depth " << k.depth;
    }
    // The search starts below the object asked, so a itself is missing from its own result, and so
    // are its siblings b and c.
    EXPECT_EQ(labels(t.a->getModels(QString(), QString(), QString(), -1)), QStringLiteral("a1 a1a a2"));
    // A TDerived reports the class name of its base. That is why the query for "TDerived" above
    // comes back empty while "TBase" finds a1 and b.
    EXPECT_EQ(t.b->getClassName(), QStringLiteral("TBase"));
}

// The search begins at the parent and climbs until a class fits. An empty or null class name
// accepts the first parent. From a1a the climb passes a1, a and root, none of them a TOther, so
// that case ends in null; the root has nowhere to climb and gives null too.
TEST(MVCModelQueries, GetParentByClass)
{
    QueryTree t;
    struct Case {
        MVCModel* object;
        char const* className;
        MVCModel* expected;
    };
    Case const cases[] = {
        {t.a1a, "TBase", t.a1}, // a TDerived answers to its base's name
        {t.a1a, "", t.a1},
        {t.a1a, nullptr, t.a1},
        {t.a1a, "TOther", nullptr},
        {t.a2, "TOther", nullptr}, // itself does not count
        {t.a2, "MVCModel", t.a},
        {t.c, "TBase", &t.root},
        {&t.root, "TBase", nullptr},
    };
    for (Case const& k : cases)
        EXPECT_EQ(k.object->getParent(k.className), k.expected)
            << qPrintable(k.object->objectName()) << " / " << (k.className ? k.className : "(null)");
}

TEST(MVCModelQueries, GetChildFollowsRenumberingAndReparenting)
{
    TBase p(nullptr);
    TBase q(nullptr);
    TBase* c1 = new TBase(&p);
    TBase* c2 = new TBase(&p);
    // Neither child has been given an id yet, and such a child must not be found under 0.
    EXPECT_EQ(p.getChild(0), nullptr);
    c1->setOID(5);
    EXPECT_EQ(p.getChild(5), c1);
    // Renumbering has to take the old entry away as well as add the new one, or 5 would still lead
    // to c1.
    c1->setOID(7);
    EXPECT_EQ(p.getChild(5), nullptr);
    EXPECT_EQ(p.getChild(7), c1);
    // The id 5 that c1 gave up is free again and must now lead to the other child.
    c2->setOID(5);
    EXPECT_EQ(p.getChild(5), c2);

    c2->setName(QStringLiteral("moved"));
    // Changing the parent has to move the child out of the look-ups of p, by id and by name, and
    // into those of q.
    c2->setParent(&q);
    EXPECT_EQ(p.getChild(5), nullptr);
    EXPECT_EQ(q.getChild(5), c2);
    EXPECT_TRUE(p.getChildrenNamed(QStringLiteral("moved")).isEmpty());
    EXPECT_EQ(q.getChildrenNamed(QStringLiteral("moved")), ModelList{c2});
    // A renumbering after the move has to reach the new parent q. If the child were still tied to
    // p, q would go on answering for 5.
    c2->setOID(6);
    EXPECT_EQ(q.getChild(6), c2);
    EXPECT_EQ(q.getChild(5), nullptr);

    // Deleting the child must clear its entry, otherwise p would hand out a pointer to a destroyed
    // object.
    delete c1;
    EXPECT_EQ(p.getChild(7), nullptr);
}

// A parent with a few children scans them; one with many hashes them. Both
// must answer alike: by id the child that took the id first, by name all of
// them in child order.
TEST(MVCModelQueries, FewAndManyChildrenAnswerAlike)
{
    // few never holds more than five children while the steps run; many starts with 20 fillers on
    // top of the same ones. The same changes are made to both, so any difference in the answers
    // comes from the way of looking up.
    TBase few(nullptr);
    TBase many(nullptr);
    // The fillers use ids 1000 to 1019 and names of their own, clear of the ids -1 to 4 and the
    // names that check() asks for. They come first in child order, which check() relies on when it
    // cuts them off.
    for (int i = 0; i < 20; ++i) {
        TBase* filler = make<TBase>(&many, "filler", QStringLiteral("filler%1").arg(i));
        filler->setOID(1000 + i);
    }
    TBase elsewhere(nullptr);
    struct Twin {
        TBase* inFew;
        TBase* inMany;
    };
    // Makes one child in each parent with the same label, name and id. The calls are made in the
    // same order for both, so the child order and the order in which ids are taken agree.
    auto both = [&](char const* label, int oid, char const* name) {
        Twin twin{make<TBase>(&few, label, QString::fromLatin1(name)), make<TBase>(&many, label, QString::fromLatin1(name))};
        twin.inFew->setOID(oid);
        twin.inMany->setOID(oid);
        return twin;
    };
    // Twins are different objects, so they are compared by label, with an empty string standing
    // for no child found. It has to be called after a change has been made to both twins, not
    // between the two.
    auto check = [&](char const* step) {
        SCOPED_TRACE(step);
        for (int oid = -1; oid <= 4; ++oid) {
            MVCModel* a = few.getChild(oid);
            MVCModel* b = many.getChild(oid);
            EXPECT_EQ(a ? a->objectName() : QString(), b ? b->objectName() : QString()) << "id " << oid;
        }
        for (char const* name : {"x", "y", "z", ""}) {
            QString const text = QString::fromLatin1(name);
            EXPECT_EQ(labels(few.getChildrenNamed(text)), labels(many.getChildrenNamed(text))) << name;
            // An empty name means no filter here, so many also returns its 20 fillers. They are
            // its first children, and mid(20) leaves just the twins for the comparison.
            EXPECT_EQ(labels(few.getModels(text, QString(), QString(), 1)),
                      labels(many.getModels(text, QString(), QString(), 1).mid(text.isEmpty() ? 20 : 0)))
                << name;
        }
    };

    // a and b both take id 1, a first. The steps below shift who holds that id and in which order,
    // which is where a scan and a hash would most easily disagree.
    Twin a = both("a", 1, "x");
    Twin b = both("b", 1, "y");
    Twin c = both("c", 2, "x");
    Twin d = both("d", 0, "z");
    check("built");
    // check() only shows that both parents agree; this pins down which answer is right. a took id
    // 1 before b.
    EXPECT_EQ(few.getChild(1), a.inFew);
    for (TBase* m : {a.inFew, a.inMany})
        m->setOID(3);
    check("a renumbered away");
    // a takes id 1 again, but b has held it all the while and is now the earlier holder. That a
    // comes first in child order does not count.
    for (TBase* m : {a.inFew, a.inMany})
        m->setOID(1);
    check("a renumbered back, after b");
    EXPECT_EQ(few.getChild(1), b.inFew);
    // d becomes the third holder of id 1, after b and a. Deleting b must then bring a forward, not
    // d.
    for (TBase* m : {d.inFew, d.inMany})
        m->setOID(1);
    delete b.inFew;
    delete b.inMany;
    check("b deleted");
    EXPECT_EQ(few.getChild(1), a.inFew);
    for (TBase* m : {c.inFew, c.inMany})
        m->setName(QStringLiteral("y"));
    check("c renamed");
    // e gets its name and id under another parent, so both have to be taken over by the move
    // itself; no setter is called afterwards. It joins the holders of id 1 behind a and d.
    for (TBase* parent : {&few, &many}) {
        TBase* e = make<TBase>(&elsewhere, "e", QStringLiteral("x"));
        e->setOID(1);
        e->setParent(parent);
    }
    check("e moved in");
    delete a.inFew;
    delete a.inMany;
    check("a deleted");
    // With b and a gone, d remains as the earliest holder, ahead of e, which was moved in later.
    EXPECT_EQ(few.getChild(1), d.inFew);

    // Growing past the scan keeps every answer.
    MVCModel* const before = few.getChild(1);
    // By now e alone is named "x", as a is deleted and c was renamed to "y". The list is taken
    // before the growth to be compared with the one after it.
    QString const named = labels(few.getChildrenNamed(QStringLiteral("x")));
    // Takes few from three children to 23. The ids 2000 to 2019 do not touch the answers saved
    // above.
    for (int i = 0; i < 20; ++i)
        make<TBase>(&few, "filler", QStringLiteral("filler%1").arg(i))->setOID(2000 + i);
    EXPECT_EQ(few.getChild(1), before);
    EXPECT_EQ(labels(few.getChildrenNamed(QStringLiteral("x"))), named);
    // The last child added has i = 19, thus id 2019 and name "filler19"; it is found together with
    // those from before the growth.
    EXPECT_EQ(few.getChild(2019)->getName(), QStringLiteral("filler19"));
}

// The list for a name is in child order, not in the order in which the children got the name. The
// same question is also put through getModels() at depth 1, which has to give the same answer.
TEST(MVCModelQueries, ChildrenNamedFollowRenamesInChildOrder)
{
    TBase p(nullptr);
    TBase* c1 = make<TBase>(&p, "c1", "a");
    TBase* c2 = make<TBase>(&p, "c2", "b");
    TBase* c3 = make<TBase>(&p, "c3", "a");
    auto named = [&](char const* name) { return labels(p.getChildrenNamed(QString::fromLatin1(name))); };
    auto modelsNamed = [&](char const* name) {
        return labels(p.getModels(QString::fromLatin1(name), QString(), QString(), 1));
    };

    EXPECT_EQ(named("a"), QStringLiteral("c1 c3"));
    EXPECT_EQ(named("b"), QStringLiteral("c2"));

    // c2 gets the name last but stands between c1 and c3 among the children, so appending it to
    // the end of the list for "a" would be wrong.
    c2->setName(QStringLiteral("a"));
    EXPECT_EQ(named("a"), QStringLiteral("c1 c2 c3"));
    EXPECT_EQ(modelsNamed("a"), QStringLiteral("c1 c2 c3"));
    EXPECT_EQ(named("b"), QString());

    // The renamed child has to leave the list of its old name and open a new one for "z".
    c1->setName(QStringLiteral("z"));
    EXPECT_EQ(named("a"), QStringLiteral("c2 c3"));
    EXPECT_EQ(named("z"), QStringLiteral("c1"));
    EXPECT_EQ(modelsNamed("z"), QStringLiteral("c1"));

    // A deleted child has to leave the list of its name, leaving c2 alone of the three that once
    // were named "a".
    delete c3;
    EXPECT_EQ(named("a"), QStringLiteral("c2"));
    EXPECT_EQ(modelsNamed("a"), QStringLiteral("c2"));
}

TEST(MVCModelQueries, NextOIDPassesChildrenWithIds)
{
    TBase p(nullptr);
    // With false the next id is only looked at, so asking twice gives 1 twice. With true it is
    // taken: the call still returns 1, and the next look gives 2.
    EXPECT_EQ(p.getNextOID(false), 1);
    EXPECT_EQ(p.getNextOID(false), 1);
    EXPECT_EQ(p.getNextOID(true), 1);
    EXPECT_EQ(p.getNextOID(false), 2);

    (new TBase(&p))->setOID(10);
    EXPECT_EQ(p.getNextOID(false), 11);
    (new TBase(&p))->setOID(3);
    // An id below the highest one does not pull the counter back. After 10 the next id stays 11,
    // even though 3 was assigned last.
    EXPECT_EQ(p.getNextOID(false), 11);

    TBase* moved = new TBase(nullptr);
    moved->setOID(20);
    // The id was set while the object had no parent, so p first learns of 20 when the child
    // arrives. The next id must then be 21.
    moved->setParent(&p);
    EXPECT_EQ(p.getNextOID(true), 21);
    EXPECT_EQ(p.getNextOID(false), 22);

    // The largest id from a file must not wrap the counter round.
    (new TBase(&p))->setOID(std::numeric_limits<int>::max());
    // 22 is what the counter stood at before the child with the largest int came in. That child is
    // passed over in the count, since one more than its id does not fit into an int.
    EXPECT_EQ(p.getNextOID(true), 22);
    EXPECT_GT(p.getNextOID(false), 0);
}

namespace {

// Siblings of other names and class, enough to make the parent hash its
// children instead of scanning them.
void padChildren(MVCModel* parent, int count)
{
    // Names and codes are numbered, so no padding child is a duplicate of another one, and none
    // matches the names and codes used in the tests. A count of 0 leaves the parent as it is.
    for (int i = 0; i < count; ++i) {
        MVCModel* m = new TOther(parent);
        m->setName(QStringLiteral("pad%1").arg(i));
        m->setCode(QStringLiteral("pad%1").arg(i));
    }
}

} // namespace

// A child duplicates another one of the same kind with an equal name or code. Passing a flag asks
// for that comparison, and null leaves it out. The result is a sibling and not the object asked
// about; the flags tell which of the comparisons found something.
TEST(MVCModelQueries, GetDuplicateByNameAndCode)
{
    for (int padding : {0, 40}) {
        SCOPED_TRACE(padding);
        TBase p(nullptr);
        padChildren(&p, padding);
        auto child = [&](MVCModel* m, char const* label, char const* name, char const* code) {
            m->setObjectName(QString::fromLatin1(label));
            m->setName(QString::fromLatin1(name));
            m->setCode(QString::fromLatin1(code));
            return m;
        };
        MVCModel* n1 = child(new TBase(&p), "n1", "n", "c1");
        MVCModel* n2 = child(new TBase(&p), "n2", "n", "c2");
        MVCModel* o1 = child(new TOther(&p), "o1", "n", "c1");
        MVCModel* d1 = child(new TDerived(&p), "d1", "m", "c1"); // same class as TBase
        MVCModel* u1 = child(new TOther(&p), "u1", "u", "k");
        struct Case {
            MVCModel* object;
            bool byName;
            bool byCode;
            MVCModel* expected;
            bool nameFound;
            bool codeFound;
        };
        // For n1 the name finds n2 and the code c1 finds d1; with both asked, both flags are set
        // and n2 is returned. For d1 the name "m" is unique, so the answer n1 comes from the code.
        // o1 shares name and code with n1 but is a TOther, so nothing is found.
        Case const cases[] = {
            {n1, true, true, n2, true, true},
            {n1, true, false, n2, true, false},
            {n1, false, true, d1, false, true},
            {n1, false, false, nullptr, false, false},
            {d1, true, true, n1, false, true},
            {o1, true, true, nullptr, false, false},
            {u1, true, true, nullptr, false, false},
        };
        for (Case const& k : cases) {
            // The flags start as false, and one that is not passed stays so. This lets the table
            // hold false for a comparison that was not asked for.
            bool nameFlag = false;
            bool codeFlag = false;
            MVCModel* found = p.getDuplicate(k.object, k.byName ? &nameFlag : nullptr, k.byCode ? &codeFlag : nullptr);
            SCOPED_TRACE(qPrintable(QStringLiteral("%1 name %2 code %3")
                                        .arg(k.object->objectName())
                                        .arg(k.byName)
                                        .arg(k.byCode)));
            EXPECT_EQ(found, k.expected);
            EXPECT_EQ(nameFlag, k.nameFound);
            EXPECT_EQ(codeFlag, k.codeFound);
        }
    }
}

TEST(MVCModelQueries, GetDuplicateFollowsChangesOfTheSiblings)
{
    for (int padding : {0, 40}) {
        SCOPED_TRACE(padding);
        TBase p(nullptr);
        padChildren(&p, padding);
        MVCModel* a = new TBase(&p);
        MVCModel* b = new TBase(&p);
        MVCModel* c = new TBase(&p);
        a->setName(QStringLiteral("x"));
        b->setName(QStringLiteral("x"));
        c->setName(QStringLiteral("y"));
        bool flag = false;
        // a and b find each other, which shows that the object asked about is left out of its own
        // search.
        EXPECT_EQ(p.getDuplicate(a, &flag, nullptr), b);
        EXPECT_EQ(p.getDuplicate(b, &flag, nullptr), a);
        EXPECT_EQ(p.getDuplicate(c, &flag, nullptr), nullptr);

        // Each change of a name, a code or the children is seen by the next question.
        struct Step {
            char const* what;
            std::function<void()> change;
            MVCModel* asked;
            bool byCode;
            MVCModel* expected;
        };
        // d exists from the start but has no name yet, so it does not disturb the first steps. It
        // comes in when a step names it "y".
        MVCModel* d = new TBase(&p);
        // The steps build on each other and must stay in this order. After "d named y" the
        // children b, c and d share the name, and b is expected as the first in child order.
        // Deleting b leaves c, and moving c away leaves d alone. No step after the deletion asks
        // for b or expects it.
        Step const steps[] = {
            {"rename b", [&] { b->setName(QStringLiteral("y")); }, c, false, b},
            {"a alone now", [] {}, a, false, nullptr},
            {"code a and c", [&] { a->setCode(QStringLiteral("k")); c->setCode(QStringLiteral("k")); }, c, true, a},
            {"recode a", [&] { a->setCode(QStringLiteral("j")); }, c, true, nullptr},
            {"d named y", [&] { d->setName(QStringLiteral("y")); }, d, false, b},
            {"delete b", [&] { delete b; }, d, false, c},
            {"reparent c", [&] { c->setParent(nullptr); }, d, false, nullptr},
        };
        for (Step const& step : steps) {
            SCOPED_TRACE(step.what);
            step.change();
            bool found = false;
            // The one flag goes into the place for names or into the place for codes, and the
            // other place gets null, so that each step tests a single comparison.
            EXPECT_EQ(p.getDuplicate(step.asked, step.byCode ? nullptr : &found, step.byCode ? &found : nullptr),
                      step.expected);
            // The flag must be set exactly when an object is returned.
            EXPECT_EQ(found, step.expected != nullptr);
        }
        // A child named by its constructor.
        MVCModel* e = new TBase(&p, "x");
        // No setter was called for the name of e, so the look-up has to notice names that come in
        // with the constructor. a still has the name "x" from the start.
        EXPECT_EQ(p.getDuplicate(a, &flag, nullptr), e);
        // The last step took c away from p, which therefore no longer deletes it.
        delete c;
    }
}

// The tree is root, below it x with id 4, and below that z with id 3 and y with id 9. A path
// starts with the child of the object it is relative to and ends with the object itself, so y is
// "4,9" seen from root and "9" seen from x.
TEST(MVCModelPaths, PathStringAndModelRoundTrip)
{
    TBase root(nullptr, "root");
    TBase* x = make<TBase>(&root, "x");
    x->setOID(4);
    TBase* z = make<TBase>(x, "z");
    z->setOID(3);
    TBase* y = make<TBase>(x, "y");
    y->setOID(9);

    EXPECT_EQ(y->getPathString(&root), QStringLiteral("4,9"));
    EXPECT_EQ(y->getPathString(x), QStringLiteral("9"));
    EXPECT_EQ(root.getModel(y->getPath(&root), 0), y);
    // The path is taken through its text form here, which keeps nothing but the ids, while
    // getPath() above hands the items over directly.
    EXPECT_EQ(root.getModel(oidPath(y->getPathString(&root)), 0), y);
    EXPECT_EQ(root.getModel(oidPath(z->getPathString(&root)), 0), z);
    // depth names the item of this object's child.
    EXPECT_EQ(x->getModel(oidPath(QStringLiteral("4,9")), 1), y);

    struct Case {
        char const* path;
        MVCModel* expected;
    };
    // Each item must name a child at its own level. "9" fails because y is a grandchild of root,
    // "4,9,1" because y has no children, and an empty path gives null and not root itself.
    Case const cases[] = {{"4", x}, {"4,99", nullptr}, {"99", nullptr}, {"9", nullptr}, {"4,9,1", nullptr}, {"", nullptr}};
    for (Case const& k : cases)
        EXPECT_EQ(root.getModel(oidPath(QString::fromLatin1(k.path)), 0), k.expected) << k.path;

    // These items carry the object pointer next to class and id, unlike the items of oidPath().
    // Even so the pointer is not taken at its word: the object must really be a child at that
    // level.
    VTLObjectPathItem itemX(VTLObjectPathItem::TypeObject, x, QStringLiteral("TBase"), QString(), 4);
    VTLObjectPathItem itemY(VTLObjectPathItem::TypeObject, y, QStringLiteral("TBase"), QString(), 9);
    EXPECT_EQ(root.getModel(VTLObjectPathList{itemX, itemY}, 0), y);
    EXPECT_EQ(root.getModel(VTLObjectPathList{itemY}, 0), nullptr); // not a child of root

    // A bare id is searched for in the whole tree, so y is found from root, where the path "9"
    // found nothing.
    EXPECT_EQ(root.getModel(9), y);
    EXPECT_EQ(root.getModel(3), z);
    EXPECT_EQ(root.getModel(4), x);
    EXPECT_EQ(root.getModel(12345), nullptr);
}

// u uses v and w, and w uses v, so w is on both ends of a link. Whichever of u and v is deleted,
// its links must go from the lists of the others, while the link that does not involve it stays.
TEST(MVCModelLinks, DeletingUserOrUsedLeavesNoDanglingLink)
{
    for (bool deleteUser : {true, false}) {
        SCOPED_TRACE(deleteUser ? "delete the user" : "delete the used object");
        TBase root(nullptr);
        TBase* u = make<TBase>(&root, "u");
        TBase* v = make<TBase>(&root, "v");
        TBase* w = make<TBase>(&root, "w");
        link(u, v);
        link(w, v);
        link(u, w);
        if (deleteUser) {
            delete u;
            EXPECT_EQ(labels(v->getListUsedBy()), QStringLiteral("w"));
            EXPECT_EQ(labels(w->getListUsedBy()), QString());
            EXPECT_EQ(labels(w->getListUses()), QStringLiteral("v"));
            // Nothing is checked after these calls. They work on objects that have just lost a
            // user, and must get through without meeting the deleted one.
            v->doUsedByApply();
            w->doUsedByApply();
        } else {
            delete v;
            EXPECT_EQ(labels(u->getListUses()), QStringLiteral("w"));
            EXPECT_EQ(labels(w->getListUses()), QString());
            EXPECT_EQ(labels(w->getListUsedBy()), QStringLiteral("u"));
            w->doUsedByApply();
        }
    }
}

// Links lead from the subtree to the outside, from the outside into it, and between objects within
// it, also at levels below p. Deleting p has to clear the outside lists for p1, p1a and p2 as
// well, not just for p.
TEST(MVCModelLinks, DeletingParentUnlinksItsSubtreeFromOutside)
{
    TBase root(nullptr);
    TBase* p = make<TBase>(&root, "p");
    TBase* p1 = make<TBase>(p, "p1");
    TBase* p1a = make<TBase>(p1, "p1a");
    TBase* p2 = make<TBase>(p, "p2");
    TBase* o1 = make<TBase>(&root, "o1");
    TBase* o2 = make<TBase>(&root, "o2");
    link(p1, o1);
    link(p1a, o1);
    link(o2, p2);
    link(p1, p2);  // inside
    link(p2, p);   // child uses its parent
    link(p, o2);
    link(o1, p);
    link(o1, o2); // survives
    // Before this o1 is used by p1 and p1a and uses p and o2, while o2 is used by p and o1 and
    // uses p2. Afterwards the single link from o1 to o2 is left.
    delete p;
    EXPECT_EQ(labels(o1->getListUsedBy()), QString());
    EXPECT_EQ(labels(o1->getListUses()), QStringLiteral("o2"));
    EXPECT_EQ(labels(o2->getListUsedBy()), QStringLiteral("o1"));
    EXPECT_EQ(labels(o2->getListUses()), QString());
    o1->doUsedByApply();
    o2->doUsedByApply();
    EXPECT_EQ(labels(root.getModels(QString(), QString(), QString(), -1)), QStringLiteral("o1 o2"));
}

TEST(MVCModelLinks, DeletingRootWithInnerLinks)
{
    // The outsider stands on the stack and outlives the tree, which is made on the heap so that it
    // can be deleted in mid-test.
    TBase outsider(nullptr);
    outsider.setObjectName(QStringLiteral("outsider"));
    auto* root = new TBase(nullptr);
    TBase* a = make<TBase>(root, "a");
    TBase* a1 = make<TBase>(a, "a1");
    TBase* b = make<TBase>(root, "b");
    TBase* b1 = make<TBase>(b, "b1");
    // The links form rings: a1 and b1 use each other, a uses itself, and root and b1 use each
    // other across two levels. Unlinking must neither go round in them nor reach an object that is
    // already gone.
    link(a1, b1);
    link(b1, a1);
    link(b, a);
    link(a, a); // self
    link(root, b1);
    link(b1, root);
    link(a1, &outsider);
    link(&outsider, b);
    delete root;
    EXPECT_TRUE(outsider.getListUses().isEmpty());
    EXPECT_TRUE(outsider.getListUsedBy().isEmpty());
}

// Logs each link it loses as "user-used"; may run an action on the first.
class TUser : public TBase {
public:
    TUser(QObject* parent, char const* label, QStringList* log) : TBase(parent), plog(log)
    {
        setObjectName(QString::fromLatin1(label));
    }
    void doUsesRemove(MVCModel* used) override
    {
        // The base class drops the link first, so that the log and the action below see the lists
        // without it.
        MVCModel::doUsesRemove(used);
        // Written before the action runs, because that may delete this object. The name of used is
        // read here, so used must still be intact when its users are told.
        plog->append(objectName() + QLatin1Char('-') + used->objectName());
        if (onRemove) {
            // The action is moved into a local variable because it may delete this object, and
            // with it the member. A function must not be destroyed while it is running.
            std::function<void()> action = std::move(onRemove);
            // A std::function that was moved from is in an unspecified state, so it is emptied
            // explicitly. This makes the action run for the first lost link and not for later
            // ones.
            onRemove = nullptr;
            action(); // may delete this object
        }
    }
    std::function<void()> onRemove;

private:
    QStringList* plog;
};

TEST(MVCModelLinks, DeletingADeepWideSubtreeTellsEachOutsideUserOnce)
{
    TBase root(nullptr);
    QStringList log;
    auto* dying = make<TBase>(&root, "p");
    auto* user = new TUser(&root, "u", &log);
    TBase* used = make<TBase>(&root, "o");
    link(user, used);
    // Together with the link above, this makes a pair outside the dying subtree, which has to
    // survive the deletion in both directions.
    link(used, user);

    // A chain 300 deep, each level with three leaves; links along the chain,
    // across branches, and out of the subtree both ways.
    std::vector<MVCModel*> chain;
    QStringList expected;
    MVCModel* level = dying;
    for (int depth = 0; depth < 300; ++depth) {
        auto* next = make<TBase>(level, ("n" + std::to_string(depth)).c_str());
        // A leaf uses a chain object from about half its own depth: at depth 10 that is n5. At
        // depth 0 the chain is still empty and the leaves get no link.
        for (int leaf = 0; leaf < 3; ++leaf) {
            auto* l = make<TBase>(next, ("n" + std::to_string(depth) + "l" + std::to_string(leaf)).c_str());
            if (!chain.empty())
                link(l, chain.at(chain.size() / 2));
        }
        // Parent and child use each other at every level, and in the first round the parent is the
        // dying object itself. No order of deletion could thus have the users gone before the
        // objects they use.
        link(level, next);
        link(next, level);
        // True for depths 0, 50, 100, 150, 200 and 250, which gives six links from the outside
        // user and six expected log entries. The link to the top object makes a seventh.
        if (depth % 50 == 0) {
            link(user, next);
            expected.append(QStringLiteral("u-") + next->objectName());
        }
        if (depth % 70 == 0)
            link(next, used);
        chain.push_back(next);
        level = next;
    }
    link(user, dying);
    expected.append(QStringLiteral("u-p"));

    delete dying;
    // The order in which the lost links are reported is left open, so both lists are sorted. An
    // entry reported twice would still make them differ.
    log.sort();
    expected.sort();
    EXPECT_EQ(log, expected);
    EXPECT_EQ(labels(user->getListUses()), QStringLiteral("o"));
    EXPECT_EQ(labels(user->getListUsedBy()), QStringLiteral("o"));
    EXPECT_EQ(labels(used->getListUses()), QStringLiteral("u"));
    EXPECT_EQ(labels(used->getListUsedBy()), QStringLiteral("u"));
    EXPECT_EQ(labels(root.getModels(QString(), QString(), QString(), -1)), QStringLiteral("u o"));
}

// Runs foreign code in the middle of a deletion: while p and its subtree go, u1 is told of its
// loss and deletes another object in answer. The deletion of p must then cope with users or
// subtree objects that vanished since it began.
TEST(MVCModelLinks, OutsideUsersMayDeleteObjectsWhenTheyLoseALink)
{
    // u1 uses p1 and loses it first; u2 uses p2 and o.
    enum Victim { Itself, OtherUser, InsideObject };
    struct Case {
        char const* name;
        Victim victim;
        char const* log;
        char const* survivors;
    } const cases[] = {
        {"u1 deletes itself", Itself, "u1-p1 u2-p2", "u2 o"},
        {"u1 deletes u2", OtherUser, "u1-p1", "u1 o"},
        {"u1 deletes p2 of the dying subtree", InsideObject, "u1-p1", "u1 u2 o"},
    };
    // A fresh tree and log are built for each case, because every one of them destroys part of its
    // tree.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TBase root(nullptr);
        QStringList log;
        TBase* p = make<TBase>(&root, "p");
        TBase* p1 = make<TBase>(p, "p1");
        make<TBase>(p1, "p1a");
        TBase* p2 = make<TBase>(p, "p2");
        auto* u1 = new TUser(&root, "u1", &log);
        auto* u2 = new TUser(&root, "u2", &log);
        TBase* o = make<TBase>(&root, "o");
        link(u1, p1);
        link(u2, p2);
        link(u2, o);
        switch (c.victim) {
        case Itself:
            u1->onRemove = [u1] { delete u1; };
            break;
        case OtherUser:
            u1->onRemove = [u2] { delete u2; };
            break;
        case InsideObject:
            u1->onRemove = [p2] { delete p2; };
            break;
        }
        // Becomes null when u2 is deleted, so the checks below can tell whether u2 still exists
        // without touching a dead pointer.
        QPointer<TUser> guard2(u2);
        delete p;
        EXPECT_EQ(log.join(QLatin1Char(' ')), QString::fromLatin1(c.log));
        EXPECT_EQ(labels(root.getModels(QString(), QString(), QString(), -1)), QString::fromLatin1(c.survivors));
        if (guard2) {
            EXPECT_EQ(labels(u2->getListUses()), QStringLiteral("o"));
            EXPECT_EQ(labels(o->getListUsedBy()), QStringLiteral("u2"));
        } else {
            // Here u2 is gone, and its link to o, which has nothing to do with p, must have gone
            // with it.
            EXPECT_EQ(labels(o->getListUsedBy()), QString());
        }
    }
}

TEST(MVCModelFindings, AFindingGoesOutOnItsObjectAndOnceOnItsNearestDocument)
{
    MVCContainer project(nullptr, "project");
    // Declared after project and so destroyed before it. The child on the stack thus leaves its
    // parent's list in time, and the parent does not try to delete it.
    TDiagram outer(&project);
    TBase* a = make<TBase>(&outer, "a");
    TBase* a1 = make<TBase>(a, "a1");
    TDiagram* inner = new TDiagram(nullptr);
    // The inner document is created without a parent and put below a afterwards, so the nearest
    // document must be found from the tree as it stands when asked.
    inner->setParent(a);
    TBase* i1 = make<TBase>(inner, "i1");
    TBase loose(nullptr);
    loose.setObjectName(QStringLiteral("loose"));

    QStringList heard;
    QObject receiver;
    auto listenAll = [&](MVCModel* document, char const* label) {
        // The document's signal also carries the object that the finding is about, since one
        // connection hears the findings of everything below it. The receiver is given as context,
        // so the connections end with it. The label is captured as a pointer, which suits the
        // string literals passed here.
        QObject::connect(document, &MVCModel::signalMessageValidateAll, &receiver,
                         [&heard, label](MVCModel* object, VTLObjectPathList const& path, QString const& severity,
                                         QString const& message) {
                             heard.append(QString::fromLatin1(label) + QLatin1Char(':') + object->objectName() +
                                          QLatin1Char(' ') + severity + QLatin1Char(' ') + message + QLatin1Char(' ') +
                                          QString::number(path.size()));
                         });
    };
    listenAll(&outer, "outer");
    listenAll(inner, "inner");
    outer.setObjectName(QStringLiteral("outer"));
    inner->setObjectName(QStringLiteral("inner"));
    QStringList own;
    for (MVCModel* object : {static_cast<MVCModel*>(&outer), static_cast<MVCModel*>(a1), static_cast<MVCModel*>(i1),
                             static_cast<MVCModel*>(&loose)})
        QObject::connect(object, &MVCModel::signalMessageValidate, &receiver,
                         [&own, object](VTLObjectPathList const&, QString const&, QString const& message) {
                             own.append(object->objectName() + QLatin1Char(' ') + message);
                         });

    // A document is its own nearest document. i1 lies below both documents and belongs to the
    // inner one, and an object with no document above it gets null.
    EXPECT_EQ(outer.getDocument(), &outer);
    EXPECT_EQ(a1->getDocument(), &outer);
    EXPECT_EQ(i1->getDocument(), inner);
    EXPECT_EQ(loose.getDocument(), nullptr);
    a1->doMessageValidate(oidPath(QStringLiteral("1,2")), QStringLiteral("Error"), QStringLiteral("m1"));
    outer.doMessageValidate(VTLObjectPathList{}, QStringLiteral("Warning"), QStringLiteral("m2"));
    i1->doMessageValidate(oidPath(QStringLiteral("1")), QStringLiteral("Information"), QStringLiteral("m3"));
    loose.doMessageValidate(VTLObjectPathList{}, QStringLiteral("Error"), QStringLiteral("m4"));

    // An entry reads document, object, severity, message and path length, so the path "1,2" ends
    // in 2. The finding m3 is heard on inner alone, although inner itself lies below outer. m4 has
    // no document and shows up just in the list of the objects' own signals.
    EXPECT_EQ(heard, (QStringList{"outer:a1 Error m1 2", "outer:outer Warning m2 0", "inner:i1 Information m3 1"}));
    EXPECT_EQ(own, (QStringList{"a1 m1", "outer m2", "i1 m3", "loose m4"}));
}

// The texts hold what an XML attribute cannot carry as it is: parsers turn tabs and line ends in
// attributes into spaces, and XML 1.0 does not allow most control characters, U+FFFE or lone
// surrogates at all. The encoded form must bring them through unchanged.
TEST(MVCModelEncoding, LongTextsRoundTripThroughXmlAttribute)
{
    QString controls;
    for (char16_t c = 0x01; c < 0x20; ++c)
        controls += QChar(c);
    controls += QChar(char16_t(0x7f));
    struct Case {
        char const* label;
        QString text;
    };
    Case const cases[] = {
        {"empty", QString()},
        {"plain", QStringLiteral("A plain description, with spaces.")},
        {"line feeds", QStringLiteral("one\ntwo\n\nthree\n")},
        {"crlf", QStringLiteral("one\r\ntwo\r\n")},
        {"lone cr", QStringLiteral("one\rtwo")},
        {"tabs", QStringLiteral("\tcol1\tcol2\t")},
        {"cdata end", QStringLiteral("a]]>b]]>")},
        {"markup", QStringLiteral("\"double\" 'single' <tag attr=\"v\"> & &amp; &#65;")},
        {"controls", controls},
        {"nul", QString(QChar(char16_t(0))) + QStringLiteral("x")},
        {"literal escape", QStringLiteral("%41 100% %%0041 %")},
        {"emoji", QString::fromUtf8("smile \xF0\x9F\x98\x80 and \xE2\x9C\x93")},
        {"U+FFFE", QStringLiteral("a") + QChar(char16_t(0xfffe)) + QChar(char16_t(0xffff)) + QStringLiteral("b")},
        {"lone surrogates", QString(QChar(char16_t(0xd83d))) + QStringLiteral("x") + QChar(char16_t(0xde00))},
        {"leading and trailing spaces", QStringLiteral("  padded  ")},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(k.label);
        // Starts with a wrong value so that a size left unset is noticed, above all for the empty
        // text, where 0 is expected.
        unsigned long size = 12345;
        QString encoded = MVCModel::getEncoded(k.text, &size);
        // The size counts the UTF-16 units of the text before encoding, so a line feed counts as
        // one however long its escape is, and an emoji outside the basic plane counts as two.
        EXPECT_EQ(size, static_cast<unsigned long>(k.text.size()));

        QDomDocument doc;
        QDomElement element = doc.createElement(QStringLiteral("E"));
        element.setAttribute(QStringLiteral("Text"), encoded);
        element.setAttribute(QStringLiteral("TextSize"), QString::number(size));
        doc.appendChild(element);
        // The element is written out and parsed again, because the parser is what changes raw
        // white space. Reading the attribute back from the same document would not show that.
        QByteArray bytes = doc.toByteArray();

        QDomDocument back;
        QString message;
        ASSERT_TRUE(back.setContent(bytes, &message)) << message.toStdString();
        QDomElement read = back.documentElement();
        bool ok = false;
        QString decoded =
            MVCModel::getDecoded(read.attribute(QStringLiteral("Text")), read.attribute(QStringLiteral("TextSize")).toULong(), &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(decoded, k.text);
        EXPECT_EQ(MVCModel::getDecoded(encoded, size), k.text);

        // A size that is off by one must fail in both directions. For the empty text size - 1
        // wraps to the largest unsigned long, which is defined for unsigned types and is just
        // another wrong size.
        for (unsigned long wrong : {size + 1, size - 1}) {
            bool wrongOk = true;
            EXPECT_EQ(MVCModel::getDecoded(encoded, wrong, &wrongOk), QString()) << "size " << wrong;
            EXPECT_FALSE(wrongOk) << "size " << wrong;
        }
    }
}

// An escape is a percent sign with exactly four hex digits, in either case, and stands for one
// UTF-16 unit. The strict reader gives an empty text for any bad escape or wrong size. The lenient
// one takes no size, decodes the good escapes and keeps the bad ones as they stand.
TEST(MVCModelEncoding, MalformedEscapesFailAndReadLenientlyAsTheyStand)
{
    struct Case {
        char const* text;
        unsigned long size;
        bool ok;
        char const* expected;
        char const* lenient;
    };
    // "x%0041%004A" gives x, A and J, so its size is 3. "%0041" with size 4 is well formed but
    // fails on the size, and the lenient reader still gives "A". A sign is not a hex digit, so
    // "%-041" is no escape. In "%zz%0042" the first part stays and the second becomes B.
    Case const cases[] = {
        {"%0041", 1, true, "A", "A"},
        {"x%0041%004A", 3, true, "xAJ", "xAJ"},
        {"%004a", 1, true, "J", "J"},
        {"%0041", 4, false, "", "A"},
        {"%zz", 1, false, "", "%zz"},
        {"%zz00", 1, false, "", "%zz00"},
        {"%00", 1, false, "", "%00"},
        {"%004", 1, false, "", "%004"},
        {"ab%", 3, false, "", "ab%"},
        {"%", 1, false, "", "%"},
        {"%00g1", 1, false, "", "%00g1"},
        {"a%-041", 2, false, "", "a%-041"},
        {"%zz%0042", 1, false, "", "%zzB"},
    };
    for (Case const& k : cases) {
        // Starts as the opposite of what is expected, so that a flag the call does not set makes
        // the check fail.
        bool ok = !k.ok;
        QString decoded = MVCModel::getDecoded(QString::fromLatin1(k.text), k.size, &ok);
        EXPECT_EQ(ok, k.ok) << k.text;
        EXPECT_EQ(decoded, QString::fromLatin1(k.expected)) << k.text;
        EXPECT_EQ(MVCModel::getDecodedLeniently(QString::fromLatin1(k.text)), QString::fromLatin1(k.lenient)) << k.text;
    }
}

TEST(MVCModelXml, PositionsOfElementsBuiltInMemoryRoundTrip)
{
    QDomDocument doc;
    struct Case {
        int line;
        int column;
        char const* text;
    };
    // Zero, negative and extreme values check that the text form "line:column" keeps the full
    // range of int, including the smallest one, which has no positive counterpart.
    Case const cases[] = {
        {1, 1, "1:1"},
        {10, 9, "10:9"},
        {0, 100, "0:100"},
        {123456789, 1000000, "123456789:1000000"},
        {std::numeric_limits<int>::max(), 7, "2147483647:7"},
        {-1, std::numeric_limits<int>::min(), "-1:-2147483648"},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(k.text);
        QDomElement element = doc.createElement(QStringLiteral("TBase"));
        MVCModelFile::setPosition(element, k.line, k.column);
        // The attribute name begins with a space, which no XML name may do, so it cannot clash
        // with an attribute read from a file.
        EXPECT_EQ(element.attribute(QStringLiteral(" position")), QString::fromLatin1(k.text));
        int line = 0;
        int column = 0;
        ASSERT_TRUE(MVCModelFile::getPosition(element, &line, &column));
        EXPECT_EQ(line, k.line);
        EXPECT_EQ(column, k.column);
    }
}

TEST(MVCModelXml, MismatchingLongTextSizeIsReadWithAWarning)
{
    MVCModelFile file(nullptr, "file");
    // The loaded object is two levels below the file, so its warning has to find the way up to the
    // file that collects it.
    TBase* table = new TBase(&file);
    TBase* column = new TBase(table);

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QStringLiteral("<TBase OID=\"3\"\n Comment=\"a%0062c\" CommentSize=\"5\"/>")));
    QDomElement bad = doc.documentElement();

    Diagnostics::Capture capture;
    // A size that does not match is no reason to reject the element: loading succeeds, the text is
    // read leniently, and the file records a warning, not an error.
    EXPECT_TRUE(column->doLoad(&bad));
    EXPECT_EQ(column->getComment(), QStringLiteral("abc"));
    EXPECT_TRUE(file.getLoadErrors().isEmpty());
    QStringList const& warnings = file.getLoadWarnings();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(capture.texts().isEmpty()) << "said once, by the document";
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("line 2, column "))) << qPrintable(warnings.first());
    EXPECT_TRUE(warnings.first().contains(QStringLiteral("attribute Comment of <TBase> does not match its size (5)")))
        << qPrintable(warnings.first());

    // The document's own element, read through the file's loader.
    QString error;
    EXPECT_TRUE(file.doLoadDocument(&bad, &error)) << error.toStdString();
    EXPECT_EQ(file.getComment(), QStringLiteral("abc"));
    // The file already held one warning from the column. One and not two after this load means
    // that the list starts anew with the document.
    EXPECT_EQ(file.getLoadWarnings().size(), 1);
    EXPECT_TRUE(capture.texts().isEmpty());
}

TEST(MVCModelXml, LongTextAttributesWriteAndReadByMode)
{
    QDomDocument doc;
    QDomElement written = doc.createElement(QStringLiteral("E"));
    // An empty text is left out by default, together with its size. The last argument in the next
    // call forces both to be written, with size 0.
    MVCModel::setLongTextAttribute(written, QStringLiteral("Skipped"), QString());
    MVCModel::setLongTextAttribute(written, QStringLiteral("Empty"), QString(), true);
    MVCModel::setLongTextAttribute(written, QStringLiteral("Text"), QStringLiteral("a\nb"));
    EXPECT_FALSE(written.hasAttribute(QStringLiteral("Skipped")));
    EXPECT_FALSE(written.hasAttribute(QStringLiteral("SkippedSize")));
    EXPECT_EQ(written.attribute(QStringLiteral("EmptySize")), QStringLiteral("0"));
    // The line feed becomes %000a, and the b after it is the next character of the text. The two
    // are kept apart because an escape ends after four digits, although b is a hex digit too. The
    // size 3 counts a, line feed and b.
    EXPECT_EQ(written.attribute(QStringLiteral("Text")), QStringLiteral("a%000ab"));
    EXPECT_EQ(written.attribute(QStringLiteral("TextSize")), QStringLiteral("3"));

    using Mode = MVCModel::enumLongTextRead;
    struct Case {
        char const* label;
        char const* text; // null: no attribute
        char const* size; // null: no size attribute
        Mode mode;
        bool read;
        char const* expected; // the field after the call; it held "old"
        bool malformed;       // warned, read as it stands
    };
    // Where the mode asks for an attribute that is absent, the call returns false and the field
    // keeps "old". Without a size the plain mode takes "p%0041" as it stands, escape included. A
    // size of 2 with no text is read as empty but warned about, while size 0 agrees with the
    // missing text.
    Case const cases[] = {
        {"nothing, both needed", nullptr, nullptr, MVCModel::LongTextWithSize, false, "old", false},
        {"nothing, size needed", nullptr, nullptr, MVCModel::LongTextSizeOnly, false, "old", false},
        {"nothing, plain allowed", nullptr, nullptr, MVCModel::LongTextOrPlain, true, "", false},
        {"plain, both needed", "p%0041", nullptr, MVCModel::LongTextWithSize, false, "old", false},
        {"plain, size needed", "p%0041", nullptr, MVCModel::LongTextSizeOnly, false, "old", false},
        {"plain, plain allowed", "p%0041", nullptr, MVCModel::LongTextOrPlain, true, "p%0041", false},
        {"size alone, both needed", nullptr, "2", MVCModel::LongTextWithSize, false, "old", false},
        {"size alone, size needed", nullptr, "2", MVCModel::LongTextSizeOnly, true, "", true},
        {"size 0 alone, size needed", nullptr, "0", MVCModel::LongTextSizeOnly, true, "", false},
        {"size alone, plain allowed", nullptr, "2", MVCModel::LongTextOrPlain, true, "", true},
    };
    Mode const modes[] = {MVCModel::LongTextWithSize, MVCModel::LongTextSizeOnly, MVCModel::LongTextOrPlain};
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // Once both attributes are there the mode makes no difference, so these cases run for all
    // three. "p%0041" is pA with size 2; with 5 or "abc" as size it is still read as pA, with a
    // warning. An empty text with the size "abc" is expected to pass without one.
    for (Mode mode : modes) {
        all.push_back({"both", "p%0041", "2", mode, true, "pA", false});
        all.push_back({"both, wrong size", "p%0041", "5", mode, true, "pA", true});
        all.push_back({"both, size not a number", "p%0041", "abc", mode, true, "pA", true});
        all.push_back({"empty, size not a number", "", "abc", mode, true, "", false});
    }
    for (Case const& k : all) {
        SCOPED_TRACE(std::string(k.label) + " mode " + std::to_string(int(k.mode)));
        // Each case gets its own file, so that the number of warnings starts from zero. The object
        // has to be its child for the warnings to be collected there.
        MVCModelFile file(nullptr, "file");
        TBase* object = new TBase(&file);
        QDomElement element = doc.createElement(QStringLiteral("E"));
        if (k.text)
            element.setAttribute(QStringLiteral("Text"), QString::fromLatin1(k.text));
        if (k.size)
            element.setAttribute(QStringLiteral("TextSize"), QString::fromLatin1(k.size));
        QString field = QStringLiteral("old");
        Diagnostics::Capture capture;
        EXPECT_EQ(object->getLongTextAttribute(&element, QStringLiteral("Text"), &field, k.mode), k.read);
        EXPECT_EQ(field, QString::fromLatin1(k.expected));
        EXPECT_EQ(file.getLoadWarnings().size(), k.malformed ? 1 : 0);
        EXPECT_TRUE(capture.texts().isEmpty());
        EXPECT_TRUE(file.getLoadErrors().isEmpty());
    }
}

TEST(MVCModelXml, CommonFieldsRoundTrip)
{
    struct Case {
        bool create;
        bool drop;
        bool createManual;
        bool dropManual;
        char const* createText;
        char const* dropText;
    };
    // The four switches differ between the cases, so that two of them being mixed up on the way
    // would show. The texts hold line ends, a tab and a percent sign, which need the encoding, and
    // empty ones.
    Case const cases[] = {
        {false, false, true, true, "CREATE TABLE t (\n  a INT\n);\r\n-- 100%", "DROP TABLE t;\n"},
        {true, true, false, false, "", ""},
        {true, false, false, true, "", "DROP\tVIEW v;"},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(k.createText);
        TBase holder(nullptr);
        TDerived* source = new TDerived(&holder);
        source->setOID(42);
        source->setName(QStringLiteral("orders & <items>"));
        source->setSchema(QStringLiteral("sales"));
        source->setCode(QStringLiteral("ORD"));
        source->setComment(QStringLiteral("first line\nsecond line\r\n\tindented \"quoted\""));
        source->setCreateSQLCreate(k.create);
        source->setCreateSQLDrop(k.drop);
        source->setCreateSQLCreateManual(k.createManual);
        source->setCreateSQLDropManual(k.dropManual);
        source->setCreateSQLCreateManualText(QString::fromLatin1(k.createText));
        source->setCreateSQLDropManualText(QString::fromLatin1(k.dropText));

        QDomDocument doc;
        QDomElement root = doc.createElement(QStringLiteral("Root"));
        doc.appendChild(root);
        // The new element is both appended to root and returned. Its tag is the class name the
        // object reports, so a TDerived is saved as TBase and can be loaded into one.
        QDomElement saved = source->doSave(&doc, &root, false);
        EXPECT_EQ(saved.tagName(), QStringLiteral("TBase"));
        EXPECT_EQ(root.firstChildElement(), saved);

        QDomDocument back;
        ASSERT_TRUE(back.setContent(doc.toByteArray()));
        QDomElement element = back.documentElement().firstChildElement();

        // Primed with the opposite switches, so that defaults do not pass for loaded values.
        TBase* loaded = new TBase(&holder);
        loaded->setCreateSQLCreate(!k.create);
        loaded->setCreateSQLDrop(!k.drop);
        loaded->setCreateSQLCreateManual(!k.createManual);
        loaded->setCreateSQLDropManual(!k.dropManual);
        // In the cases with empty texts the load has to clear the field. A loader that skipped an
        // absent or empty attribute would leave "stale" behind.
        loaded->setCreateSQLCreateManualText(QStringLiteral("stale"));
        loaded->setCreateSQLDropManualText(QStringLiteral("stale"));
        EXPECT_TRUE(loaded->doLoad(&element));
        // The source lives under the same holder and has id 42 as well. Loading takes the id as it
        // is written and does not look for a free one.
        EXPECT_EQ(loaded->getOID(), 42);
        EXPECT_EQ(loaded->getName(), source->getName());
        EXPECT_EQ(loaded->getSchema(), source->getSchema());
        EXPECT_EQ(loaded->getCode(), source->getCode());
        EXPECT_EQ(loaded->getComment(), source->getComment());
        EXPECT_EQ(loaded->getIsCreateSQLCreate(), k.create);
        EXPECT_EQ(loaded->getIsCreateSQLDrop(), k.drop);
        EXPECT_EQ(loaded->getIsCreateSQLCreateManual(), k.createManual);
        EXPECT_EQ(loaded->getIsCreateSQLDropManual(), k.dropManual);
        EXPECT_EQ(loaded->getCreateSQLCreateManual(), QString::fromLatin1(k.createText));
        EXPECT_EQ(loaded->getCreateSQLDropManual(), QString::fromLatin1(k.dropText));
    }
    TBase holder(nullptr);
    QDomDocument doc;
    // With no parent element the saved element is still returned, just not attached to anything.
    EXPECT_EQ((new TOther(&holder))->doSave(&doc, nullptr, false).tagName(), QStringLiteral("TOther"));
}

TEST(MVCModelTree, FolderItemsDieBeforeOrAfterTheirObjects)
{
    // Declared before root, so the view is destroyed after the objects whose items it shows.
    MVCControllerListView view;
    MVCModel root(nullptr, "root");
    // Called for its effect: it gives root an item in the view, which the calls without an
    // argument below then use as the parent for the folder items.
    root.getListViewItem(&view);
    auto* folder = new MVCContainer(&root, "Tables");
    folder->setListViewItem(root.getListViewItem());
    auto* listed = new TBase(&root, "listed");
    // The item goes below the folder's item although the object itself is a child of root.
    // Deleting the folder therefore removes this item but not this object.
    listed->setListViewItem(folder->getListViewItem());
    ASSERT_NE(listed->getListViewItem(), nullptr);
    EXPECT_EQ(listed->getListViewItem()->text(0), QStringLiteral("listed"));

    // The folder's item takes the object's item along.
    delete folder;
    // The object outlives its item and must have let go of it. If it still held the pointer,
    // deleting the object next would touch the item a second time.
    EXPECT_EQ(listed->getListViewItem(), nullptr);
    delete listed;

    auto* second = new MVCContainer(&root, "Views");
    second->setListViewItem(root.getListViewItem());
    auto* other = new TBase(&root, "other");
    other->setListViewItem(second->getListViewItem());
    // The other order: the object goes first and has to take its item out of the folder, which
    // stays.
    delete other;
    EXPECT_EQ(second->getListViewItem()->childCount(), 0);
}

namespace {

// A class that counts as TBase when duplicates are compared.
class TGrouped : public TOther {
public:
    explicit TGrouped(QObject* parent) : TOther(parent) {}
    // Replaces the kind that would follow from the base class, so such an object is compared with
    // TBase objects and no longer with TOther ones.
    QMetaObject const* getDuplicateKind() const override { return &TBase::staticMetaObject; }
};

} // namespace

// The search covers everything below the object asked, at any depth, and not just its children. In
// the tree, a lies at the second level, b at the third, and g and o directly below p; all four are
// named "x", but o is of another kind.
TEST(MVCModelQueries, GetDuplicateComparesAKindAtEveryDepth)
{
    for (int padding : {0, 80}) {
        SCOPED_TRACE(padding);
        TBase p(nullptr);
        padChildren(&p, padding);
        MVCModel* f1 = make<TOther>(&p, "f1", QStringLiteral("f"));
        MVCModel* f2 = make<TOther>(&p, "f2", QStringLiteral("f"));
        MVCModel* a = make<TBase>(f1, "a", QStringLiteral("x"));
        MVCModel* b = make<TDerived>(make<TOther>(f2, "f2a", QStringLiteral("deep")), "b", QStringLiteral("x"));
        MVCModel* g = make<TGrouped>(&p, "g", QStringLiteral("x"));
        MVCModel* o = make<TOther>(&p, "o", QStringLiteral("x"));
        bool flag = false;
        // Both b and g would fit. b is expected because its branch f2 comes before g in the tree.
        EXPECT_EQ(p.getDuplicate(a, &flag, nullptr), b);
        EXPECT_EQ(p.getDuplicate(b, &flag, nullptr), a);
        EXPECT_EQ(p.getDuplicate(g, &flag, nullptr), a) << "a grouped kind meets its group";
        EXPECT_EQ(p.getDuplicate(f1, &flag, nullptr), f2);
        // The calls before this one have set the flag, so it has to be cleared before it can show
        // that nothing was found.
        flag = false;
        EXPECT_EQ(p.getDuplicate(o, &flag, nullptr), nullptr) << "never across kinds";
        EXPECT_FALSE(flag);
        EXPECT_EQ(f1->getDuplicate(a, &flag, nullptr), nullptr) << "only within the scope";

        // Changes deep down reach the scope's look-up.
        b->setName(QStringLiteral("y"));
        // With b renamed, the next match for a is g. p must notice the rename although b is three
        // levels down and no direct child of it.
        EXPECT_EQ(p.getDuplicate(a, &flag, nullptr), g);
        delete g;
        EXPECT_EQ(p.getDuplicate(a, &flag, nullptr), nullptr);
        MVCModel* c = make<TBase>(f2, "c", QStringLiteral("x"));
        EXPECT_EQ(p.getDuplicate(a, &flag, nullptr), c);
        c->setParent(nullptr);
        EXPECT_EQ(p.getDuplicate(a, &flag, nullptr), nullptr);
        // c was taken out of the tree just before, so no parent will delete it.
        delete c;
        c = nullptr;
        b->setCode(QStringLiteral("k"));
        a->setCode(QStringLiteral("k"));
        bool code = false;
        // The names of a and b differ by now, so b can only be found by its code.
        EXPECT_EQ(p.getDuplicate(a, nullptr, &code), b);
        EXPECT_TRUE(code);
    }
}

TEST(MVCModelQueries, GetUsesBeyondTheFirstLevelTakesTheUsesOfDescendants)
{
    TBase root(nullptr);
    TBase user(nullptr);
    MVCModel* child = make<TBase>(&user, "child");
    MVCModel* grandChild = make<TBase>(child, "grandChild");
    MVCModel* own = make<TOther>(&root, "own", QStringLiteral("own"));
    MVCModel* viaChild = make<TOther>(&root, "viaChild", QStringLiteral("viaChild"));
    MVCModel* deep = make<TBase>(&root, "deep", QStringLiteral("deep"));
    // Hides the function of the same name at the top and does the same two steps.
    auto link = [](MVCModel* from, MVCModel* to) {
        from->doUsesAdd(to);
        to->doUsedByAdd(from);
    };
    link(&user, own);
    link(child, viaChild);
    link(child, own);
    link(grandChild, deep);
    // Joins by the model's name and not by the object name that labels() uses, which is why the
    // used objects are given both.
    auto names = [](ModelList const& list) {
        QStringList result;
        for (MVCModel* m : list)
            result.append(m->getName());
        return result;
    };
    EXPECT_EQ(names(user.getUses(QString(), QString(), QString(), 1)), QStringList{"own"});
    // Depth 1 gives the object's own uses, depth 2 adds those of its children, and -1 those of all
    // descendants. Both user and child use own, but it is listed once, at the place where it was
    // met first.
    EXPECT_EQ(names(user.getUses(QString(), QString(), QString(), 2)), (QStringList{"own", "viaChild"}));
    EXPECT_EQ(names(user.getUses(QString(), QString(), QString(), -1)), (QStringList{"own", "viaChild", "deep"}));
    // The class filter applies to the used objects, not to the users: own and viaChild are TOther
    // and drop out.
    EXPECT_EQ(names(user.getUses(QString(), QString(), QStringLiteral("TBase"), -1)), QStringList{"deep"});
}

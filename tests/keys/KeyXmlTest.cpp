/*
 * Checks how keys are written to and read from model files. Some tests build a model, save it and
 * load the text into a second project with throughFile; others load handwritten elements wrapped
 * by modelFile, or look at the DOM that doSave produces. After a load the objects are looked up by
 * name or class, because pointers into the first project say nothing about the copy. Failure
 * counts and captured messages tell a clean load from one that merely finished.
 */
#include "TestModel.h"

#include "Diagnostics.h"
#include "ExceptionHandler.h"
#include "PMKey.h"
#include "PMRefExpression.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace testcommon;

namespace {

PMKey* keyNamed(PMModel* model, QString const& name)
{
    // Takes the first match, so a test must use the name for one key only. Callers have to check
    // for null before using the result.
    ModelList const found = model->getModels(name, QString(), QStringLiteral("PMKey"), -1);
    return found.isEmpty() ? nullptr : static_cast<PMKey*>(found.first());
}

PMTableBase* tableNamed(PMModel* model, QString const& name)
{
    // Searching by the base class finds a table whatever its concrete class is.
    ModelList const found = model->getModels(name, QString(), QStringLiteral("PMTableBase"), -1);
    return found.isEmpty() ? nullptr : static_cast<PMTableBase*>(found.first());
}

// "child>parent" for each pair of the key.
QStringList pairTexts(PMKey* key)
{
    QStringList texts;
    // Keeps the stored order, which the tests compare too. A pair without a parent column ends in
    // the bare sign, as in "a>".
    for (MVCModel* object : key->getRefExpressionColumns()) {
        auto* pair = static_cast<PMRefExpression*>(object);
        texts.append(pair->getChildColumn() + QLatin1Char('>') + pair->getParentColumn());
    }
    return texts;
}

// A model file with the test model's element around the given tables.
QString modelFile(QString const& tables)
{
    // The tables come before the empty Validation element and need OIDs of their own, as Uses
    // paths name objects by them: "1,2" means the object with OID 2 inside the one with OID 1.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ModelFile Module=\"\" Version=\"1\">"
                          "<TestModel OID=\"1\">") +
           tables + QStringLiteral("<Validation/></TestModel></ModelFile>");
}

// Saves the project's model and reads it into a fresh project.
std::unique_ptr<Project> throughFile(Project* from, int* failures = nullptr)
{
    QString const text = saveText(from->model);
    auto to = std::make_unique<Project>();
    // Read after saving, so only failures during the load are counted.
    int const before = ExceptionHandler::getFailureCount();
    // An ASSERT would need a function returning void. A failed load is therefore noted and the
    // project still returned, and callers check what they look up in it.
    EXPECT_TRUE(loadText(to.get(), text)) << text.toStdString();
    if (failures)
        *failures = ExceptionHandler::getFailureCount() - before;
    return to;
}

} // namespace

TEST(KeyXml, KeysWithPairsOptionsAndLineRoundTrip)
{
    Project project;
    PMTableNormal* child = addTable(project.model, QStringLiteral("T"), {"a", "b"}, QPoint(0, 0));
    PMTableNormal* parent = addTable(project.model, QStringLiteral("P"), {"id"}, QPoint(300, 0));

    PMKey* pk = child->getNewKey();
    pk->setName(QStringLiteral("PK"));
    pk->setCode(QStringLiteral("PKC"));
    // The sequence ]]> ends a CDATA section, and comments are stored in one, so the writer has to
    // treat this text specially to get it back whole. The description and annotation below try
    // line breaks, quotes, percent and angle brackets in the same way.
    pk->setComment(QStringLiteral("first ]]> second"));
    pk->setDescription(QStringLiteral("line one\nline \"two\""));
    pk->setAnnotation(QStringLiteral("100% <sure>"));
    // A primary key's pair has just a child side, which reads back as "a>".
    pk->getNewRefExpression()->setChildColumn(QStringLiteral("a"));
    pk->changeKeyType(PMFlags::KeyTypePrimary);

    PMKey* fk = child->getNewKey();
    fk->setName(QStringLiteral("FK"));
    PMRefExpression* pair = fk->getNewRefExpression();
    pair->setChildColumn(QStringLiteral("b"));
    pair->setParentColumn(QStringLiteral("id"));
    fk->changeKeyType(PMFlags::KeyTypeForeign);
    // Without the glued end the copy would have no parent table to compare with P.
    fk->getReference()->doGlue(DLine::EndEnd, parent);
    // This choice is not written and so reads back as an empty string, unlike CASCADE below.
    fk->setOnDelete(QStringLiteral("NO ACTION"));
    fk->setOnUpdate(QStringLiteral("CASCADE"));
    fk->setMatch(QStringLiteral("FULL"));
    fk->setDeferrable(true);
    fk->setDeferred(true);

    int failures = 0;
    std::unique_ptr<Project> copy = throughFile(&project, &failures);
    EXPECT_EQ(failures, 0);
    PMModel* model = copy->model;
    PMKey* pk2 = keyNamed(model, QStringLiteral("PK"));
    PMKey* fk2 = keyNamed(model, QStringLiteral("FK"));
    ASSERT_TRUE(pk2 && fk2);

    EXPECT_TRUE(pk2->getPrimary());
    EXPECT_FALSE(pk2->getUnique() || pk2->getForeign());
    EXPECT_EQ(pk2->getCode(), QStringLiteral("PKC"));
    EXPECT_EQ(pk2->getComment(), pk->getComment());
    EXPECT_EQ(pk2->getDescription(), pk->getDescription());
    EXPECT_EQ(pk2->getAnnotation(), pk->getAnnotation());
    EXPECT_EQ(pairTexts(pk2), QStringList{"a>"});
    // The flag on the column must survive as well as the one on the key.
    EXPECT_TRUE(pk2->getChildTableObject()->getColumn(QStringLiteral("a"))->getPrimaryKey());
    EXPECT_EQ(pk2->getReference(), nullptr);

    EXPECT_TRUE(fk2->getForeign());
    EXPECT_FALSE(fk2->getPrimary() || fk2->getUnique());
    EXPECT_EQ(pairTexts(fk2), QStringList{"b>id"});
    EXPECT_EQ(fk2->getOnDelete(), QString()) << "NO ACTION is left out";
    EXPECT_EQ(fk2->getOnUpdate(), QStringLiteral("CASCADE"));
    EXPECT_EQ(fk2->getMatch(), QStringLiteral("FULL"));
    EXPECT_TRUE(fk2->getDeferrable());
    EXPECT_TRUE(fk2->getDeferred());
    PMReference* line = fk2->getReference();
    ASSERT_NE(line, nullptr);
    // Key and line refer to each other, and both directions have to be restored, not just the
    // key's view of its line.
    EXPECT_EQ(line->getKey(), fk2);
    EXPECT_EQ(line->getName(), QStringLiteral("FK"));
    // Compared with the table found in the copy: the parent must be an object of the new model,
    // not of the one that was saved.
    EXPECT_EQ(fk2->getParentTableObject(), tableNamed(model, QStringLiteral("P")));

    // The line is still owned: deleting it deletes the key.
    QPointer<PMKey> alive = fk2;
    // The line leaves at once, but the key goes with the queued deletions, so they must be sent
    // before the weak pointer is checked.
    delete line;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

TEST(KeyXml, ElementCarriesOnlyTheGivenFields)
{
    Project project;
    PMTableNormal* table = addTable(project.model, QStringLiteral("T"), {"a", "b"});
    PMKey* key = table->getNewKey(QStringLiteral("PK"), PMFlags::KeyPrimary, nullptr);
    key->setCode(QStringLiteral("C"));
    key->setComment(QStringLiteral("why"));
    key->getNewRefExpression()->setChildColumn(QStringLiteral("a"));
    key->getNewRefExpression()->setChildColumn(QStringLiteral("b"));
    // Set on purpose to show that this choice leaves no OnDelete attribute in the list below.
    key->setOnDelete(QStringLiteral("NO ACTION"));
    key->setOID(5);
    QDomDocument doc;
    // Without a parent element the result is not attached anywhere, so the test works on the
    // returned element itself.
    QDomElement element = key->doSave(&doc, nullptr);
    EXPECT_EQ(element.tagName(), QStringLiteral("PMKey"));
    QStringList names;
    for (int i = 0; i < element.attributes().count(); ++i)
        names.append(element.attributes().item(i).nodeName());
    // A DOM attribute map promises no order, so the names are sorted before they are compared. The
    // comment is not among them because it is written as character data inside the element.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Code", "Name", "OID", "Primary"}));
    EXPECT_EQ(element.attribute(QStringLiteral("Primary")), QStringLiteral("1"));
    ASSERT_TRUE(element.firstChild().isCDATASection());
    EXPECT_EQ(element.firstChild().toCDATASection().data(), QStringLiteral("why"));
    // Both pairs appear as children, while the unset parts of the key add no element.
    EXPECT_EQ(childTags(element), (QStringList{"ColumnRef", "ColumnRef"}));
}

TEST(KeyXml, ReadingOlderAndOddElements)
{
    struct Case {
        char const* what;
        char const* key; // the PMKey element inside table T (OID 1) with columns a (1), b (2)
        char const* kind;
        QStringList pairs;
        char const* columnFlags; // of a and b
        char const* message; // a debug message that must be reported, or ""
    };
    // In the first row the uses name b before a, so the pairs must come out as b> and a> although
    // the table holds a first. In the last row the path 1,9 leads to table 1 but to no column:
    // that use is dropped with a message, and the pair for a is still read.
    Case const cases[] = {
        {"columns used directly become pairs in the order of the uses",
         "<PMKey OID=\"3\" Name=\"PK\" Primary=\"1\"><Uses Class=\"PMColumn\" Name=\"b\" Path=\"1,2\"/>"
         "<Uses Class=\"PMColumn\" Name=\"a\" Path=\"1,1\"/></PMKey>",
         "p", {"b>", "a>"}, "pp", ""},
        {"lower-case columnref",
         "<PMKey OID=\"3\" Name=\"U\" Unique=\"1\"><columnref child=\"a\"/></PMKey>", "u", {"a>"}, "u-", ""},
        {"no kind at all: unique, as older files meant",
         "<PMKey OID=\"3\" Name=\"K\"><ColumnRef Child=\"b\"/></PMKey>", "u", {"b>"}, "-u", ""},
        {"an unknown child is skipped",
         "<PMKey OID=\"3\" Name=\"K\" Primary=\"1\"><Foo/><ColumnRef Child=\"a\"/></PMKey>", "p", {"a>"}, "p-",
         "Unknown XML element discarded (Foo) for K"},
        {"a path that leads nowhere",
         "<PMKey OID=\"3\" Name=\"K\" Primary=\"1\"><Uses Class=\"PMColumn\" Name=\"z\" Path=\"1,9\"/>"
         "<ColumnRef Child=\"a\"/></PMKey>",
         "p", {"a>"}, "p-", "Could not find Used object"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Project project;
        // Must exist before the load, as messages are reported while the file is read.
        Diagnostics::Capture capture;
        ASSERT_TRUE(loadText(&project, modelFile(QStringLiteral("<PMTableNormal OID=\"1\" Name=\"T\">"
                                                                 "<PMColumn OID=\"1\" Name=\"a\"/>"
                                                                 "<PMColumn OID=\"2\" Name=\"b\"/>") +
                                                  QString::fromUtf8(c.key) + QStringLiteral("</PMTableNormal>"))));
        ModelList const keys = project.model->getModels(QString(), QString(), QStringLiteral("PMKey"), -1);
        // Stops here on any other count, because the next line takes the first entry unchecked. It
        // also shows that odd content does not cost the key itself.
        ASSERT_EQ(keys.size(), 1);
        PMKey* key = static_cast<PMKey*>(keys.first());
        QString const kind = QString(key->getPrimary() ? "p" : "") + (key->getUnique() ? "u" : "") +
                             (key->getForeign() ? "f" : "");
        EXPECT_EQ(kind, QString::fromLatin1(c.kind));
        EXPECT_EQ(pairTexts(key), c.pairs);
        PMTableBase* table = key->getChildTableObject();
        QString flags;
        for (char const* name : {"a", "b"}) {
            PMColumn* column = table->getColumn(QString::fromLatin1(name));
            // One letter per column, with primary taking precedence, so "u-" means a is unique and
            // b belongs to no key.
            flags += column->getPrimaryKey() ? "p" : column->getUniqueKey() ? "u" : "-";
        }
        EXPECT_EQ(flags, QString::fromLatin1(c.columnFlags));
        if (*c.message) {
            EXPECT_TRUE(capture.contains(QString::fromUtf8(c.message))) << capture.texts().join('\n').toStdString();
        }
        EXPECT_TRUE(key->getListUses().isEmpty()) << "columns are linked by the pairs, not the key";
    }
}

TEST(KeyXml, SwitchesAndOptionsAsRead)
{
    Project project;
    // Both switches are set by being present, whatever their value: "0" and "x" each read as true.
    // A writer must leave the attribute out to say no.
    ASSERT_TRUE(loadText(&project, modelFile(QStringLiteral(
                                       "<PMTableNormal OID=\"1\" Name=\"T\"><PMColumn OID=\"1\" Name=\"a\"/>"
                                       "<PMKey OID=\"2\" Name=\"K\" Unique=\"1\" Deferrable=\"0\" Deferred=\"x\""
                                       " OnDelete=\"SET NULL\" Description=\"d\"/></PMTableNormal>"))));
    PMKey* key = keyNamed(project.model, QStringLiteral("K"));
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->getDeferrable());
    EXPECT_TRUE(key->getDeferred());
    EXPECT_EQ(key->getOnDelete(), QStringLiteral("SET NULL"));
    EXPECT_EQ(key->getDescription(), QString()) << "a description without its size is not read";
    EXPECT_EQ(key->getOID(), 2);
}

// An element with no kind at all is read as unique, for the sake of older files. A key that truly
// has no kind must therefore be saved so that it can be told apart, and must not come back with a
// flag or a line.
TEST(KeyXml, KeyWithoutKindRoundTripsWithoutABrokenLine)
{
    struct Case {
        char const* what;
        bool fromForeign; // the key had a line before it lost its kind
    };
    Case const cases[] = {{"never typed", false}, {"foreign key made kindless", true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Project project;
        PMTableNormal* table = addTable(project.model, QStringLiteral("T"), {"a"});
        PMKey* key = table->getNewKey();
        key->setName(QStringLiteral("K"));
        key->getNewRefExpression()->setChildColumn(QStringLiteral("a"));
        if (c.fromForeign)
            key->changeKeyType(PMFlags::KeyTypeForeign);
        // For the row that never had a kind this changes nothing; for the other it drops the line
        // made just before.
        key->changeKeyType(0);
        // The dropped line has to be really gone before saving, or it could still be written to
        // the file.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        int failures = 0;
        std::unique_ptr<Project> copy = throughFile(&project, &failures);
        EXPECT_EQ(failures, 0);
        PMKey* read = keyNamed(copy->model, QStringLiteral("K"));
        ASSERT_NE(read, nullptr);
        EXPECT_FALSE(read->getPrimary() || read->getUnique() || read->getForeign());
        EXPECT_EQ(read->getReference(), nullptr);
        // Looks through the whole model, since a stray line would not be visible from the key.
        EXPECT_TRUE(copy->model->getModels(QString(), QString(), QStringLiteral("PMReference"), -1).isEmpty());
        EXPECT_EQ(pairTexts(read), QStringList{"a>"});
        // Had the key been taken for an old unique one, the column would carry the flag too.
        EXPECT_FALSE(read->getChildTableObject()->getColumn(QStringLiteral("a"))->getUniqueKey());
    }
}

TEST(KeyXml, KindlessKeyOwningALineInAFileReadsAsForeign)
{
    Project project;
    // The line's element comes after the table that refers to it, so the path "3" can be resolved
    // only once both are read. The baseline shows that this late link costs no failure.
    int const before = ExceptionHandler::getFailureCount();
    ASSERT_TRUE(loadText(&project, modelFile(QStringLiteral(
                                       "<PMTableNormal OID=\"1\" Name=\"T\" X=\"0\" Y=\"0\" Width=\"50\" Height=\"50\">"
                                       "<PMColumn OID=\"1\" Name=\"a\"/>"
                                       "<PMKey OID=\"2\" Name=\"R\"><ColumnRef Child=\"a\"/>"
                                       "<Uses Class=\"PMReference\" Name=\"R\" Path=\"3\"/></PMKey></PMTableNormal>"
                                       "<PMReference OID=\"3\" Name=\"R\" Points=\"24,24;74,174\"/>"))));
    EXPECT_EQ(ExceptionHandler::getFailureCount(), before);
    PMKey* key = keyNamed(project.model, QStringLiteral("R"));
    ASSERT_NE(key, nullptr);
    // The used line outweighs the missing kind: without it the same element would read as unique.
    EXPECT_TRUE(key->getForeign());
    ASSERT_NE(key->getReference(), nullptr);
    // The file states the relation on the key's side alone, yet the line has to know its key
    // afterwards.
    EXPECT_EQ(key->getReference()->getKey(), key);
    // The column's own element said nothing of a foreign key.
    EXPECT_FALSE(key->getChildTableObject()->getColumn(QStringLiteral("a"))->getForeignKeyRemote());
}

TEST(KeyXml, SaveUsedWritesTheLineAlongOnce)
{
    Project project;
    PMTableNormal* table = addTable(project.model, QStringLiteral("T"), {"a"});
    PMKey* key = table->getNewKey();
    key->setName(QStringLiteral("FK"));
    key->changeKeyType(PMFlags::KeyTypeForeign);
    QDomDocument doc;
    QDomElement used = doc.createElement(QStringLiteral("Used"));
    // Both settings have to be made before doSave: the switch turns on writing used objects along,
    // and the element set next is where they are collected.
    project.model->setSaveUsed(true);
    project.model->setSaveUsedElement(used);
    QDomElement parent = doc.createElement(QStringLiteral("T"));
    key->doSave(&doc, &parent);
    // The same key is saved twice on purpose. Its line must land in the collecting element once,
    // not once per save.
    key->doSave(&doc, &parent);
    project.model->setSaveUsed(false);
    EXPECT_EQ(childElements(used, QStringLiteral("PMReference")).size(), 1);
    // Looks at the first of the two saved key elements: although the line itself is written
    // elsewhere, the key must still refer to it with one Uses entry.
    EXPECT_EQ(childElements(parent.firstChildElement(), QStringLiteral("Uses")).size(), 1);
}

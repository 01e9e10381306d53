/*
 * Checks how a physical model is written to XML and read back, from single attributes to whole
 * files and pasted fragments. Saving first numbers the objects, then writes the diagram's objects,
 * Validation and Grammar, and after them the remaining kinds in a fixed order; a cancelled
 * progress dialog stops this part-way. Loading turns each known tag into an object and links the
 * Uses references once the last element is read, so the order in the file does not matter.
 * Problems with numbers and long texts become warnings in the model and do not fail the load. Two
 * fixtures supply models for the reuse of pasted objects and for the order of saved kinds.
 */
#include "Diagnostics.h"
#include "TestModel.h"

#include "Diagnostics.h"
#include "MVCModelFile.h"
#include "PMObjectPath.h"
#include "PMRule.h"
#include "TestSupport.h"

#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using namespace testcommon;

namespace {

// The caller supplies the document, so it can outlive the returned element. EXPECT is used because
// the ASSERT macros need a function that returns void.
QDomElement parse(QDomDocument* doc, QString const& xml)
{
    EXPECT_TRUE(doc->setContent(xml));
    return doc->documentElement();
}

// Returns the first match, or null if there is none. The cast is not checked, so className has to
// name T itself or a class derived from it.
template <typename T>
T* findNamed(PMModel* model, QString const& className, QString const& name)
{
    const ModelList found = model->getModels(name, QString(), className, 1);
    return found.isEmpty() ? nullptr : static_cast<T*>(found.first());
}

// A procedure that cancels the progress dialog when it has written itself.
class CancellingProcedure : public PMProcedure {
public:
    // The model becomes the parent, as for any other procedure. The dialog is just borrowed and
    // has to exist whenever this object is saved.
    CancellingProcedure(PMModel* model, QProgressDialog* dialog) : PMProcedure(model), progress(dialog) {}
    QDomElement doSave(QDomDocument* doc, QDomElement* parent, bool selectedOnly) override
    {
        // The base class writes first, so this element is complete and ends up in the output. The
        // cancellation can be noticed only after it, before the next object.
        QDomElement element = PMProcedure::doSave(doc, parent, selectedOnly);
        progress->cancel();
        return element;
    }

private:
    QProgressDialog* progress;
};

void quietProgress(QProgressDialog* progress)
{
    // The longest possible delay keeps the dialog from showing itself during a test.
    progress->setMinimumDuration(INT_MAX);
    // Without this the dialog would reset when it reaches its maximum, and the value could no
    // longer be read. The maximum of 1000 is far above the steps taken here, and starting from 0
    // makes the final value equal the number of steps.
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    progress->setMaximum(1000);
    progress->setValue(0);
}

TEST(ModelXml, NewModelElement)
{
    TestModel model;
    QDomDocument doc;
    QDomElement element = saveDocument(&model, &doc);
    ASSERT_EQ(element.tagName(), QStringLiteral("TestModel"));
    // Flags are written in decimal: the default 0x38 appears as 56.
    EXPECT_EQ(element.attribute(QStringLiteral("CreateFlags")), QStringLiteral("56"));
    EXPECT_EQ(element.attribute(QStringLiteral("DisplayFlags")), QStringLiteral("7"));
    EXPECT_EQ(element.attribute(QStringLiteral("DatabaseType")), QStringLiteral("TestDB"));
    // Texts that are not set leave no attribute at all, and neither do their sizes. An element
    // without them therefore keeps the current values on loading, as the next test shows.
    for (char const* absent : {"DatabaseName", "Description", "DescriptionSize", "Annotation", "AnnotationSize"})
        EXPECT_FALSE(element.hasAttribute(QString::fromLatin1(absent))) << absent;
    // The diagram's objects, then "Validation" and "Grammar".
    EXPECT_EQ(childTags(element), (QStringList{QStringLiteral("Validation"), QStringLiteral("Grammar")}));

    TestModel untyped;
    untyped.databaseType.clear();
    QDomDocument doc2;
    EXPECT_FALSE(saveDocument(&untyped, &doc2).hasAttribute(QStringLiteral("DatabaseType")));
}

TEST(ModelXml, MissingAttributesKeepCurrentValuesAndBadNumbersReadAsZero)
{
    TestModel model;
    model.setCreateOption(0x3);
    // Clearing the three default bits and setting 16 gives a value no new model has. If the load
    // put defaults back, 7 would appear in place of 16.
    model.doClearDisplayFlag(7);
    model.setDisplayFlag(16);
    model.setDatabaseName(QStringLiteral("kept"));
    QDomDocument doc;
    QDomElement bare = parse(&doc, QStringLiteral("<TestModel OID=\"1\" Name=\"m\"/>"));
    EXPECT_TRUE(model.doLoad(&bare));
    EXPECT_EQ(model.getCreateOption(), 0x3u);
    EXPECT_EQ(model.getDisplayFlags(), 16);
    EXPECT_EQ(model.getDatabaseName(), QStringLiteral("kept"));
    EXPECT_TRUE(model.getLoadedFromFile());

    // A number is read as an integer: a text that is not one gives 0, with a warning.
    struct Case {
        char const* attributes;
        unsigned createFlags;
        int displayFlags;
        int warnings;
    };
    // The third case mixes a good and a bad number: 9 is taken, while 1.5 is not an integer and
    // gives 0. So one warning is expected, and a bad attribute does not spoil its neighbour.
    Case const cases[] = {
        {"CreateFlags=\"x1\" DisplayFlags=\"\"", 0u, 0, 2},
        {"CreateFlags=\"abc\" DisplayFlags=\"5\"", 0u, 5, 1},
        {"CreateFlags=\"9\" DisplayFlags=\"1.5\"", 9u, 0, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Non-zero values are put back in each round, so a 0 afterwards must come from the read
        // and not from the round before. The mask 0x7fffffff clears all bits except the sign.
        model.setCreateOption(0x3);
        model.doClearDisplayFlag(0x7fffffff);
        model.setDisplayFlag(16);
        // Warnings from the previous case would otherwise be counted again.
        model.clearLoadErrors();
        QDomDocument doc2;
        QDomElement bad = parse(
            &doc2, QStringLiteral("<TestModel %1 DatabaseType=\"Other\"/>").arg(QString::fromLatin1(c.attributes)));
        EXPECT_TRUE(model.doLoad(&bad));
        EXPECT_EQ(model.getCreateOption(), c.createFlags);
        EXPECT_EQ(model.getDisplayFlags(), c.displayFlags);
        // The element says Other, but the database type belongs to the model's class and is not
        // taken from the file.
        EXPECT_EQ(model.getDatabaseType(), QStringLiteral("TestDB"));
        QStringList const& warnings = model.getLoadWarnings();
        EXPECT_EQ(warnings.size(), c.warnings) << qPrintable(warnings.join(QLatin1Char('\n')));
        EXPECT_TRUE(warnings.join(QLatin1Char('\n')).contains(QStringLiteral("is not a number")));
    }
}

TEST(ModelXml, EveryAttributeRoundTripsThroughAFile)
{
    // Mixes line ends, a tab, both kinds of quotes, markup, a CDATA end mark and a character
    // beyond 16 bits. The final percent sign matters too, because stored texts use percent for
    // escapes and a literal one must not be mistaken for the start of one.
    QString const description = QStringLiteral("Line one\nLine \"two\" & 'three' <b>\r\n\tend ]]> \U0001F600 100%");
    QString const annotation = QStringLiteral("]]>\n\n\U0001F9EA\u00e9");
    TestModel model;
    model.setName(QStringLiteral("Shop"));
    model.setDescription(description);
    model.setAnnotation(annotation);
    model.setDatabaseName(QStringLiteral("shop.db"));
    model.setCreateOption(0x7f);
    // The mask clears the default 7 first. The new value 0x1b lacks bit 4, so a load that merely
    // added bits to the defaults would give 0x1f and fail.
    model.doClearDisplayFlag(0xff);
    model.setDisplayFlag(0x1b);

    QTemporaryDir dir;
    QString const path = dir.filePath(QStringLiteral("shop.pm"));
    QString error;
    ASSERT_TRUE(model.doSaveFile(path, &error)) << qPrintable(error);

    QDomDocument doc;
    ASSERT_TRUE(MVCModelFile::doReadFile(path, &doc, nullptr, &error)) << qPrintable(error);
    QDomElement element = MVCModelFile::getDocumentElement(doc);
    // The stored size is that of the original text, before escaping. QString counts 16-bit units,
    // so the character beyond that range counts as two.
    EXPECT_EQ(element.attribute(QStringLiteral("DescriptionSize")), QString::number(description.size()));
    TestModel loaded;
    ASSERT_TRUE(loaded.doLoadDocument(&element, &error)) << qPrintable(error);
    EXPECT_EQ(loaded.getName(), QStringLiteral("Shop"));
    EXPECT_EQ(loaded.getDescription(), description);
    EXPECT_EQ(loaded.getAnnotation(), annotation);
    EXPECT_EQ(loaded.getDatabaseName(), QStringLiteral("shop.db"));
    EXPECT_EQ(loaded.getCreateOption(), 0x7fu);
    EXPECT_EQ(loaded.getDisplayFlags(), 0x1b);
    EXPECT_FALSE(loaded.isModified());
}

TEST(ModelXml, LongTextsThatDoNotMatchTheirSizeAreReadAsTheyStand)
{
    // No record is refused: the text is taken as it stands, with a warning.
    struct Case {
        char const* attributes;
        char const* description;
        char const* annotation;
        int warnings;
    };
    // In the second case hello has 5 characters against 3, and abc is no number, which makes two
    // warnings; x%0041 still reads as xA, since hexadecimal 41 is A. In the third case the size of
    // 3 is right, so the warning comes from the percent sign, which no code follows.
    Case const cases[] = {
        {"Description=\"abc\" DescriptionSize=\"7\"", "abc", "", 1},
        {"Description=\"hello\" DescriptionSize=\"3\" Annotation=\"x%0041\" AnnotationSize=\"abc\"", "hello", "xA", 2},
        {"Description=\"50%\" DescriptionSize=\"3\"", "50%", "", 1},
        {"Description=\"ok\" DescriptionSize=\"2\"", "ok", "", 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.attributes);
        QDomDocument doc;
        QDomElement element = parse(
            &doc, QStringLiteral("<TestModel %1 DisplayFlags=\"3\"/>").arg(QString::fromLatin1(c.attributes)));
        TestModel model;
        Diagnostics::Capture out;
        QString error;
        EXPECT_TRUE(model.doLoadDocument(&element, &error)) << qPrintable(error);
        EXPECT_EQ(model.getDescription(), QString::fromLatin1(c.description));
        EXPECT_EQ(model.getAnnotation(), QString::fromLatin1(c.annotation));
        // The flags come from the same element, so this shows that reading goes on past a text
        // with a warning.
        EXPECT_EQ(model.getDisplayFlags(), 3);
        QStringList const& warnings = model.getLoadWarnings();
        EXPECT_EQ(warnings.size(), c.warnings) << qPrintable(warnings.join(QLatin1Char('\n')));
        // The warnings are kept in the model for whoever loads the document and are not printed as
        // well.
        EXPECT_TRUE(out.texts().isEmpty()) << "said once, by the document";
    }
}

TEST(ModelXml, EveryTagMakesItsObject)
{
    struct Case {
        char const* tag;
        char const* className;
    };
    // PMTable is accepted as a second tag for PMTableNormal. The other tags equal the name of the
    // class they make.
    Case const cases[] = {
        {"PMTableNormal", "PMTableNormal"}, {"PMTable", "PMTableNormal"}, {"PMTableDerived", "PMTableDerived"},
        {"PMInherit", "PMInherit"},         {"PMView", "PMView"},         {"PMReference", "PMReference"},
        {"PMDomain", "PMDomain"},           {"PMRule", "PMRule"},         {"PMProcedure", "PMProcedure"},
        {"PMFunction", "PMFunction"},       {"PMTrigger", "PMTrigger"},   {"PMSequence", "PMSequence"},
    };
    // Pasting may reuse an object that is already there. The model is new in every round, so there
    // is none, and both ways must make a new object.
    for (bool pasting : {false, true}) {
        for (Case const& c : cases) {
            TestModel model;
            QDomDocument doc;
            QDomElement element = parse(&doc, QStringLiteral("<%1 OID=\"4\" Name=\"obj\" Comment=\"c\" CommentSize=\"1\"/>")
                                                  .arg(QLatin1String(c.tag)));
            MVCModel* object = nullptr;
            // Starts as true so that the check for false proves doLoadObject wrote the result
            // itself.
            bool reused = true;
            ASSERT_TRUE(model.doLoadObject(&object, &reused, &element, pasting)) << c.tag;
            ASSERT_NE(object, nullptr) << c.tag;
            EXPECT_FALSE(reused) << c.tag;
            EXPECT_STREQ(object->metaObject()->className(), c.className) << c.tag;
            EXPECT_EQ(object->parent(), &model) << c.tag;
            EXPECT_EQ(object->getName(), QStringLiteral("obj")) << c.tag;
            EXPECT_EQ(object->getOID(), 4) << c.tag;
            EXPECT_EQ(object->getComment(), QStringLiteral("c")) << c.tag;
        }
    }
}

TEST(ModelXml, FrameworkShapesAndModelElements)
{
    TestModel model;
    QDomDocument doc;
    QDomElement root = parse(&doc, QStringLiteral("<r><DText Name=\"t\"/><Validation/><Grammar><PMDataType Name=\"INT\" "
                                                  "Syntax=\"INT\"/></Grammar><Bogus/></r>"));
    // Collected in document order: 0 is the shape, 1 Validation, 2 Grammar and 3 the unknown tag.
    // The indexes below rely on this.
    QList<QDomElement> elements;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        elements.append(e);

    MVCModel* object = nullptr;
    bool reused = false;
    ASSERT_TRUE(model.doLoadObject(&object, &reused, &elements[0], false));
    ASSERT_NE(object, nullptr);
    EXPECT_STREQ(object->metaObject()->className(), "DText");

    // These two succeed without giving an object, because they fill the model itself. A caller
    // must therefore accept a null object together with a result of true.
    for (int i : {1, 2}) {
        object = nullptr;
        EXPECT_TRUE(model.doLoadObject(&object, &reused, &elements[i], false));
        EXPECT_EQ(object, nullptr);
    }
    EXPECT_EQ(model.getDataTypes().size(), 1);

    object = nullptr;
    // An unknown tag differs from those two in the result: false, also without an object. The
    // count below shows that the shape is all that was added.
    EXPECT_FALSE(model.doLoadObject(&object, &reused, &elements[3], false));
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(model.getModels(QString(), QString(), QString(), 1).size(), 1);
}

TEST(ModelXml, NullTriggerFactorySkipsTheElement)
{
    TestModel model;
    model.nullKinds = {QStringLiteral("PMTrigger")};
    QDomDocument doc;
    QDomElement element = parse(&doc, QStringLiteral("<PMTrigger OID=\"2\" Name=\"trg\"/>"));
    // Starts as a valid pointer, so the null check below proves that the callee resets it even
    // when it fails.
    MVCModel* object = &model;
    bool reused = false;
    EXPECT_FALSE(model.doLoadObject(&object, &reused, &element, false));
    EXPECT_EQ(object, nullptr);
    EXPECT_TRUE(model.getModels(QString(), QString(), QString(), 1).isEmpty());

    // In a whole file: the trigger is dropped, the rest is read, nothing breaks.
    QDomDocument file;
    // The trigger carries a Uses reference to the procedure, whose number is 3. With no trigger
    // made, nothing may try to attach that reference to it, and the procedure must still be read.
    QDomElement modelElement = parse(&file, QStringLiteral("<TestModel OID=\"1\"><PMProcedure OID=\"3\" Name=\"p\"/>"
                                                           "<PMTrigger OID=\"4\" Name=\"t\"><Uses Path=\"3\"/></PMTrigger>"
                                                           "</TestModel>"));
    Diagnostics::Capture debug;
    QString error;
    EXPECT_TRUE(model.doLoadDocument(&modelElement, &error)) << qPrintable(error);
    EXPECT_NE(findNamed<PMProcedure>(&model, QStringLiteral("PMProcedure"), QStringLiteral("p")), nullptr);
    EXPECT_TRUE(model.getModels(QString(), QString(), QStringLiteral("PMTrigger"), -1).isEmpty());

    // Pasting it makes nothing either.
    QDomDocument paste;
    // The same refusal on the paste path: the result is an empty list, not a list with a null in
    // it.
    QDomElement container = parse(&paste, QStringLiteral("<c><PMTrigger Name=\"t2\"/></c>"));
    EXPECT_TRUE(model.doPaste(&container).isEmpty());
}

// Provides three domains, two of them both called Money, and one rule, and loads single elements
// as if they were pasted. The tests then check whether an existing object was returned or a new
// one made, which depends on class, name and object id together.
class PasteReuse : public ::testing::Test {
protected:
    void SetUp() override
    {
        model = std::make_unique<TestModel>();
        // Numbers 5 and 6 share a name, so the name alone cannot tell them apart, while 7 has a
        // name of its own.
        for (auto const& [oid, name] : {std::pair{5, "Money"}, std::pair{6, "Money"}, std::pair{7, "Other"}}) {
            PMDomain* domain = model->getNewDomain();
            domain->setOID(oid);
            domain->setName(QString::fromLatin1(name));
            // A marker: if reuse copied the pasted attributes onto the existing domain, this text
            // would be gone.
            domain->setComment(QStringLiteral("original"));
            domains.append(domain);
        }
        rule = model->getNewRule();
        rule->setOID(8);
        rule->setName(QStringLiteral("Positive"));
    }

    // Loads one pasted element.
    MVCModel* paste(QString const& xml, bool* reused)
    {
        // Parses into the fixture's document, so the element stays usable during the load. Each
        // call replaces what the previous one parsed.
        QDomElement element = parse(&doc, xml);
        MVCModel* object = nullptr;
        *reused = false;
        EXPECT_TRUE(model->doLoadObject(&object, reused, &element, true));
        return object;
    }

    QDomDocument doc;
    std::unique_ptr<TestModel> model;
    // Plain pointers in order of creation. The domains belong to the model, so they are valid as
    // long as it is.
    QList<PMDomain*> domains;
    PMRule* rule = nullptr;
};

TEST_F(PasteReuse, DomainByObjectIdAndName)
{
    bool reused = false;
    MVCModel* object = paste(QStringLiteral("<PMDomain OID=\"6\" Name=\"Money\" Comment=\"new\" CommentSize=\"3\"/>"),
                             &reused);
    EXPECT_TRUE(reused);
    // A match on number and name goes before a match on name alone, which would have given
    // domains[0].
    EXPECT_EQ(object, domains[1]);
    // Reuse returns the object as it is: the comment new in the pasted element is ignored.
    EXPECT_EQ(domains[1]->getComment(), QStringLiteral("original"));
    EXPECT_EQ(model->getModels(QString(), QString(), QStringLiteral("PMDomain"), 1).size(), 3);
}

TEST_F(PasteReuse, DomainByNameAloneTakesTheFirst)
{
    bool reused = false;
    // No Money has the number 99, so the name decides and the earlier domain is taken. The element
    // without a number below is matched in the same way.
    EXPECT_EQ(paste(QStringLiteral("<PMDomain OID=\"99\" Name=\"Money\"/>"), &reused), domains[0]);
    EXPECT_TRUE(reused);
    EXPECT_EQ(paste(QStringLiteral("<PMDomain Name=\"Other\"/>"), &reused), domains[2]);
    EXPECT_TRUE(reused);
}

TEST_F(PasteReuse, NoMatchMakesANewObject)
{
    struct Case {
        char const* xml;
        char const* className;
    };
    // A rule's name does not match a domain, nor a domain's a rule.
    Case const cases[] = {
        {"<PMDomain OID=\"5\" Name=\"Positive\"/>", "PMDomain"},
        {"<PMRule OID=\"8\" Name=\"Money\"/>", "PMRule"},
        {"<PMDomain OID=\"5\" Name=\"money\"/>", "PMDomain"},
    };
    // A matching number is not enough: domain 5 exists, but not under the name Positive. Names are
    // compared with case, so money does not find Money. The objects made in one round stay for the
    // next, and none of them matches a later case.
    for (Case const& c : cases) {
        bool reused = true;
        MVCModel* object = paste(QString::fromLatin1(c.xml), &reused);
        ASSERT_NE(object, nullptr) << c.xml;
        EXPECT_FALSE(reused) << c.xml;
        EXPECT_STREQ(object->metaObject()->className(), c.className);
        EXPECT_FALSE(domains.contains(object));
        EXPECT_NE(object, rule);
    }
}

TEST_F(PasteReuse, RuleByNameAndNotWhenReading)
{
    bool reused = false;
    EXPECT_EQ(paste(QStringLiteral("<PMRule OID=\"8\" Name=\"Positive\"/>"), &reused), rule);
    EXPECT_TRUE(reused);

    // Reading a file never reuses.
    QDomElement element = parse(&doc, QStringLiteral("<PMRule OID=\"8\" Name=\"Positive\"/>"));
    MVCModel* object = nullptr;
    // The same element as in the paste above, but with the last argument false. A second rule with
    // the same number and name is made, where pasting returned the existing one.
    EXPECT_TRUE(model->doLoadObject(&object, &reused, &element, false));
    EXPECT_FALSE(reused);
    EXPECT_NE(object, rule);
}

// Model with procedures, functions, triggers, sequences, domains and rules.
class SavedKinds : public ::testing::Test {
protected:
    // Makes eight objects: one table, which belongs to the diagram, and seven that do not, two of
    // them procedures. The expected lists and step counts below rest on these numbers.
    void SetUp() override
    {
        table = model.getNewTable(QPoint(0, 0));
        table->setName(QStringLiteral("T"));
        for (char const* name : {"p1", "p2"})
            model.getNewProcedure()->setName(QString::fromLatin1(name));
        model.getNewFunction()->setName(QStringLiteral("f1"));
        model.getNewTrigger()->setName(QStringLiteral("t1"));
        model.getNewSequence()->setName(QStringLiteral("s1"));
        model.getNewDomain()->setName(QStringLiteral("d1"));
        model.getNewRule()->setName(QStringLiteral("r1"));
    }

    // Gives the direct children as tag and name, in order. An element without a name, such as
    // Grammar, appears as the tag with a bare colon.
    QStringList namesOf(QDomElement const& element)
    {
        QStringList names;
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            names.append(child.tagName() + QLatin1Char(':') + child.attribute(QStringLiteral("Name")));
        return names;
    }

    TestModel model;
    PMTableNormal* table = nullptr;
};

TEST_F(SavedKinds, ChildOrder)
{
    QDomDocument doc;
    bool done = false;
    QDomElement element = saveDocument(&model, &doc, &done);
    EXPECT_TRUE(done);
    // The diagram's table comes first, then Validation and Grammar, then the other kinds one after
    // the other. Loading does not depend on this order, but files and the cancel tests do.
    EXPECT_EQ(namesOf(element),
              (QStringList{"PMTableNormal:T", "Validation:", "Grammar:", "PMProcedure:p1", "PMProcedure:p2",
                           "PMFunction:f1", "PMTrigger:t1", "PMSequence:s1", "PMDomain:d1", "PMRule:r1"}));
}

TEST_F(SavedKinds, SelectionOnlyStepsForEveryObject)
{
    // One object from the middle of the kinds and one near the end, so the selection has to be
    // applied in separate passes.
    for (char const* name : {"p2", "d1"})
        model.getModels(QString::fromLatin1(name), QString(), QString(), 1).first()->setSelected(true);
    QProgressDialog progress;
    quietProgress(&progress);
    model.setProgressDialog(&progress);
    QDomDocument doc;
    QDomElement element = doc.createElement(QStringLiteral("Copy"));
    EXPECT_TRUE(model.doSaveObjects(&doc, &element, true));
    // A selection holds neither Validation nor Grammar, since these describe the model and not the
    // chosen objects.
    EXPECT_EQ(namesOf(element), (QStringList{"PMProcedure:p2", "PMDomain:d1"}));
    // One step for the table and one for each of the seven others.
    EXPECT_EQ(progress.value(), 8);
}

TEST_F(SavedKinds, CancelWhileProceduresAreWritten)
{
    QProgressDialog progress;
    quietProgress(&progress);
    // The first procedure cancels once written.
    model.doModelDelete(QString(), QString(), QStringLiteral("PMProcedure"));
    auto* first = new CancellingProcedure(&model, &progress);
    first->setName(QStringLiteral("p1"));
    model.getNewProcedure()->setName(QStringLiteral("p2"));
    model.setProgressDialog(&progress);

    QDomDocument doc;
    QDomElement element = doc.createElement(QStringLiteral("M"));
    EXPECT_FALSE(model.doSaveObjects(&doc, &element, false));
    // The procedure that cancelled is still there, but p2 and all later kinds are missing. The
    // output is therefore incomplete, and the false result is what tells the caller so.
    EXPECT_EQ(namesOf(element), (QStringList{"PMTableNormal:T", "Validation:", "Grammar:", "PMProcedure:p1"}));
    // The model lets go of the dialog when the save is cancelled, so it keeps no pointer to an
    // object that may soon be gone.
    EXPECT_EQ(model.getProgressDialog(), nullptr);
}

TEST_F(SavedKinds, CancelledSaveWritesNoFile)
{
    QTemporaryDir dir;
    QString const path = dir.filePath(QStringLiteral("m.pm"));
    QString error;
    ASSERT_TRUE(model.doSaveFile(path, &error));
    // A first, complete save gives the bytes to compare with. The cancelled save goes to the same
    // path and must leave them as they are.
    QByteArray const before = testsupport::readFile(path);

    QProgressDialog progress;
    quietProgress(&progress);
    (new CancellingProcedure(&model, &progress))->setName(QStringLiteral("p3"));
    model.setProgressDialog(&progress);
    EXPECT_FALSE(model.doSaveFile(path, &error));
    EXPECT_EQ(testsupport::readFile(path), before);
}

TEST_F(SavedKinds, CancelDuringTheDiagramPassStopsTheSave)
{
    QProgressDialog progress;
    quietProgress(&progress);
    // Cancelled before saving starts, so the very first pass has to notice it. Neither Validation
    // nor a procedure may follow.
    progress.cancel();
    model.setProgressDialog(&progress);
    QDomDocument doc;
    QDomElement element = doc.createElement(QStringLiteral("M"));
    EXPECT_FALSE(model.doSaveObjects(&doc, &element, false));
    EXPECT_FALSE(namesOf(element).contains(QStringLiteral("PMProcedure:p1")));
    EXPECT_FALSE(namesOf(element).contains(QStringLiteral("Validation:")));

    // Also when the diagram holds nothing.
    TestModel empty;
    // A rule is not part of the diagram, so the diagram pass has no object at which to look at the
    // dialog. The cancellation must be seen all the same.
    empty.getNewRule();
    QProgressDialog progress2;
    quietProgress(&progress2);
    progress2.cancel();
    empty.setProgressDialog(&progress2);
    EXPECT_FALSE(empty.doSaveObjects(&doc, &element, false));
}

TEST_F(SavedKinds, ReadBackIsComplete)
{
    QDomDocument doc;
    QDomElement element = saveDocument(&model, &doc);
    TestModel loaded;
    QString error;
    ASSERT_TRUE(loaded.doLoadDocument(&element, &error)) << qPrintable(error);
    QStringList kinds;
    // Leaves out the folders, which loading creates for the list view and which are not read from
    // the file.
    for (MVCModel* m : loaded.getModels(QString(), QString(), QString(), 1))
        if (!m->inherits("MVCContainer"))
            kinds.append(QString::fromLatin1(m->metaObject()->className()) + QLatin1Char(':') + m->getName());
    EXPECT_EQ(kinds, (QStringList{"PMTableNormal:T", "PMProcedure:p1", "PMProcedure:p2", "PMFunction:f1",
                                  "PMTrigger:t1", "PMSequence:s1", "PMDomain:d1", "PMRule:r1"}));
    // Objects saved without an object id were given one.
    for (MVCModel* m : loaded.getModels(QString(), QString(), QString(), 1)) {
        if (!m->inherits("MVCContainer")) {
            EXPECT_GT(m->getOID(), 0) << qPrintable(m->getName());
        }
    }
    EXPECT_FALSE(loaded.isModified());
}

TEST(ModelXml, PreSaveNumbersObjectsButNotFolders)
{
    MVCContainer project(nullptr, "Project");
    // Belongs to the project, which deletes it at the end of the test.
    auto* model = new TestModel(&project);
    PMProcedure* fixed = model->getNewProcedure();
    // A number that is already set must survive, and the new ones must lie above it. With 5 taken,
    // the three other objects need different numbers greater than 5, which makes four different
    // ids in the set.
    fixed->setOID(5);
    PMProcedure* loose = model->getNewProcedure();
    PMRule* rule = model->getNewRule();
    PMTableNormal* table = model->getNewTable(QPoint(0, 0));
    model->doPreSave();
    EXPECT_GT(model->getOID(), 0);
    EXPECT_EQ(fixed->getOID(), 5);
    QSet<int> ids{fixed->getOID()};
    for (MVCModel* m : ModelList{loose, rule, table}) {
        EXPECT_GT(m->getOID(), 5);
        ids.insert(m->getOID());
    }
    EXPECT_EQ(ids.size(), 4);
    // Folders are not saved, so they keep 0 and use up no numbers.
    for (MVCModel* folder : model->getModels(QString(), QString(), QStringLiteral("MVCContainer"), 1))
        EXPECT_EQ(folder->getOID(), 0);
}

TEST(ModelXml, UsesAreResolvedAfterTheLastElement)
{
    TestModel model;
    PMRule* rule = model.getNewRule();
    rule->setName(QStringLiteral("R"));
    PMDomain* domain = model.getNewDomain();
    domain->setName(QStringLiteral("D"));
    // The users come before the used objects in the file.
    QDomDocument doc;
    // Saving gives the rule and the domain their numbers, so they can be read only after this
    // line.
    QDomElement element = saveDocument(&model, &doc);
    QString const ruleOID = QString::number(rule->getOID());
    QString const domainOID = QString::number(domain->getOID());
    QDomDocument users;
    // P names three objects: the rule, a number that does not exist, and the domain with commas
    // around its number. V uses the rule again, so one object has two users.
    QDomElement fragment =
        parse(&users, QStringLiteral("<x><PMProcedure OID=\"50\" Name=\"P\"><Uses Path=\"%1\" Class=\"PMRule\" Name=\"R\"/>"
                                     "<Uses Path=\"999\"/><Uses Path=\",%2,\"/></PMProcedure>"
                                     "<PMView OID=\"51\" Name=\"V\"><Uses Path=\"%1\"/></PMView></x>")
                          .arg(ruleOID, domainOID));
    // Remembered once and used for both insertions, which puts P and V ahead of all else and in
    // that order. The nodes come from another document and are therefore imported before they are
    // inserted.
    QDomNode first = element.firstChild();
    for (QDomElement user = fragment.firstChildElement(); !user.isNull(); user = user.nextSiblingElement())
        element.insertBefore(doc.importNode(user, true), first);

    TestModel loaded;
    Diagnostics::Capture out;
    QString error;
    ASSERT_TRUE(loaded.doLoadDocument(&element, &error)) << qPrintable(error);
    QString const printed = out.texts().join(QLatin1Char('\n'));
    // With MultilineOption the two anchors match at line ends, so the message is found among other
    // printed lines. The path, class and name appear as the element gave them, empty where it had
    // none.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\[PMProcedure\\]\\[\\d+\\] ERROR: Could not find Used object "
                                                  "\\(Path \"999\", Class \"\", Name \"\"\\)\\.$"),
                                   QRegularExpression::MultilineOption)
                    .match(printed)
                    .hasMatch())
        << qPrintable(printed);
    EXPECT_EQ(printed.count(QStringLiteral("Could not find")), 1);

    auto* p = findNamed<PMProcedure>(&loaded, QStringLiteral("PMProcedure"), QStringLiteral("P"));
    auto* v = findNamed<PMView>(&loaded, QStringLiteral("PMView"), QStringLiteral("V"));
    auto* r = findNamed<PMRule>(&loaded, QStringLiteral("PMRule"), QStringLiteral("R"));
    auto* d = findNamed<PMDomain>(&loaded, QStringLiteral("PMDomain"), QStringLiteral("D"));
    ASSERT_TRUE(p && v && r && d);
    // The uses keep the order of the file, and the unknown 999 leaves no gap or null between them.
    EXPECT_EQ(p->getListUses(), (ModelList{r, d}));
    EXPECT_EQ(v->getListUses(), ModelList{r});
    // Resolving a reference also fills the opposite list, which the file does not store.
    EXPECT_EQ(r->getListUsedBy(), (ModelList{p, v}));
    EXPECT_EQ(d->getListUsedBy(), ModelList{p});

    // A second post-load pass does not link again.
    loaded.doPostLoad();
    EXPECT_EQ(p->getListUses().size(), 2);
    EXPECT_FALSE(loaded.isModified());
}

TEST(ModelXml, UsesRoundTrip)
{
    TestModel model;
    PMRule* rule = model.getNewRule();
    rule->setName(QStringLiteral("R"));
    PMSequence* sequence = model.getNewSequence();
    sequence->setName(QStringLiteral("S"));
    PMFunction* function = model.getNewFunction();
    function->setName(QStringLiteral("F"));
    // A use is recorded at both ends by two separate calls, one on the user and one on the used
    // object.
    for (MVCModel* user : ModelList{sequence, function}) {
        user->doUsesAdd(rule);
        rule->doUsedByAdd(user);
    }
    QDomDocument doc;
    QDomElement element = saveDocument(&model, &doc);
    QDomElement uses = element.firstChildElement(QStringLiteral("PMSequence")).firstChildElement(QStringLiteral("Uses"));
    ASSERT_FALSE(uses.isNull());
    // The path is the number assigned while saving. Class and name are written beside it, though
    // the path alone is enough for loading, as UsesAreResolvedAfterTheLastElement shows.
    EXPECT_EQ(uses.attribute(QStringLiteral("Path")), QString::number(rule->getOID()));
    EXPECT_EQ(uses.attribute(QStringLiteral("Class")), QStringLiteral("PMRule"));
    EXPECT_EQ(uses.attribute(QStringLiteral("Name")), QStringLiteral("R"));

    TestModel loaded;
    QString error;
    ASSERT_TRUE(loaded.doLoadDocument(&element, &error));
    auto* r = findNamed<PMRule>(&loaded, QStringLiteral("PMRule"), QStringLiteral("R"));
    ASSERT_NE(r, nullptr);
    // Both users were saved with their own reference, so the rule gets two entries back.
    EXPECT_EQ(r->getListUsedBy().size(), 2);
}

TEST(ModelXml, StoredPathsSplitAtCommas)
{
    struct Case {
        char const* path;
        QList<int> ids;
    };
    // Empty parts are dropped: 12,,34 gives 12 and 34, and ,3, gives just 3. Commas at the ends
    // are therefore harmless, and an empty path gives an empty list.
    Case const cases[] = {{"12,,34", {12, 34}}, {"7", {7}}, {"", {}}, {",3,", {3}}, {"1,2,3", {1, 2, 3}}};
    for (Case const& c : cases) {
        VTLObjectPathList path = PMObjectPath::fromString(QString::fromLatin1(c.path));
        QList<int> ids;
        for (VTLObjectPathItem const& item : path) {
            EXPECT_EQ(item.getType(), VTLObjectPathItem::TypeOID);
            ids.append(item.getOID());
        }
        EXPECT_EQ(ids, c.ids) << c.path;
    }
}

TEST(ModelXml, PostLoadReportsUnknownObjects)
{
    TestModel model;
    model.getNewRule();
    model.getFolderTables();
    // A plain MVCModel is of no kind the post-load step knows. The rule and the folder beside it
    // must pass without a message, so exactly one error is expected.
    new MVCModel(&model, "stray");
    Diagnostics::Capture out;
    model.doPostLoad();
    QString const printed = out.texts().join(QLatin1Char('\n'));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\[PMModel\\]\\[\\d+\\] ERROR: Do not understabnd MVCModel\\.$"),
                                   QRegularExpression::MultilineOption)
                    .match(printed)
                    .hasMatch())
        << qPrintable(printed);
    EXPECT_EQ(printed.count(QStringLiteral("ERROR")), 1);
}

TEST(ModelXml, CopyBringsUsedRulesOnce)
{
    TestModel model;
    PMRule* rule = model.getNewRule();
    rule->setName(QStringLiteral("R"));
    // The rule is selected itself and also used by two selected procedures, which gives three
    // reasons to write it. It must appear once.
    rule->setSelected(true);
    for (char const* name : {"A", "B"}) {
        PMProcedure* procedure = model.getNewProcedure();
        procedure->setName(QString::fromLatin1(name));
        procedure->setSelected(true);
        procedure->doUsesAdd(rule);
        rule->doUsedByAdd(procedure);
    }
    PMRule* unselected = model.getNewRule();
    unselected->setName(QStringLiteral("U"));
    PMFunction* function = model.getNewFunction();
    function->setName(QStringLiteral("F"));
    function->setSelected(true);
    // The rule U is not selected. It comes along because the selected function uses it, so that
    // the copy does not refer to something it lacks.
    function->doUsesAdd(unselected);
    unselected->doUsedByAdd(function);

    QDomDocument doc;
    QDomElement element = doc.createElement(QStringLiteral("Copy"));
    // Has to run before the selection is written, because references are stored by object id and
    // new objects have none yet.
    model.doPreSave();
    EXPECT_TRUE(model.doSaveSelection(&doc, &element));
    QStringList rules;
    for (QDomElement const& e : childElements(element, QStringLiteral("PMRule")))
        rules.append(e.attribute(QStringLiteral("Name")));
    // The order of the rules is not part of the check, just which ones appear and how often.
    rules.sort();
    EXPECT_EQ(rules, (QStringList{"R", "U"}));
}

TEST(ModelXml, LoadingDoesNotMarkTheModelModified)
{
    TestModel model;
    model.getNewTable(QPoint(0, 0))->setName(QStringLiteral("T"));
    model.getNewDomain()->setName(QStringLiteral("D"));
    model.getNewRule()->setName(QStringLiteral("R"));
    model.getNewProcedure()->setName(QStringLiteral("P"));
    QDomDocument doc;
    QDomElement element = saveDocument(&model, &doc);

    TestModel loaded;
    // Starts as modified, so the check after the load shows that the flag was cleared and not
    // merely left alone.
    loaded.setModified(true);
    QString error;
    ASSERT_TRUE(loaded.doLoadDocument(&element, &error));
    EXPECT_FALSE(loaded.isModified());
    // Upgrading, linking and numbering may change objects, but they are not edits by the user.
    // Running them again must leave the flag off.
    loaded.doUpgrade();
    loaded.doPostLoad();
    loaded.doPreSave();
    EXPECT_FALSE(loaded.isModified());
}

} // namespace

namespace {

// A reference that counts its upgrades and does nothing else in that step. The counter belongs to
// the test and is shared by all references given the same pointer.
class CountingReference : public PMReference {
public:
    CountingReference(PMModel* model, int* count) : PMReference(QPoint(0, 0), model, nullptr), upgrades(count) {}
    void doUpgrade() override { ++*upgrades; }

private:
    int* upgrades;
};

TEST(ModelXml, UpgradeVisitsEveryReferenceOnce)
{
    TestModel model;
    int count = 0;
    new CountingReference(&model, &count);
    // Stands between the two references, so the upgrade has to go past an object of another class
    // to reach the second one. A count of 2 means that neither was missed or visited twice.
    model.getNewTable(QPoint(0, 0));
    new CountingReference(&model, &count);
    model.doUpgrade();
    EXPECT_EQ(count, 2);
}

} // namespace

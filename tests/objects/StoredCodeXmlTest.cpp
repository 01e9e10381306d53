/*
 * Checks how procedures, functions and triggers are written to and read from the model's XML. A
 * table of tags and factories lets nearly every test run the same expectations for the three
 * kinds. Some tests go through whole model files with saveText and loadText, others call doSave,
 * doLoad or doPreSave directly to look at one step. Loaded objects are found again by their tag,
 * and messages are caught by a Diagnostics::Capture that has to exist before the load it watches.
 */
#include "TestModel.h"

#include "Diagnostics.h"
#include "PMStoredCode.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testcommon;

namespace {

// One stored code kind: its tag and its factory on a model.
struct Kind {
    // Serves as the XML element name, as the class name passed to getModels and as the expected
    // prefix of diagnostics, so the three have to stay identical.
    char const* tag;
    std::function<PMStoredCode*(PMModel*)> make;
};

// The explicit return type turns the concrete pointers into PMStoredCode*, so the tests can treat
// the kinds alike. A kind added here joins the loops below without further changes.
std::vector<Kind> const kinds = {
    {"PMProcedure", [](PMModel* model) -> PMStoredCode* { return model->getNewProcedure(); }},
    {"PMFunction", [](PMModel* model) -> PMStoredCode* { return model->getNewFunction(); }},
    {"PMTrigger", [](PMModel* model) -> PMStoredCode* { return model->getNewTrigger(); }},
};

// Collects the model's objects of one class. An object that is not a PMStoredCode would show up as
// a null entry, and callers take value(0), which is null for an empty list too, so one null check
// covers both.
QList<PMStoredCode*> storedCode(PMModel* model, char const* tag)
{
    QList<PMStoredCode*> found;
    for (MVCModel* object : model->getModels(QString(), QString(), QString::fromLatin1(tag), -1))
        found.append(qobject_cast<PMStoredCode*>(object));
    return found;
}

// The object read from a one-element model file of the kind.
PMStoredCode* loadOne(Project* project, char const* tag, QString const& inner, QString const& attributes = {})
{
    // The three-argument arg replaces its markers in a single pass, so a percent sign inside
    // attributes or inner is not mistaken for another marker.
    QString const text = QStringLiteral("<?xml version=\"1.0\"?><ModelFile Module=\"\" Version=\"1\"><TestModel OID=\"1\">"
                                        "<%1 OID=\"5\" Name=\"p\"%2>%3</%1></TestModel></ModelFile>")
                             .arg(QLatin1String(tag), attributes, inner);
    // A failed load and a file without the object both end in nullptr; the callers assert on it
    // before using the result.
    if (!loadText(project, text))
        return nullptr;
    return storedCode(project->model, tag).value(0);
}

// Definitions that CDATA must carry whole, or that go to the encoded attribute.
QString const definitions[] = {
    QStringLiteral("BEGIN\n\tSELECT ']]>' AS x; -- \"quoted\" ]]>]]>\nEND"),
    QStringLiteral("\n\n  CREATE PROCEDURE p() BEGIN SELECT 'Grüße, 東京' ; END  \t\n"),
    QStringLiteral("]]>"),
    QStringLiteral("line one\r\nline two\r\n"),
    QStringLiteral("a\x01" "b <tag> & 'c'"),
};

// Runs 15 combinations, three kinds times five definitions. A failing ASSERT leaves the whole
// test, so later combinations are then not run, while a failing EXPECT lets them go on.
TEST(StoredCodeXml, RoundTripKeepsEveryField)
{
    for (Kind const& kind : kinds) {
        for (QString const& definition : definitions) {
            Project first;
            PMRule* rule = first.model->getNewRule();
            rule->setName(QStringLiteral("R"));
            PMStoredCode* object = kind.make(first.model);
            ASSERT_NE(object, nullptr) << kind.tag;
            object->setName(QStringLiteral("obj"));
            object->setCode(QStringLiteral("OBJ"));
            object->setComment(QStringLiteral("a comment"));
            object->setDef(definition);
            object->setDescription(QStringLiteral("<b>desc</b> \"q\"\ttab ü"));
            object->setAnnotation(QStringLiteral("note\nsecond line"));
            // The link is entered on both ends by hand, the object's uses and the rule's used-by
            // list, because the reloaded model is checked from both ends.
            object->doUsesAdd(rule);
            rule->doUsedByAdd(object);
            QString const text = saveText(first.model);

            // A second project guarantees that what is read back comes from the text and not from
            // the objects that were saved.
            Project second;
            Diagnostics::Capture messages;
            ASSERT_TRUE(loadText(&second, text)) << kind.tag;
            // A load that succeeds but complains also fails here, and the messages themselves are
            // printed.
            EXPECT_TRUE(messages.texts().isEmpty()) << qPrintable(messages.texts().join('\n'));
            PMStoredCode* back = storedCode(second.model, kind.tag).value(0);
            ASSERT_NE(back, nullptr) << kind.tag;
            EXPECT_EQ(back->getDef(), definition) << kind.tag;
            EXPECT_EQ(back->getName(), QStringLiteral("obj"));
            EXPECT_EQ(back->getCode(), QStringLiteral("OBJ"));
            EXPECT_EQ(back->getComment(), QStringLiteral("a comment"));
            EXPECT_EQ(back->getDescription(), object->getDescription());
            EXPECT_EQ(back->getAnnotation(), object->getAnnotation());
            ASSERT_EQ(back->getListUses().size(), 1) << kind.tag;
            // The rule is reached through the loaded link, so this also proves that the link
            // points to a real object whose back link names the new owner.
            MVCModel* usedBack = back->getListUses().first();
            EXPECT_EQ(usedBack->getName(), QStringLiteral("R"));
            EXPECT_TRUE(usedBack->getListUsedBy().contains(back));
            // Saving the loaded model must reproduce the text exactly. This catches differences in
            // fields, ids or element order that the single comparisons above do not look at.
            EXPECT_EQ(saveText(second.model), text) << kind.tag;
        }
    }
}

// Saves the same object twice, first with nothing but an id and then with a definition and a
// description, to show that empty fields leave no trace in the element.
TEST(StoredCodeXml, ElementWritesOnlyWhatIsSet)
{
    for (Kind const& kind : kinds) {
        Project project;
        PMStoredCode* object = kind.make(project.model);
        object->setOID(4);
        QDomDocument doc;
        QDomElement parent = doc.createElement(QStringLiteral("PMModel"));
        // doSave both returns the new element and hangs it under the given parent, which the
        // parentNode check below confirms.
        QDomElement bare = object->doSave(&doc, &parent);
        EXPECT_EQ(bare.tagName(), QLatin1String(kind.tag));
        EXPECT_EQ(bare.parentNode(), parent);
        EXPECT_FALSE(bare.hasChildNodes()) << kind.tag;
        for (char const* attribute : {"Description", "DescriptionSize", "Annotation", "AnnotationSize"})
            EXPECT_FALSE(bare.hasAttribute(QLatin1String(attribute))) << attribute;

        object->setDef(QStringLiteral("x ]]> y"));
        object->setDescription(QStringLiteral("d"));
        QDomElement full = object->doSave(&doc, &parent);
        EXPECT_EQ(childTags(full), QStringList{QStringLiteral("Definition")});
        QDomElement definition = full.firstChildElement();
        QStringList sections;
        // Walks the raw nodes instead of asking for the element's text, since joined text would
        // hide where one CDATA section ends and the next begins.
        for (QDomNode node = definition.firstChild(); !node.isNull(); node = node.nextSibling()) {
            EXPECT_TRUE(node.isCDATASection());
            sections.append(node.nodeValue());
        }
        // The sequence ]]> would close a CDATA section early, so it is cut between ]] and >. "x
        // ]]> y" therefore becomes "x ]]" and "> y", which join to the original when read.
        EXPECT_EQ(sections, (QStringList{QStringLiteral("x ]]"), QStringLiteral("> y")}));
        EXPECT_EQ(full.attribute(QStringLiteral("DescriptionSize")), QStringLiteral("1"));
    }
}

// What a "Definition" element holds, and the definition read from it.
struct DefinitionCase {
    // The XML placed inside the stored code element; a %1 in it is replaced by the encoded text
    // before loading.
    char const* inner;
    char const* definition;
};

// CDATA sections and plain text are joined in document order and comments are skipped, so a, b and
// c around a note give "abc". When a Text attribute with its size is present it wins over the
// element's content.
TEST(StoredCodeXml, DefinitionJoinsEverySection)
{
    DefinitionCase const cases[] = {
        {"<Definition><![CDATA[first ]]><![CDATA[second]]></Definition>", "first second"},
        {"<Definition>plain &lt;text&gt;</Definition>", "plain <text>"},
        {"<Definition><![CDATA[a]]>b<!-- note --><![CDATA[c]]></Definition>", "abc"},
        {"<Definition/>", ""},
        // %1: the encoded form of "x\ry".
        {"<Definition Text=\"%1\" TextSize=\"3\"><![CDATA[ignored]]></Definition>", "x\ry"},
    };
    for (Kind const& kind : kinds) {
        for (DefinitionCase const& entry : cases) {
            Project project;
            unsigned long size = 0;
            // XML parsers turn a bare carriage return in text into a line feed, so "x\ry" can only
            // survive in encoded form. The result is escaped because it is put between the quotes
            // of an attribute.
            QString const encoded = MVCModel::getEncoded(QStringLiteral("x\ry"), &size).toHtmlEscaped();
            QString inner = QString::fromUtf8(entry.inner);
            inner.replace(QLatin1String("%1"), encoded);
            PMStoredCode* object = loadOne(&project, kind.tag, inner);
            ASSERT_NE(object, nullptr) << kind.tag << " " << entry.inner;
            EXPECT_EQ(object->getDef(), QString::fromUtf8(entry.definition)) << kind.tag << " " << entry.inner;
        }
    }
}

// A note attribute counts only together with its size attribute. "kept" has four characters and a
// size of 4 and is read; "lost" comes without a size and leaves the description empty.
TEST(StoredCodeXml, NotesNeedTheirSize)
{
    for (Kind const& kind : kinds) {
        Project project;
        PMStoredCode* object =
            loadOne(&project, kind.tag, QString(), QStringLiteral(" Description=\"lost\" Annotation=\"kept\" AnnotationSize=\"4\""));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->getDescription(), QString());
        EXPECT_EQ(object->getAnnotation(), QStringLiteral("kept"));
    }
}

TEST(StoredCodeXml, LoadingMarksNothingModified)
{
    for (Kind const& kind : kinds) {
        Project project;
        PMStoredCode* object = kind.make(project.model);
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(QStringLiteral("<%1 OID=\"2\" Name=\"read\"/>").arg(QLatin1String(kind.tag))));
        QDomElement element = doc.documentElement();
        // Creating the object may already have marked the model, so the flag is cleared here and
        // whatever it shows afterwards comes from doLoad alone.
        project.model->setModified(false);
        EXPECT_TRUE(object->doLoad(&element));
        EXPECT_EQ(object->getName(), QStringLiteral("read"));
        EXPECT_FALSE(project.model->isModified()) << kind.tag;
    }
}

// An unknown child costs exactly one message and does not stop the reading: the Definition that
// follows Body still arrives.
TEST(StoredCodeXml, UnknownChildIsReportedUnderTheKind)
{
    for (Kind const& kind : kinds) {
        Project project;
        Diagnostics::Capture messages;
        PMStoredCode* object = loadOne(&project, kind.tag, QStringLiteral("<Body/><Definition><![CDATA[d]]></Definition>"));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->getDef(), QStringLiteral("d"));
        ASSERT_EQ(messages.texts().size(), 1) << qPrintable(messages.texts().join('\n'));
        // The message starts with the kind's tag in brackets; what stands in the second pair of
        // brackets is left unchecked, only the ending is compared.
        EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("[%1][").arg(QLatin1String(kind.tag))));
        EXPECT_TRUE(messages.texts().first().endsWith(QStringLiteral("] Unknown XML element discarded (Body)")));
    }
}

// "Uses" children of an element and whether they become a link.
struct UsesCase {
    char const* uses;
    bool linked;
    bool reported;
};

// The Path alone decides. It links without Class and Name and with stray commas around the 9,
// whereas Class and Name without a usable Path give a message and no link.
TEST(StoredCodeXml, PostLoadResolvesUsesPaths)
{
    // The rule is the model's object 9.
    UsesCase const cases[] = {
        {"<Uses Path=\"9\" Class=\"PMRule\" Name=\"R\"/>", true, false},
        {"<Uses Path=\",9,\" Class=\"PMRule\" Name=\"R\"/>", true, false},
        {"<Uses Path=\"9\"/>", true, false},
        {"<Uses Class=\"PMRule\" Name=\"R\"/>", false, true},
        {"<Uses Path=\"77\" Class=\"PMRule\" Name=\"R\"/>", false, true},
        {"<Uses Path=\"\" Class=\"PMRule\" Name=\"R\"/>", false, true},
    };
    for (Kind const& kind : kinds) {
        for (UsesCase const& entry : cases) {
            Project project;
            Diagnostics::Capture messages;
            // The rule stands after the object that uses it, so the path can be resolved only once
            // the whole model has been read.
            QString const text = QStringLiteral("<?xml version=\"1.0\"?><ModelFile Module=\"\" Version=\"1\"><TestModel OID=\"1\">"
                                                "<%1 OID=\"5\" Name=\"p\">%2</%1><PMRule OID=\"9\" Name=\"R\"/>"
                                                "</TestModel></ModelFile>")
                                     .arg(QLatin1String(kind.tag), QString::fromUtf8(entry.uses));
            loadText(&project, text);
            PMStoredCode* object = storedCode(project.model, kind.tag).value(0);
            ASSERT_NE(object, nullptr) << kind.tag;
            EXPECT_EQ(object->getListUses().size(), entry.linked ? 1 : 0) << kind.tag << " " << entry.uses;
            if (entry.linked) {
                // Compares the complete list, so a link entered twice on the rule's side would
                // fail as well.
                EXPECT_EQ(object->getListUses().first()->getListUsedBy(), ModelList{object});
            }
            // Compared with the flag in both directions: the message must appear for a broken path
            // and must be absent for a good one.
            EXPECT_EQ(messages.contains(QStringLiteral("Could not find Used object")), entry.reported)
                << kind.tag << " " << entry.uses;
            if (entry.reported) {
                EXPECT_TRUE(messages.contains(QStringLiteral("[%1][").arg(QLatin1String(kind.tag))));
            }
        }
    }
}

// Covers an id already given, an id never set and a negative one; the last two count as having
// none.
TEST(StoredCodeXml, PreSaveGivesIdsOnlyToObjectsWithout)
{
    for (Kind const& kind : kinds) {
        Project project;
        PMStoredCode* kept = kind.make(project.model);
        kept->setOID(40);
        PMStoredCode* fresh = kind.make(project.model);
        PMStoredCode* negative = kind.make(project.model);
        negative->setOID(-3);
        // Taken before doPreSave, so it is the lower bound for the ids handed out there.
        int const next = project.model->getNextOID(false);
        project.model->doPreSave();
        EXPECT_EQ(kept->getOID(), 40) << kind.tag;
        EXPECT_GE(fresh->getOID(), next) << kind.tag;
        EXPECT_GE(negative->getOID(), next) << kind.tag;
        EXPECT_NE(fresh->getOID(), negative->getOID());
        EXPECT_NE(fresh->getOID(), 40);
        EXPECT_NE(negative->getOID(), 40);
    }
}

// Three objects share one rule. The rule must appear once in the collecting element, although each
// object writes its own Uses child.
TEST(StoredCodeXml, SharedRuleIsWrittenOnceWhenSavingUsed)
{
    Project project;
    PMRule* rule = project.model->getNewRule();
    rule->setName(QStringLiteral("R"));
    for (Kind const& kind : kinds) {
        PMStoredCode* object = kind.make(project.model);
        object->setName(QString::fromLatin1(kind.tag));
        object->doUsesAdd(rule);
        rule->doUsedByAdd(object);
    }
    project.model->doPreSave();
    QDomDocument doc;
    QDomElement saved = doc.createElement(QStringLiteral("Used"));
    project.model->setSaveUsed(true);
    // QDomElement copies refer to the same node, so what the model appends through its copy is
    // visible in saved afterwards.
    project.model->setSaveUsedElement(saved);
    QDomElement parent = doc.createElement(QStringLiteral("PMModel"));
    for (Kind const& kind : kinds)
        storedCode(project.model, kind.tag).value(0)->doSave(&doc, &parent);
    project.model->setSaveUsed(false);
    EXPECT_EQ(childElements(saved, QStringLiteral("PMRule")).size(), 1);
    for (QDomElement element = parent.firstChildElement(); !element.isNull(); element = element.nextSiblingElement())
        EXPECT_EQ(childElements(element, QStringLiteral("Uses")).size(), 1) << qPrintable(element.tagName());
}

} // namespace

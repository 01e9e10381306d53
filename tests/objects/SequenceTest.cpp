/*
 * Checks PMSequence: its XML form, its setters and the model's modified flag, ids, the dependency
 * row, the dialog title and validation. The XML tests either send a whole project through text
 * into a second one or feed small elements to doLoad; links are stored as paths of object ids and
 * turned into object pointers by doPostLoad. The validation tests first call getValidations to put
 * the severities of a level into the model, change some of them where needed, and then call
 * doValidate while a recorder gathers the findings.
 */
#include "TestModel.h"

#include "Diagnostics.h"
#include "ExceptionHandler.h"
#include "PMRule.h"

#include <QTreeWidgetItem>

#include <gtest/gtest.h>

using namespace testcommon;

namespace {

// Without a name and code both are set to null strings, which is what the missing-name and
// missing-code rules report. Setting the name marks the model as modified, so tests of that flag
// clear it after this call.
PMSequence* newSequence(PMModel* model, QString const& name = QString(), QString const& code = QString())
{
    PMSequence* sequence = model->getNewSequence();
    sequence->setName(name);
    sequence->setCode(code);
    return sequence;
}

// Fetches the one object of a class. A wrong count is recorded but does not end the test, so
// callers have to check for null before using the result. The cast is unchecked: T must be the
// class that className names.
template <typename T>
T* only(PMModel* model, char const* className)
{
    const ModelList found = model->getModels(QString(), QString(), QString::fromLatin1(className), 1);
    EXPECT_EQ(found.size(), 1) << className;
    return found.isEmpty() ? nullptr : static_cast<T*>(found.first());
}

// The caller supplies the document so that it outlives the returned element, which is a node of
// its tree. Malformed XML is recorded as a failure without ending the test.
QDomElement parse(QDomDocument* doc, QString const& xml)
{
    EXPECT_TRUE(doc->setContent(xml)) << qPrintable(xml);
    return doc->documentElement();
}

} // namespace

TEST(SequenceXml, EveryFieldAndLinkRoundTripsThroughAFile)
{
    // Gathers what could break a CDATA section, an attribute or an encoding: the "]]>" that ends
    // CDATA, both kinds of quote, a tag, a ready-made entity, a tab, a newline, and characters
    // beyond ASCII, the last of which takes two UTF-16 units.
    QString const awkward = QStringLiteral("a ]]> b \"q\" 'x' <tag> &amp;\tTab\nZeile: ä€😀");
    Project source;
    PMRule* rule = source.model->getNewRule();
    rule->setName(QStringLiteral("Positive"));
    PMSequence* sequence = newSequence(source.model, QStringLiteral("seq_order"), QStringLiteral("SEQ1"));
    sequence->setComment(QStringLiteral("comment ä"));
    sequence->setDescription(awkward);
    // The extra mark makes the annotation differ from the description, so mixing up the two would
    // be noticed.
    sequence->setAnnotation(awkward + QStringLiteral("!"));
    // A link has two ends that are set separately: the sequence lists the rule as used, and the
    // rule lists the sequence as its user.
    sequence->doUsesAdd(rule);
    rule->doUsedByAdd(sequence);
    QString const text = saveText(source.model);
    ASSERT_FALSE(text.isEmpty());

    Project target;
    ASSERT_TRUE(loadText(&target, text));
    PMSequence* read = only<PMSequence>(target.model, "PMSequence");
    PMRule* readRule = only<PMRule>(target.model, "PMRule");
    // Ends the test before a null result of only() is dereferenced.
    ASSERT_TRUE(read && readRule);
    EXPECT_EQ(read->getName(), QStringLiteral("seq_order"));
    EXPECT_EQ(read->getCode(), QStringLiteral("SEQ1"));
    EXPECT_EQ(read->getComment(), QStringLiteral("comment ä"));
    EXPECT_EQ(read->getDescription(), awkward);
    EXPECT_EQ(read->getAnnotation(), awkward + QStringLiteral("!"));
    // Stored links refer to objects by id, so the id must survive the trip unchanged.
    EXPECT_EQ(read->getOID(), sequence->getOID());
    // The lists hold pointers, so this also proves that both ends of the link lead to the objects
    // of the target project and not to those of the source.
    EXPECT_EQ(read->getListUses(), ModelList({readRule}));
    EXPECT_EQ(readRule->getListUsedBy(), ModelList({read}));
    // A project that has just been read counts as unmodified, although setting a name marks a
    // model otherwise.
    EXPECT_FALSE(target.model->isModified());
    // Written again, the element is the same.
    EXPECT_EQ(saveText(target.model), text);
}

// A note is written as two attributes, its text and its size, and an empty note leaves out both.
// The description "d" gives a DescriptionSize of 1, while the annotation that is still empty stays
// out of the element.
TEST(SequenceXml, EmptyNotesAndNoLinksWriteOnlyTheCommonFields)
{
    Project project;
    PMSequence* sequence = newSequence(project.model, QStringLiteral("s"));
    QDomDocument doc;
    QDomElement parent = doc.createElement(QStringLiteral("M"));
    // The call creates the element, hangs it under the given parent and returns it.
    QDomElement element = sequence->doSave(&doc, &parent);
    EXPECT_EQ(element.tagName(), QStringLiteral("PMSequence"));
    EXPECT_EQ(element.parentNode(), parent);
    EXPECT_TRUE(childTags(element).isEmpty());
    for (char const* attribute : {"Description", "DescriptionSize", "Annotation", "AnnotationSize"})
        EXPECT_FALSE(element.hasAttribute(QString::fromLatin1(attribute))) << attribute;

    sequence->setDescription(QStringLiteral("d"));
    element = sequence->doSave(&doc, &parent);
    EXPECT_EQ(element.attribute(QStringLiteral("DescriptionSize")), QStringLiteral("1"));
    EXPECT_FALSE(element.hasAttribute(QStringLiteral("Annotation")));
}

// Each sequence starts with the description "before", so a text that is ignored shows as unchanged
// and not as empty.
TEST(SequenceXml, ReadingTheElement)
{
    struct Case {
        char const* name;
        char const* xml;
        char const* description; // after reading, starting from "before"
        QStringList paths;       // object ids the stored links resolve to
        char const* debug;       // part of a debug message, or null
    };
    // A description is taken only if its size attribute is there as well; either one alone changes
    // nothing. In the last case the path "7" leads to rule 7 and ",,5," to rule 5, because the
    // empty parts between the commas are passed over. The links follow the order of the elements.
    // The name "b" matches neither rule, as both are unnamed, so the id in the path is enough.
    Case const cases[] = {
        {"text and size", "<PMSequence Description=\"new\" DescriptionSize=\"3\"/>", "new", {}, nullptr},
        {"text without size is ignored", "<PMSequence Description=\"new\"/>", "before", {}, nullptr},
        {"size without text keeps the text", "<PMSequence DescriptionSize=\"3\"/>", "before", {}, nullptr},
        {"a definition is not a sequence's", "<PMSequence><Definition><![CDATA[x]]></Definition></PMSequence>",
         "before", {}, "Unknown XML element discarded (Definition)"},
        {"uses read in order, comments passed over",
         "<PMSequence><!-- c --><Uses Path=\"7\" Class=\"PMRule\" Name=\"b\"/><Uses Path=\",,5,\"/></PMSequence>",
         "before", {"7", "5"}, nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Project project;
        // The rules are made in the order 5, 7 while the XML names 7 first, so the expected order
        // cannot come from the order of creation.
        for (int oid : {5, 7}) {
            PMRule* rule = project.model->getNewRule();
            rule->setOID(oid);
        }
        PMSequence* sequence = newSequence(project.model);
        sequence->setDescription(QStringLiteral("before"));
        QDomDocument doc;
        QDomElement element = parse(&doc, QString::fromUtf8(c.xml));
        // Started just before doLoad and checked before doPostLoad, so only messages from reading
        // the element count.
        Diagnostics::Capture capture;
        EXPECT_TRUE(sequence->doLoad(&element));
        EXPECT_EQ(sequence->getDescription(), QString::fromUtf8(c.description));
        if (c.debug)
            EXPECT_TRUE(capture.contains(QString::fromLatin1(c.debug))) << qPrintable(capture.texts().join('\n'));
        else
            EXPECT_TRUE(capture.texts().isEmpty()) << qPrintable(capture.texts().join('\n'));
        // Reading the element merely keeps the paths. The links are made in this second step,
        // which in a whole project can wait until the objects they point to have been read.
        sequence->doPostLoad(false);
        QStringList linked;
        for (MVCModel* used : sequence->getListUses()) {
            linked.append(QString::number(used->getOID()));
            // The XML stores the Uses end alone; doPostLoad enters the sequence in the used
            // object's list as well.
            EXPECT_TRUE(used->getListUsedBy().contains(sequence));
        }
        EXPECT_EQ(linked, c.paths);
    }
}

// The element has a class but no path, so there is nothing to resolve. The link is left out
// instead of being kept as a null entry in the list.
TEST(SequenceXml, AUsesPathThatLeadsNowhereIsReportedAndSkipped)
{
    Project project;
    PMSequence* sequence = newSequence(project.model, QStringLiteral("s"));
    QDomDocument doc;
    QDomElement element = parse(&doc, QStringLiteral("<PMSequence><Uses Class=\"PMRule\"/></PMSequence>"));
    sequence->doLoad(&element);
    // Started after doLoad, so the error must come from doPostLoad.
    Diagnostics::Capture capture;
    sequence->doPostLoad(false);
    EXPECT_TRUE(sequence->getListUses().isEmpty());
    EXPECT_TRUE(capture.contains(QStringLiteral("ERROR: Could not find Used object")))
        << qPrintable(capture.texts().join('\n'));
}

TEST(Sequence, ConstructionAndTheSettersThatMarkTheModel)
{
    Project project;
    PMModel* model = project.model;
    model->setHighlight(QStringLiteral("sql"));
    PMSequence* sequence = newSequence(model);
    EXPECT_EQ(sequence->parent(), model);
    EXPECT_TRUE(sequence->getIsCreateSQLCreate());
    EXPECT_FALSE(sequence->getIsCreateSQLDrop());
    EXPECT_FALSE(sequence->getIsCreateSQLCreateManual());
    EXPECT_FALSE(sequence->getIsCreateSQLDropManual());
    EXPECT_EQ(sequence->getHighlight(), QStringLiteral("sql"));
    // Tests for null and not just for empty: a description that was never set is a null string.
    EXPECT_TRUE(sequence->getDescription().isNull());
    EXPECT_FALSE(sequence->getIcon().isNull());

    // Making the sequence has set its name and with it the flag, so it is cleared first.
    // Description and annotation leave the flag alone, while the name sets it.
    model->setModified(false);
    sequence->setDescription(QStringLiteral("d"));
    sequence->setAnnotation(QStringLiteral("a"));
    EXPECT_FALSE(model->isModified());
    sequence->setName(QStringLiteral("s"));
    EXPECT_TRUE(model->isModified());

    // The catalogue's name is taken whole, schema and all.
    model->setModified(false);
    // The null connection shows that the load needs no database. Stored code would keep only
    // "order_no" of such a name.
    EXPECT_TRUE(sequence->doLoad(nullptr, QStringLiteral("sales.order_no")));
    EXPECT_EQ(sequence->getName(), QStringLiteral("sales.order_no"));
    EXPECT_TRUE(model->isModified());
}

// An id of 0 means that none has been given yet. doPreSave leaves the 40 alone and gives the other
// sequence a number above it, so new ids stay clear of those already in use.
TEST(Sequence, PreSaveGivesAnIdOnlyToASequenceWithout)
{
    Project project;
    PMSequence* kept = newSequence(project.model);
    kept->setOID(40);
    PMSequence* fresh = newSequence(project.model);
    kept->doPreSave();
    fresh->doPreSave();
    EXPECT_EQ(kept->getOID(), 40);
    EXPECT_GT(fresh->getOID(), 40);

    // Without a model there is nothing to number from: reported, not a crash.
    PMSequence orphan(nullptr);
    // The count belongs to the whole run, not to this test, so it is compared with its value from
    // before. doPreSave and doValidate each add one failure.
    int const failures = ExceptionHandler::getFailureCount();
    Diagnostics::Capture capture;
    orphan.doPreSave();
    orphan.doValidate(VTLObjectPathItem::TypeOID, VTLObjectPathList());
    EXPECT_EQ(orphan.getOID(), 0);
    EXPECT_EQ(ExceptionHandler::getFailureCount(), failures + 2);
}

TEST(Sequence, DependencyRowAndDialogTitle)
{
    Project project;
    PMSequence* sequence = newSequence(project.model, QStringLiteral("s"));
    sequence->setOID(9);
    QTreeWidgetItem root;
    // The new row is a child of root, which owns it and deletes it when it goes out of scope.
    QTreeWidgetItem* row = sequence->getDependencies(&root);
    ASSERT_EQ(row->parent(), &root);
    EXPECT_EQ(row->text(0), QStringLiteral("s"));
    EXPECT_EQ(row->text(1), QStringLiteral("PMSequence"));
    // The third column holds the object's address as a decimal number, so the expected text is
    // formatted the same way.
    EXPECT_EQ(row->text(2), QString::asprintf("%ld", reinterpret_cast<long>(sequence)));
    EXPECT_EQ(row->text(3), QStringLiteral("9"));
    EXPECT_EQ(row->childCount(), 0);

    // A null alias leaves the built-in noun, and a set one replaces it. The alias has to be set
    // before the dialog is made, as the title is checked without any later update.
    for (auto const& [alias, title] :
         {std::pair{QString(), "Sequence (s)"}, std::pair{QStringLiteral("Generator"), "Generator (s)"}}) {
        project.model->aliasSequence = alias;
        // With a null parent no other widget owns the dialog, so the pointer has to delete it.
        std::unique_ptr<QWidget> dialog(sequence->getPropertiesWidget(nullptr));
        EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(title));
    }
}

// ---- validation ---------------------------------------------------------------------------

namespace {

// A sequence without name, code, comment or description that nothing uses,
// beside a second one; findings of the first at a level, under an alias.
struct FindingCase {
    char const* name;
    MVCModel::enumValidationLevels level;
    // Null stands for no alias; an empty text that is not null counts as one.
    QString alias;
    // Expected texts in the order of reporting, each made of the severity, the wording with the
    // noun or alias, and the sequence's name in brackets.
    QStringList findings;
};

} // namespace

TEST(SequenceValidation, FindingsAtEachLevelWithAndWithoutAnAlias)
{
    QString const none;
    // Empty but not null, unlike none. It replaces the noun with nothing, which leaves the two
    // blanks in "Warning:  name missing ()".
    QString const empty = QStringLiteral("");
    QString const generator = QStringLiteral("Generator");
    // Low reports nothing for a bare sequence. Medium reports name, code and missing use as
    // information; High raises these three to warnings and adds comment and description as
    // information. The brackets are empty because the sequence has no name.
    FindingCase const cases[] = {
        {"low, base model", MVCModel::ValidationLow, none, {}},
        {"medium, base model",
         MVCModel::ValidationMedium,
         none,
         {"Information: Sequence name missing ()", "Information: Sequence code missing ()",
          "Information: Sequence not used ()"}},
        {"high, base model",
         MVCModel::ValidationHigh,
         none,
         {"Warning: Sequence name missing ()", "Warning: Sequence code missing ()",
          "Information: Sequence comment missing ()", "Information: Sequence description missing ()",
          "Warning: Sequence not used ()"}},
        {"low, alias", MVCModel::ValidationLow, generator, {}},
        {"medium, alias",
         MVCModel::ValidationMedium,
         generator,
         {"Information: Generator name missing ()", "Information: Generator code missing ()",
          "Information: Generator not used ()"}},
        {"high, alias",
         MVCModel::ValidationHigh,
         generator,
         {"Warning: Generator name missing ()", "Warning: Generator code missing ()",
          "Information: Generator comment missing ()", "Information: Generator description missing ()",
          "Warning: Generator not used ()"}},
        {"high, empty alias used as it stands",
         MVCModel::ValidationHigh,
         empty,
         {"Warning:  name missing ()", "Warning:  code missing ()", "Information:  comment missing ()",
          "Information:  description missing ()", "Warning:  not used ()"}},
    };
    for (FindingCase const& c : cases) {
        SCOPED_TRACE(c.name);
        Project project;
        project.model->aliasSequence = c.alias;
        PMSequence* sequence = newSequence(project.model);
        // Has to run before doValidate, which takes the severity of each rule from the model.
        project.model->getValidations(c.level);
        // Any path would do here: each finding has to carry it on unchanged.
        VTLObjectPathList const path{VTLObjectPathItem(VTLObjectPathItem::TypeOID, 3)};
        FindingRecorder recorder(sequence);
        sequence->doValidate(VTLObjectPathItem::TypeObject, path);
        EXPECT_EQ(recorder.texts(), c.findings);
        for (Finding const& finding : recorder.findings)
            EXPECT_EQ(finding.path, path);
    }
}

TEST(SequenceValidation, DuplicatesUseAndSwitchedOffRules)
{
    struct Case {
        char const* name;
        QString alias;
        QString otherName;
        QString otherCode;
        bool used;
        QStringList findings;
    };
    QString const generator = QStringLiteral("Generator");
    // The brackets show the sequence's name even if the code is what occurs twice: a and b sharing
    // C1 give "code duplicate (a)". The first case is also reported as not used, since nothing
    // links to it.
    Case const cases[] = {
        {"same code, other name: the name in the text", QString(), "b", "C1", false,
         {"Warning: Sequence code duplicate (a)", "Warning: Sequence not used (a)"}},
        {"same name and code", QString(), "a", "C1", true,
         {"Warning: Sequence name duplicate (a)", "Warning: Sequence code duplicate (a)"}},
        {"same name under an alias", generator, "a", "C2", true, {"Warning: Generator name duplicate (a)"}},
        {"nothing alike and used", generator, "b", "C2", true, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Project project;
        project.model->aliasSequence = c.alias;
        PMSequence* sequence = newSequence(project.model, QStringLiteral("a"), QStringLiteral("C1"));
        // Comment and description are filled in so that their missing rules stay silent and only
        // findings on duplicates and use remain.
        sequence->setComment(QStringLiteral("c"));
        sequence->setDescription(QStringLiteral("d"));
        newSequence(project.model, c.otherName, c.otherCode);
        if (c.used) {
            // One user is enough to silence the not-used rule; here it is a table's column, linked
            // at both ends.
            PMTableNormal* table = addTable(project.model, QStringLiteral("T"), {QStringLiteral("id")});
            PMColumn* column = table->getColumn(QStringLiteral("id"));
            column->doUsesAdd(sequence);
            sequence->doUsedByAdd(column);
        }
        project.model->getValidations(MVCModel::ValidationHigh);
        FindingRecorder recorder(sequence);
        sequence->doValidate(VTLObjectPathItem::TypeObject, VTLObjectPathList());
        EXPECT_EQ(recorder.texts(), c.findings);

        // Every rule switched off: nothing is reported.
        setAllSeverities(project.model, QString());
        // The recorder keeps what it has gathered, so without this the findings of the first run
        // would still be there after the second.
        recorder.findings.clear();
        sequence->doValidate(VTLObjectPathItem::TypeObject, VTLObjectPathList());
        EXPECT_TRUE(recorder.findings.empty());
    }
}

// The rules are set under names with the noun "Sequence", while the findings say "Gen". The alias
// thus changes the reported text only; a severity looked up under "Gen name missing" would not be
// found and the finding would not come.
TEST(SequenceValidation, EachRuleIsLookedUpUnderItsDeclaredName)
{
    // One rule on at a time, under an alias: only its finding comes.
    struct Case {
        char const* rule;
        char const* finding;
    };
    // The two duplicate rules are not listed, since a single sequence has nothing to be a
    // duplicate of.
    Case const cases[] = {
        {"Sequence name missing", "Error: Gen name missing ()"},
        {"Sequence code missing", "Error: Gen code missing ()"},
        {"Sequence comment missing", "Error: Gen comment missing ()"},
        {"Sequence description missing", "Error: Gen description missing ()"},
        {"Sequence not used", "Error: Gen not used ()"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.rule);
        Project project;
        project.model->aliasSequence = QStringLiteral("Gen");
        PMSequence* sequence = newSequence(project.model);
        // The order matters: the level's severities are loaded, then all are emptied, then one is
        // set to Error. Emptying them last would switch off the tested rule too, and loading them
        // last would bring the others back.
        project.model->getValidations(MVCModel::ValidationHigh);
        setAllSeverities(project.model, QString());
        project.model->setValidationPropertyValue(QString::fromLatin1(c.rule), QStringLiteral("Error"));
        FindingRecorder recorder(sequence);
        sequence->doValidate(VTLObjectPathItem::TypeObject, VTLObjectPathList());
        EXPECT_EQ(recorder.texts(), QStringList{QString::fromLatin1(c.finding)});
    }
}

/*
 * Exercises how a view turns into its XML element and back. Most tests work on a single element:
 * one helper saves a view into a QDomDocument the test owns, another feeds element text to a
 * model's doLoadObject. The round trip test goes through the text of the whole model instead. The
 * model's CreateParseViews option is the state behind all of this: it decides whether a definition
 * fills the column and table lists, so it has to be set before setDef or the load runs.
 */
#include "TestModel.h"

#include "Diagnostics.h"
#include "PMFlags.h"
#include "PMRule.h"
#include "PMView.h"

#include <gtest/gtest.h>

using namespace testcommon;

namespace {

// Touches just the CreateParseViews bit; the model's other create options stay as they were.
void setParseOption(PMModel* model, bool on)
{
    // The reference matters: getCreateOption hands out the model's own value, and a copy here
    // would leave the model unchanged.
    unsigned int& options = model->getCreateOption();
    options = on ? (options | PMFlags::CreateParseViews) : (options & ~unsigned(PMFlags::CreateParseViews));
}

// The view's element as it writes it.
QDomElement saveView(PMView* view, QDomDocument* doc)
{
    // The element x is a mere container, since doSave wants a parent to append to. The document
    // belongs to the caller, who can go on walking the returned element.
    QDomElement parent = doc->createElement(QStringLiteral("x"));
    doc->appendChild(parent);
    return view->doSave(doc, &parent);
}

// A view read from element by a model whose parse option is as given.
PMView* loadView(Project* project, QString const& element, bool parse)
{
    // Set before the load, because the definition is parsed or not while the element is being
    // read.
    setParseOption(project->model, parse);
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(element));
    QDomElement root = doc.documentElement();
    // If the load fails and leaves this null, the cast below gives null too. The expectations here
    // do not stop the test, so callers assert on the returned pointer before using it.
    MVCModel* object = nullptr;
    bool reused = false;
    EXPECT_TRUE(project->model->doLoadObject(&object, &reused, &root, false));
    return qobject_cast<PMView*>(object);
}

// Null means that the name was not found or that several views have it, so a load that doubled a
// view fails the caller's assertion just as a lost view does.
PMView* findView(PMModel* model, QString const& name)
{
    const ModelList views = model->getModels(name, QString(), QStringLiteral("PMView"), -1);
    return views.size() == 1 ? static_cast<PMView*>(views.first()) : nullptr;
}

// Empty lists, definition and uses leave no child element behind, and empty texts leave no
// attribute.
TEST(ViewXml, ANewViewWritesOnlyTheBox)
{
    Project project;
    QDomDocument doc;
    QDomElement element = saveView(project.model->getNewView(QPoint(0, 0)), &doc);
    EXPECT_EQ(element.tagName(), QStringLiteral("PMView"));
    EXPECT_EQ(childTags(element), QStringList());
    EXPECT_FALSE(element.hasAttribute(QStringLiteral("Description")));
    EXPECT_FALSE(element.hasAttribute(QStringLiteral("Annotation")));
}

TEST(ViewXml, ChildrenInOrderThenTheUses)
{
    Project project;
    // With parsing off, setDef leaves the lists set below alone. The definition names just a and
    // t, so the saved a, b and t1, t2 can come from nowhere but the setters.
    setParseOption(project.model, false);
    PMRule* rule = project.model->getNewRule();
    rule->setName(QStringLiteral("R"));
    PMView* view = project.model->getNewView(QPoint(0, 0));
    view->setTables({QStringLiteral("t1"), QStringLiteral("t2")});
    view->setColumns({QStringLiteral("a"), QStringLiteral("b")});
    view->setDef(QStringLiteral("SELECT a FROM t"));
    view->setDescription(QStringLiteral("d"));
    // The link is entered at both ends by hand, on the view and on the rule; the saved element
    // shows the view's end as Uses.
    view->doUsesAdd(rule);
    rule->doUsedByAdd(view);

    QDomDocument doc;
    QDomElement element = saveView(view, &doc);
    EXPECT_EQ(childTags(element), QStringList({"Tables", "Columns", "Definition", "Uses"}));
    QStringList tables;
    for (QDomElement const& table : childElements(element.firstChildElement(QStringLiteral("Tables")), "Table"))
        tables.append(table.attribute(QStringLiteral("Name")));
    EXPECT_EQ(tables, QStringList({"t1", "t2"}));
    QStringList columns;
    for (QDomElement const& column : childElements(element.firstChildElement(QStringLiteral("Columns")), "Column"))
        columns.append(column.attribute(QStringLiteral("Name")));
    EXPECT_EQ(columns, QStringList({"a", "b"}));
    QDomNode const text = element.firstChildElement(QStringLiteral("Definition")).firstChild();
    EXPECT_TRUE(text.isCDATASection());
    // Not the text passed in: setDef lays the statement out anew, here with a line break before a
    // lower-case from.
    EXPECT_EQ(text.nodeValue(), QStringLiteral("SELECT a \nfrom t"));
    EXPECT_TRUE(element.hasAttribute(QStringLiteral("DescriptionSize")));
    EXPECT_FALSE(element.hasAttribute(QStringLiteral("Annotation")));
}

// A definition keeps every character through save and load: "]]>" across
// two sections, quotes, tabs and line breaks inside literals, non-ASCII
// text; what CDATA cannot carry goes into the encoded attribute.
TEST(ViewXml, DefinitionsRoundTripUnchanged)
{
    // sections is the number of CDATA sections expected in the Definition element; 0 means that
    // the text has to be in the Text attribute instead.
    struct Case {
        char const* what;
        QString definition;
        int sections;
    };
    // The first text contains the closing mark three times, once in 'a]]>b' and twice in ']]>]]>'.
    // Each one has to be split between two sections, so three cuts give 4. A carriage return would
    // be read back as a line feed by XML rules and character 1 is not allowed in XML 1.0, hence no
    // section for these two.
    Case const cases[] = {
        {"a ]]> in a literal", "SELECT 'a]]>b', \"q\"\"x\" FROM t WHERE n = ']]>]]>'", 4},
        {"tabs and line breaks in literals", "SELECT 'a\tb\nc', `x\ty` FROM [t\tu]", 1},
        {"non-ASCII text", "SELECT prix_été AS \"coût €\", 'ß 日本 😀' FROM produits", 1},
        {"a carriage return in a literal", "SELECT 'a\rb' FROM t", 0},
        // Not in a column: names go into plain attributes.
        {"a control character in a literal", QStringLiteral("SELECT a FROM t WHERE n = 'a") + QChar(0x1) + "b'", 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool parse : {false, true}) {
            SCOPED_TRACE(parse ? "parse on" : "parse off");
            Project first;
            setParseOption(first.model, parse);
            PMView* view = first.model->getNewView(QPoint(0, 0));
            view->setName(QStringLiteral("v"));
            view->setDef(c.definition);
            // XML readers turn a raw tab in an attribute into a blank, so this annotation survives
            // only if the tab is written as a character reference.
            view->setAnnotation(QStringLiteral("a\tñ"));
            // Taken after setDef, which may lay the statement out anew; the loaded view is
            // compared with what was stored, not with the text of the case.
            QString const stored = view->getDef();
            QStringList const columns = view->getColumns();
            QStringList const tables = view->getTables();

            QDomDocument doc;
            QDomElement definition = saveView(view, &doc).firstChildElement(QStringLiteral("Definition"));
            int sections = 0;
            for (QDomNode node = definition.firstChild(); !node.isNull(); node = node.nextSibling())
                sections += node.isCDATASection() ? 1 : 0;
            EXPECT_EQ(sections, c.sections);
            EXPECT_EQ(definition.hasAttribute(QStringLiteral("Text")), c.sections == 0);

            QString const text = saveText(first.model);
            Project second;
            // The second model needs the same option before loading, as the lists it ends up with
            // depend on it.
            setParseOption(second.model, parse);
            ASSERT_TRUE(loadText(&second, text));
            PMView* loaded = findView(second.model, QStringLiteral("v"));
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(loaded->getDef(), stored);
            EXPECT_EQ(loaded->getColumns(), columns);
            EXPECT_EQ(loaded->getTables(), tables);
            EXPECT_EQ(loaded->getAnnotation(), QStringLiteral("a\tñ"));
            // Saving the loaded model again must give the identical text, which also covers
            // whatever the checks above do not look at.
            EXPECT_EQ(saveText(second.model), text);
        }
    }
}

// The lists depend on the option and on the order of the child elements, so the cases vary both.
TEST(ViewXml, TheParseSwitchDecidesWhichListsAViewReads)
{
    // The Table and Column without a name and the foreign Foo are there to be skipped: with
    // parsing off the lists hold just t1, t2 and a, b.
    QString const element = QStringLiteral(
        "<PMView Name=\"v\"><Tables><Table Name=\"t1\"/><Table Name=\"t2\"/><Table/><Foo Name=\"x\"/></Tables>"
        "<Columns><Column Name=\"a\"/><Column Name=\"b\"/><Column/></Columns>"
        "<Definition><![CDATA[SELECT x, y FROM u]]></Definition></PMView>");
    struct Case {
        char const* what;
        QString element;
        bool parse;
        QStringList columns;
        QStringList tables;
    };
    // Parsing a definition replaces what was read before it, while lists that follow are appended.
    // Definition last gives x, y without a, b; Definition first gives x and then the stored a. A
    // definition without SELECT still empties the lists, but an absent one leaves them alone.
    Case const cases[] = {
        {"off: the stored lists", element, false, {"a", "b"}, {"t1", "t2"}},
        {"on: the definition's", element, true, {"x", "y"}, {"u"}},
        {"on, no SELECT: nothing",
         "<PMView><Tables><Table Name=\"t1\"/></Tables><Columns><Column Name=\"a\"/></Columns>"
         "<Definition><![CDATA[VALUES (1)]]></Definition></PMView>",
         true, {}, {}},
        {"on, no definition: the stored lists",
         "<PMView><Tables><Table Name=\"t1\"/></Tables><Columns><Column Name=\"a\"/></Columns></PMView>", true, {"a"},
         {"t1"}},
        {"on, definition first: parsed, then stored",
         "<PMView><Definition><![CDATA[SELECT x FROM u]]></Definition>"
         "<Tables><Table Name=\"t1\"/></Tables><Columns><Column Name=\"a\"/></Columns></PMView>",
         true, {"x", "a"}, {"u", "t1"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Project project;
        PMView* view = loadView(&project, c.element, c.parse);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getColumns(), c.columns);
        EXPECT_EQ(view->getTables(), c.tables);
    }
}

// The definition is spread over four nodes: the sections "SELECT 'a]]" and ">b'", the plain text "
// , c" and the section " FROM t". They have to be joined in document order before the statement is
// laid out.
TEST(ViewXml, DefinitionReadFromEverySectionAndText)
{
    Project project;
    PMView* view = loadView(&project,
                            QStringLiteral("<PMView><Definition><![CDATA[SELECT 'a]]]]><![CDATA[>b']]> , c"
                                           "<![CDATA[ FROM t]]></Definition></PMView>"),
                            false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getDef(), QStringLiteral("SELECT 'a]]>b' ,\n c \nfrom t"));
}

TEST(ViewXml, TextsNeedTheirSizeAndUnknownChildrenAreReported)
{
    Project project;
    // Has to exist before the load, since it collects the messages reported while it lives.
    Diagnostics::Capture messages;
    PMView* view = loadView(&project,
                            QStringLiteral("<PMView Description=\"d\" Annotation=\"a\" AnnotationSize=\"1\">"
                                           "<sink/><Foo/></PMView>"),
                            false);
    ASSERT_NE(view, nullptr);
    // Description has no DescriptionSize beside it and is ignored, whereas the annotation comes
    // with its size and is read.
    EXPECT_EQ(view->getDescription(), QString());
    EXPECT_EQ(view->getAnnotation(), QStringLiteral("a"));
    // One message for two children: sink passes silently and Foo is reported. This is an assertion
    // because first() below needs a non-empty list.
    ASSERT_EQ(messages.texts().size(), 1) << qPrintable(messages.texts().join('\n'));
    EXPECT_TRUE(messages.texts().first().startsWith(QStringLiteral("[PMView][")));
    EXPECT_TRUE(messages.texts().first().endsWith(QStringLiteral("] Unknown XML element discarded (Foo)")));
}

} // namespace

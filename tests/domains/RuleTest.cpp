/*
 * Checks a single PMRule: its state when new, what its setters change, its id, its XML form, its
 * validation findings and its dialog. Rules are mostly created through a Project's model, since
 * ids, the modified flag and severities come from there. The XML tests save a rule with doSave,
 * turn the element into text and back with throughText(), and load it into a second rule for
 * comparison. The validation tests must first gather a level's severities into the model, because
 * rules without a severity report nothing.
 */
#include "TestModel.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDomDocument>

using namespace testcommon;

namespace {

// The element written as text and parsed again, as a model file would be.
QDomElement throughText(QDomDocument* doc, QDomElement const& element)
{
    // The element belongs to another document, so it is imported as a deep copy first; this also
    // works for an element saved without a parent. Going through real text matters: escaping and
    // line-end errors do not show while the tree stays in memory.
    QDomDocument scratch;
    scratch.appendChild(scratch.importNode(element, true));
    // setContent replaces what doc held before, so elements taken from an earlier call should no
    // longer be used. The cast makes a plain bool of the result, whichever type the overload
    // returns.
    EXPECT_TRUE(static_cast<bool>(doc->setContent(scratch.toString(1))));
    return doc->documentElement();
}

QDomElement parse(QDomDocument* doc, QString const& text)
{
    EXPECT_TRUE(static_cast<bool>(doc->setContent(text)));
    return doc->documentElement();
}

} // namespace

TEST(Rule, NewRuleAndItsSetters)
{
    Project project;
    PMModel* model = project.model;
    PMRule* rule = model->getNewRule();
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->getClassName(), QStringLiteral("PMRule"));
    EXPECT_EQ(rule->getModel(), model);
    EXPECT_EQ(rule->getRuleType(), PMRule::RuleDefinition);
    for (QString const& text : {rule->getName(), rule->getCode(), rule->getComment(), rule->getExpressionClient(),
                                rule->getExpressionServer(), rule->getDescription(), rule->getAnnotation()})
        EXPECT_TRUE(text.isEmpty());
    // Equal cache keys mean the same shared image and not merely a similar one. Two null images
    // would have equal keys as well, hence the check for null that follows.
    EXPECT_EQ(rule->getIcon().cacheKey(), MVCModel::getPixmapFromCache(QStringLiteral("ruleIcon")).cacheKey());
    EXPECT_FALSE(rule->getIcon().isNull());

    // Resets the flag after the rule was created, so that only the setters below can raise it. Of
    // these only setName does; the type, expressions, description and annotation leave the model
    // unmodified.
    model->setModified(false);
    rule->setRuleType(PMRule::RuleFormula);
    rule->setExpressionClient(QStringLiteral("c"));
    rule->setExpressionServer(QStringLiteral("s"));
    rule->setDescription(QStringLiteral("d"));
    rule->setAnnotation(QStringLiteral("a"));
    EXPECT_FALSE(model->isModified());
    rule->setName(QStringLiteral("R1"));
    EXPECT_TRUE(model->isModified());
    EXPECT_EQ(rule->getRuleType(), PMRule::RuleFormula);

    // A rule without a parent has no model to notify, and setName must still work.
    PMRule loose(nullptr);
    loose.setName(QStringLiteral("alone"));
    EXPECT_EQ(loose.getName(), QStringLiteral("alone"));
    EXPECT_EQ(loose.getModel(), nullptr);
}

TEST(Rule, PreSaveGivesAnIdOnlyWhenItHasNone)
{
    Project project;
    PMRule* fresh = project.model->getNewRule();
    PMRule* numbered = project.model->getNewRule();
    numbered->setOID(5);
    // With false the id is only looked at and not used up: the rule without an id receives this
    // same number below.
    int const next = project.model->getNextOID(false);
    fresh->doPreSave();
    numbered->doPreSave();
    EXPECT_EQ(fresh->getOID(), next);
    EXPECT_EQ(numbered->getOID(), 5);
}

TEST(RuleXml, ElementCarriesOnlyGivenFieldsAndTheCommentAsCDATA)
{
    Project project;
    PMRule* rule = project.model->getNewRule();
    rule->setOID(4);
    rule->setName(QStringLiteral("R1"));
    rule->setRuleType(PMRule::RuleFormula);
    rule->setExpressionClient(QStringLiteral("qty > 0"));
    rule->setComment(QStringLiteral("keep <this> & that"));

    QDomDocument doc;
    QDomElement parent = doc.createElement(QStringLiteral("M"));
    QDomElement element = rule->doSave(&doc, &parent);
    // doSave appends the new element to the given parent itself and returns it.
    EXPECT_EQ(element.parentNode(), parent);
    EXPECT_EQ(element.tagName(), QStringLiteral("PMRule"));
    QStringList attributes;
    for (int i = 0; i < element.attributes().count(); ++i)
        attributes.append(element.attributes().item(i).nodeName());
    // The attribute map has no dependable order, so the names are sorted before the comparison.
    attributes.sort();
    // Code, server expression, description and annotation were not set and must be absent instead
    // of empty. The client expression comes with a size attribute: "qty > 0" has 7 characters.
    EXPECT_EQ(attributes, QStringList({"ExpressionClient", "ExpressionClientSize", "Name", "OID", "RuleType"}));
    EXPECT_EQ(element.attribute(QStringLiteral("OID")), QStringLiteral("4"));
    EXPECT_EQ(element.attribute(QStringLiteral("RuleType")), QStringLiteral("3"));
    EXPECT_EQ(element.attribute(QStringLiteral("ExpressionClientSize")), QStringLiteral("7"));
    ASSERT_EQ(element.childNodes().count(), 1);
    // As a CDATA section the comment needs no escaping for "<" and "&".
    ASSERT_TRUE(element.firstChild().isCDATASection());
    EXPECT_EQ(element.firstChild().toCDATASection().data(), rule->getComment());

    QDomDocument readDoc;
    QDomElement read = throughText(&readDoc, element);
    Project other;
    PMRule* copy = other.model->getNewRule();
    // Creating the rule may mark the model, so the flag is cleared to watch the load alone.
    other.model->setModified(false);
    EXPECT_TRUE(copy->doLoad(&read));
    EXPECT_FALSE(other.model->isModified()) << "loading marks nothing modified";
    EXPECT_EQ(copy->getOID(), 4);
    EXPECT_EQ(copy->getName(), QStringLiteral("R1"));
    EXPECT_EQ(copy->getCode(), QString());
    EXPECT_EQ(copy->getRuleType(), PMRule::RuleFormula);
    EXPECT_EQ(copy->getExpressionClient(), QStringLiteral("qty > 0"));
    EXPECT_EQ(copy->getExpressionServer(), QString());
    EXPECT_EQ(copy->getComment(), rule->getComment());
    // Loading must also register the name with the parent, so that the rule can be found by it.
    EXPECT_EQ(other.model->getChildrenNamed(QStringLiteral("R1")), ModelList({copy}));
}

TEST(RuleXml, EveryTypeAndEveryTextSurvive)
{
    Project project;
    // The type is stored as a number and must come back unchanged, with no clamping, for 9 as
    // well.
    for (int type : {0, 1, 2, 3, 4, 5, 9}) {
        SCOPED_TRACE(type);
        PMRule* rule = project.model->getNewRule();
        rule->setName(QStringLiteral("rule ") + QString::number(type));
        rule->setCode(QStringLiteral("C") + QString::number(type));
        rule->setRuleType(static_cast<PMRule::enumRuleTypes>(type));
        // Inside an attribute a raw line feed would be read back as a space, so this value
        // survives only if the line feed is written as a character reference.
        rule->setExpressionClient(QStringLiteral("a\nb %1 \u00e9").arg(type));
        rule->setExpressionServer(QStringLiteral("<x> & 'y' \"z\""));
        // Tab, carriage return and line feed are the characters that XML reading normalises when
        // they stand raw in the text.
        rule->setDescription(QStringLiteral("\tdescription\r\n"));
        // A character outside the 16-bit range, held by QString as two units, which must stay
        // together.
        rule->setAnnotation(QStringLiteral("\U0001F600"));
        rule->setComment(QStringLiteral("multi\nline  comment "));
        QDomDocument doc;
        QDomDocument readDoc;
        QDomElement read = throughText(&readDoc, rule->doSave(&doc, nullptr));
        PMRule* copy = project.model->getNewRule();
        copy->doLoad(&read);
        EXPECT_EQ(static_cast<int>(copy->getRuleType()), type);
        EXPECT_EQ(copy->getName(), rule->getName());
        EXPECT_EQ(copy->getCode(), rule->getCode());
        EXPECT_EQ(copy->getExpressionClient(), rule->getExpressionClient());
        EXPECT_EQ(copy->getExpressionServer(), rule->getExpressionServer());
        EXPECT_EQ(copy->getDescription(), rule->getDescription());
        EXPECT_EQ(copy->getAnnotation(), rule->getAnnotation());
        EXPECT_EQ(copy->getComment(), rule->getComment());
    }
}

TEST(RuleXml, CommentsThatACDATASectionCannotHoldSurvive)
{
    Project project;
    // "]]>" ends a CDATA section, and the first text shows that it occurs in ordinary code. A
    // carriage return would be dropped by the line-end rules of XML, and the bell character is not
    // allowed in XML 1.0 at all.
    for (QString const& comment : {QStringLiteral("if a[b[0]]>1 then"), QStringLiteral("]]>"), QStringLiteral("a]]>b]]>]]>"),
                                   QStringLiteral("windows\r\nline"), QStringLiteral("bell\x07")}) {
        SCOPED_TRACE(comment.toStdString());
        PMRule* rule = project.model->getNewRule();
        rule->setComment(comment);
        QDomDocument doc;
        QDomElement saved = rule->doSave(&doc, nullptr);
        if (comment.contains(QLatin1String("]]>"))) {
            // Split across sections rather than encoded.
            EXPECT_FALSE(saved.hasAttribute(QStringLiteral("Comment")));
            // At least two sections, since a split has to separate the characters of "]]>".
            EXPECT_TRUE(saved.firstChild().isCDATASection());
            EXPECT_TRUE(saved.firstChild().nextSibling().isCDATASection());
        }
        QDomDocument readDoc;
        QDomElement read = throughText(&readDoc, saved);
        PMRule* copy = project.model->getNewRule();
        copy->doLoad(&read);
        EXPECT_EQ(copy->getComment(), comment);
    }
}

TEST(RuleXml, ReadingToleratesMissingAndOddParts)
{
    Project project;
    PMModel* model = project.model;
    QDomDocument doc;

    QDomElement bare = parse(&doc, QStringLiteral("<PMRule Name=\"R\" ExpressionClient=\"x\"/>"));
    PMRule* rule = model->getNewRule();
    // Set beforehand to show that loading overwrites: an absent attribute clears the old value
    // instead of keeping it.
    rule->setCode(QStringLiteral("OLD"));
    EXPECT_TRUE(rule->doLoad(&bare));
    // A missing type gives RuleDefinition, while the unreadable "abc" below gives RuleConstraint;
    // the two cases are not treated alike.
    EXPECT_EQ(rule->getRuleType(), PMRule::RuleDefinition);
    EXPECT_EQ(rule->getExpressionClient(), QString()) << "a text without its size is not read";
    EXPECT_EQ(rule->getCode(), QString()) << "a missing code empties the code";
    EXPECT_EQ(rule->getOID(), 0);

    QDomElement odd = parse(&doc, QStringLiteral("<PMRule OID=\"x\" RuleType=\"abc\">"
                                                 "<![CDATA[first]]>text<Child/><![CDATA[second]]></PMRule>"));
    PMRule* second = model->getNewRule();
    EXPECT_TRUE(second->doLoad(&odd));
    EXPECT_EQ(second->getOID(), 0);
    EXPECT_EQ(second->getRuleType(), PMRule::RuleConstraint);
    EXPECT_EQ(second->getComment(), QStringLiteral("firsttextsecond")) << "every CDATA and text child, joined";
}

TEST(RuleValidation, FindingsPerLevel)
{
    struct Case {
        MVCModel::enumValidationLevels level;
        QStringList expected;
    };
    Case const cases[] = {
        {MVCModel::ValidationLow, {}},
        {MVCModel::ValidationMedium,
         {"Information: Rule name missing ()", "Information: Rule code missing ()", "Information: Rule not used ()"}},
        {MVCModel::ValidationHigh,
         {"Warning: Rule name missing ()", "Warning: Rule code missing ()", "Information: Rule comment missing ()",
          "Information: Rule description missing ()", "Warning: Rule not used ()"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.level));
        Project project;
        project.model->getValidations(c.level);
        PMRule* rule = project.model->getNewRule();
        VTLObjectPathList const path{VTLObjectPathItem(VTLObjectPathItem::TypeOID, 9)};
        FindingRecorder recorder(rule);
        rule->doValidate(VTLObjectPathItem::TypeOID, path);
        EXPECT_EQ(recorder.texts(), c.expected);
        for (Finding const& finding : recorder.findings)
            EXPECT_EQ(finding.path, path);
    }
}

TEST(RuleValidation, DuplicatesAndUse)
{
    Project project;
    PMModel* model = project.model;
    model->getValidations(MVCModel::ValidationHigh);
    PMRule* a = model->getNewRule();
    PMRule* b = model->getNewRule();
    // Both get the same name and code, and a comment and description so that the findings about
    // missing texts stay out of the results.
    for (PMRule* rule : {a, b}) {
        rule->setName(QStringLiteral("limit"));
        rule->setCode(QStringLiteral("L"));
        rule->setComment(QStringLiteral("c"));
        rule->setDescription(QStringLiteral("d"));
    }
    MVCModel user(model);
    // The link is entered on both sides, in the user and in the rule, and is taken out on both
    // sides again below.
    user.doUsesAdd(a);
    a->doUsedByAdd(&user);
    auto findings = [](PMRule* rule) {
        FindingRecorder recorder(rule);
        rule->doValidate(VTLObjectPathItem::TypeOID, VTLObjectPathList());
        return recorder.texts();
    };
    // The brackets show the name in both findings, also in the one about the code "L". There is no
    // "not used" finding because of the link above.
    EXPECT_EQ(findings(a),
              QStringList({"Warning: Rule name duplicate (limit)", "Warning: Rule code duplicate (limit)"}));
    model->setValidationPropertyValue(QStringLiteral("Rule code duplicate"), QString());
    // The codes of both rules are still equal, but that check is now off; the new name ends the
    // other duplicate. Only the missing use is left for b, which never had a user.
    b->setName(QStringLiteral("other"));
    EXPECT_EQ(findings(b), QStringList({"Warning: Rule not used (other)"}));

    user.doUsesRemove(a);
    a->doUsedByRemove(&user, false);
    // With b renamed and the code check off, the removed link is the only change that can cause a
    // finding for a.
    EXPECT_EQ(findings(a), QStringList({"Warning: Rule not used (limit)"}));
}

TEST(Rule, DialogIsTitledAfterTheRule)
{
    Project project;
    PMRule* rule = project.model->getNewRule();
    rule->setName(QStringLiteral("limit"));
    // Created without a parent widget, so nothing else deletes it and the test has to own it.
    std::unique_ptr<QWidget> dialog(rule->getPropertiesWidget(nullptr));
    ASSERT_NE(qobject_cast<QDialog*>(dialog.get()), nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Rule (limit)"));
    // The slot is looked up by its signature in the meta object, which gives -1 if there is none;
    // this needs no knowledge of the dialog's class.
    EXPECT_GE(dialog->metaObject()->indexOfSlot("slotApply()"), 0);
}

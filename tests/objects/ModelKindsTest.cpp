/*
 * Saves a model, loads the text into a fresh one and saves it again, comparing the objects after
 * each step as lists of kind and name. One list is read from the saved XML and the other from the
 * live model, so a loss in reading can be told from a loss in writing. The remaining tests skip
 * the text round trip: they hand single elements to the loader, or run the step before saving that
 * gives out ids.
 */
#include "TestModel.h"

#include "Diagnostics.h"

#include <gtest/gtest.h>

using namespace testcommon;

namespace {

// "Tag:Name" of each child element of the model's element.
QStringList savedChildren(QString const& text)
{
    QDomDocument doc;
    // A parse failure marks the test as failed but lets the helper go on, since a gtest ASSERT
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(doc.setContent(text));
    QStringList names;
    QDomElement model = doc.documentElement().firstChildElement();
    // A child without a Name attribute gives an entry that ends in the colon, which is how
    // "Validation:" and "Grammar:" arise.
    for (QDomElement child = model.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        names.append(child.tagName() + QLatin1Char(':') + child.attribute(QStringLiteral("Name")));
    return names;
}

// "Class:Name" of the model's objects in child order, folders left out.
QStringList objectsOf(PMModel* model)
{
    QStringList names;
    for (MVCModel* object : model->getModels(QString(), QString(), QString(), 1))
        if (!object->inherits("MVCContainer"))
            names.append(QString::fromLatin1(object->metaObject()->className()) + QLatin1Char(':') + object->getName());
    return names;
}

// A model whose kinds are made in the reverse of their saved order.
QString fileWithEveryKind()
{
    Project project;
    TestModel* model = project.model;
    // Making s2 before s1 shows that objects of one kind keep their creation order and are not
    // sorted by name.
    model->getNewSequence()->setName(QStringLiteral("s2"));
    model->getNewSequence()->setName(QStringLiteral("s1"));
    model->getNewTrigger()->setName(QStringLiteral("t"));
    model->getNewFunction()->setName(QStringLiteral("f"));
    model->getNewProcedure()->setName(QStringLiteral("p"));
    model->getNewView(QPoint(10, 10))->setName(QStringLiteral("v"));
    return saveText(model);
}

} // namespace

TEST(ModelKinds, EachKindIsReadThroughItsFactoryAndWrittenInItsPlace)
{
    QString const text = fileWithEveryKind();
    QStringList const saved{"PMView:v",      "Validation:",   "Grammar:",      "PMProcedure:p",
                            "PMFunction:f",  "PMTrigger:t",   "PMSequence:s2", "PMSequence:s1"};
    // This stops the test on a mismatch, because each case below derives its expected lists from
    // this order.
    ASSERT_EQ(savedChildren(text), saved);

    // A factory that answers null drops its kind's elements; the rest is read.
    struct Case {
        char const* nullKind;
        QStringList dropped;
    };
    Case const cases[] = {
        {"", {}},
        {"PMView", {"PMView:v"}},
        {"PMProcedure", {"PMProcedure:p"}},
        {"PMFunction", {"PMFunction:f"}},
        {"PMTrigger", {"PMTrigger:t"}},
        {"PMSequence", {"PMSequence:s2", "PMSequence:s1"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.nullKind);
        Project project;
        QString const kind = QString::fromLatin1(c.nullKind);
        if (!kind.isEmpty())
            project.model->nullKinds = {kind};
        // The capture must exist before the load, as the discard message is raised while reading.
        Diagnostics::Capture capture;
        ASSERT_TRUE(loadText(&project, text));
        // Refusing PMSequence removes both sequences, so the second save should hold six of the
        // eight entries and the live model four objects.
        QStringList resaved = saved;
        for (QString const& entry : c.dropped)
            resaved.removeAll(entry);
        QStringList read = resaved;
        read.removeAll(QStringLiteral("Validation:"));
        read.removeAll(QStringLiteral("Grammar:"));
        EXPECT_EQ(objectsOf(project.model), read);
        if (!kind.isEmpty()) {
            EXPECT_TRUE(capture.contains(QStringLiteral("Unknown XML element discarded (%1)").arg(kind)))
                << qPrintable(capture.texts().join('\n'));
        }
        EXPECT_EQ(savedChildren(saveText(project.model)), resaved);
    }
}

TEST(ModelKinds, TagsAreComparedExactly)
{
    // These tags differ from a real kind by case, by an added letter or by a missing part, so
    // matching by prefix or without case would accept some of them.
    for (char const* tag : {"pmsequence", "PMSequences", "PMSEQUENCE", "Sequence", "PMproc"}) {
        SCOPED_TRACE(tag);
        TestModel model;
        QDomDocument doc;
        ASSERT_TRUE(doc.setContent(QStringLiteral("<%1 Name=\"x\"/>").arg(QLatin1String(tag))));
        QDomElement element = doc.documentElement();
        MVCModel* object = nullptr;
        bool reused = false;
        EXPECT_FALSE(model.doLoadObject(&object, &reused, &element, false));
        EXPECT_EQ(object, nullptr);
        EXPECT_TRUE(objectsOf(&model).isEmpty());
    }
}

TEST(ModelKinds, PreSaveNumbersEveryKindAndKeepsGivenIds)
{
    Project project;
    TestModel* model = project.model;
    ModelList const objects{model->getNewView(QPoint(0, 0)), model->getNewProcedure(), model->getNewFunction(),
                            model->getNewTrigger(), model->getNewSequence()};
    // This second sequence stays out of the list, because its id is set by hand and must survive
    // the numbering.
    MVCModel* kept = model->getNewSequence();
    kept->setOID(100);
    model->doPreSave();
    EXPECT_EQ(kept->getOID(), 100);
    // A set drops duplicates, so it reaches the size of the list only if the five new ids all
    // differ.
    QSet<int> ids;
    for (MVCModel* object : objects) {
        EXPECT_GT(object->getOID(), 0) << object->metaObject()->className();
        EXPECT_NE(object->getOID(), 100) << object->metaObject()->className();
        ids.insert(object->getOID());
    }
    EXPECT_EQ(ids.size(), objects.size());
}

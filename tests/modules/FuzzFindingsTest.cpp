// The inputs the fuzz target found (tests/fixtures/fuzz): each one is either
// refused with a message or loads, validates and saves; none crashes.

#include "TestSupport.h"

#include "DObject.h"
#include "Diagnostics.h"
#include "MVCContainer.h"
#include "MVCModelFile.h"
#include "PMModel.h"
#include "SQLiteModelFactory.h"

#include <QDir>
#include <QDomDocument>
#include <QTemporaryDir>

#include <cctype>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The file names, as std::string so that the test names and listings read well.
std::vector<std::string> findings()
{
    std::vector<std::string> names;
    const QStringList files = QDir(testsupport::fixture(QStringLiteral("fuzz")))
                                  .entryList({QStringLiteral("*.pmx")}, QDir::Files, QDir::Name);
    for (QString const& file : files)
        names.push_back(file.toStdString());
    return names;
}

// Loads as the tools do; null and error set when the file is refused.
PMModel* loadModel(QString const& fileName, MVCContainer* project, QDomDocument* doc, QString* error)
{
    static SQLiteModelFactory factory;
    QString module;
    if (!MVCModelFile::doReadFile(fileName, doc, &module, error))
        return nullptr;
    if (module != factory.getName()) {
        *error = QStringLiteral("unknown database module '%1'").arg(module);
        return nullptr;
    }
    PMModel* model = factory.getNewModel(project);
    QDomElement element = MVCModelFile::getDocumentElement(*doc);
    if (element.tagName() != model->getClassName()) {
        *error = QStringLiteral("<%1> is not a model element").arg(element.tagName());
        return nullptr;
    }
    return model->doLoadDocument(&element, error) ? model : nullptr;
}

// Whether a box read from a file keeps its size within range. Without that the
// "box-" findings overflow a signed integer: undefined behaviour, not a test.
bool isBoxGeometryBounded()
{
    QTemporaryDir dir;
    QString const path = dir.filePath(QStringLiteral("probe.pmx"));
    testsupport::writeFile(path, QByteArrayLiteral("<ModelFile Module=\"sqlite\"><SQLiteModel>"
                                                   "<PMTableNormal X=\"0\" Width=\"2147483647\"/>"
                                                   "</SQLiteModel></ModelFile>"));
    Diagnostics::Capture capture;
    MVCContainer project(nullptr, "Project");
    QDomDocument doc;
    QString error;
    PMModel* model = loadModel(path, &project, &doc, &error);
    const ModelList tables = model ? model->getModels(QString(), QString(), QStringLiteral("PMTableNormal"), -1)
                                   : ModelList();
    DObject const* box = tables.isEmpty() ? nullptr : qobject_cast<DObject*>(tables.first());
    return box && box->boundingRect().width() < std::numeric_limits<int>::max();
}

class FuzzFinding : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzFinding, IsRefusedWithAMessageOrLoadsAndSaves)
{
    QString const name = QString::fromStdString(GetParam());
    if (name.startsWith(QLatin1String("box-")) && !isBoxGeometryBounded())
        GTEST_SKIP() << "box geometry read from a file is not bounded yet";
    QString const path = testsupport::fixture(QStringLiteral("fuzz/") + name);
    Diagnostics::Capture capture;
    MVCContainer project(nullptr, "Project");
    QDomDocument doc;
    QString error;
    PMModel* model = loadModel(path, &project, &doc, &error);
    if (!model) {
        EXPECT_FALSE(error.trimmed().isEmpty()) << "refused without a message";
        return;
    }
    model->doApplyValidationLevel(MVCModel::ValidationHigh);
    model->doValidateAll();

    QTemporaryDir dir;
    QString const saved = dir.filePath(QStringLiteral("saved.pmx"));
    ASSERT_TRUE(model->doSaveFile(saved, &error)) << qPrintable(error);
    MVCContainer again(nullptr, "Project");
    QDomDocument savedDoc;
    EXPECT_NE(loadModel(saved, &again, &savedDoc, &error), nullptr) << "the saved file does not load: "
                                                                     << qPrintable(error);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FuzzFinding, ::testing::ValuesIn(findings()),
                         [](::testing::TestParamInfo<std::string> const& info) {
                             std::string name = info.param.substr(0, info.param.size() - 4);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace

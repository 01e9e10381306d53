// The inputs the fuzz target found (tests/fixtures/fuzz): each one is either
// refused with a message or opens, validates, saves and reads back; none
// crashes.

#include "TestSupport.h"

#include "Diagnostics.h"
#include "MVCContainer.h"
#include "PMModel.h"
#include "PMModelDocument.h"
#include "SQLiteModelFactory.h"

#include <QDir>
#include <QTemporaryDir>

#include <cctype>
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
    // The list is sorted by name, so the parameters keep the same order from run to run.
    for (QString const& file : files)
        names.push_back(file.toStdString());
    return names;
}

// Registers its own factory around each test. The factory member is constructed before the
// constructor body and destroyed after the destructor body, so the registered pointer stays valid
// until the module is unregistered.
class FuzzFinding : public ::testing::TestWithParam<std::string> {
protected:
    FuzzFinding() { PMModelDocument::registerModule(&factory); }
    ~FuzzFinding() override { PMModelDocument::unregisterModule(factory.getName()); }

    // Opens as the tools do, at the High level.
    static PMModel* open(QString const& fileName, MVCContainer* project, PMModelDocument::Result* result)
    {
        PMModelDocument::Options options;
        options.validationLevel = MVCModel::ValidationHigh;
        return PMModelDocument::open(fileName, project, options, result);
    }

    SQLiteModelFactory factory;
};

// A refused input ends the test early once its messages are checked; an accepted one goes on
// through validation, saving and a second open.
TEST_P(FuzzFinding, IsRefusedWithAMessageOrOpensSavesAndReadsBack)
{
    Diagnostics::Capture capture;
    MVCContainer project(nullptr, "Project");
    PMModelDocument::Result result;
    PMModel* model = open(testsupport::fixture(QStringLiteral("fuzz/") + QString::fromStdString(GetParam())),
                          &project, &result);
    if (!model) {
        ASSERT_FALSE(result.errors.isEmpty()) << "refused without a message";
        // std::as_const keeps the range loop from detaching the non-const list.
        for (QString const& error : std::as_const(result.errors))
            EXPECT_FALSE(error.trimmed().isEmpty()) << "an empty message";
        return;
    }
    // No result is checked here: validation only has to get through whatever the input produced.
    model->doValidateAll();

    QTemporaryDir dir;
    QString const saved = dir.filePath(QStringLiteral("saved.pmx"));
    ASSERT_TRUE(PMModelDocument::save(model, saved, &result)) << qPrintable(result.errors.join(QLatin1Char('\n')));
    // A second project keeps the model read back apart from the one just saved.
    MVCContainer again(nullptr, "Project");
    PMModelDocument::Result reread;
    EXPECT_NE(open(saved, &again, &reread), nullptr)
        << "the saved file does not read back: " << qPrintable(reread.errors.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FuzzFinding, ::testing::ValuesIn(findings()),
                         [](::testing::TestParamInfo<std::string> const& info) {
                             // Takes off the four characters of ".pmx", which the name filter
                             // guarantees, then replaces what gtest does not accept in a test
                             // name: "bad-key.pmx" becomes "bad_key". Names that differ only in
                             // punctuation would collide.
                             std::string name = info.param.substr(0, info.param.size() - 4);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace

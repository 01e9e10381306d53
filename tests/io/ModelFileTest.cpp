/*
 * Exercises reading and writing model files through PMModelDocument, and at the end the streaming
 * reader beneath it. A test registers the SQLite module for its own lifetime, then opens bytes or
 * a path under a project container, or builds a model with Generated and writes it out. Outcomes
 * come back in a Result whose errors, warnings and positions are compared with exact text, so the
 * wording of messages is part of what is pinned here. Failure cases also check what must stay
 * untouched: the project, the old file on disk or the content of a loaded model. Module
 * registration is shared by the whole process, so a test has to take its module away again when it
 * ends.
 */
#include "Diagnostics.h"
#include "IoSupport.h"
#include "MVCModelFileReader.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using iotest::Generated;
using iotest::SQLiteModule;

// Serializes into memory, so tests can compare or edit the bytes without a file. A failed write
// gives an empty array, which cannot pass for a written model in the comparisons below.
QByteArray writeText(PMModel* model, PMModelDocument::Result* result = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    PMModelDocument::Result local;
    // write needs somewhere to put its errors, so the local Result stands in when the caller
    // passes none.
    if (!PMModelDocument::write(model, &buffer, result ? result : &local))
        return QByteArray();
    return buffer.data();
}

QByteArray const head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

TEST(ModelFileSave, ResaveWritesTheBytesOfTheEarlierWholeTreeWriter)
{
    // Declared before the project, so it is destroyed after it: the models are gone before their
    // factory is unregistered.
    SQLiteModule module;
    QTemporaryDir dir;
    for (char const* name : {"resave-shop.pmx", "resave-bench.pmx"}) {
        SCOPED_TRACE(name);
        QString const source = testsupport::fixture(QString::fromLatin1(name));
        // The fixture is both input and expected output. The comparison is by bytes, so a change
        // in attribute order, indentation or line ends fails even where the XML means the same.
        QByteArray const expected = testsupport::readFile(source);
        ASSERT_FALSE(expected.isEmpty());
        MVCContainer project(nullptr, "Project");
        PMModelDocument::Result result;
        PMModel* model = PMModelDocument::open(source, &project, PMModelDocument::Options(), &result);
        ASSERT_NE(model, nullptr) << qPrintable(result.errors.join(QLatin1Char('\n')));
        EXPECT_TRUE(result.warnings.isEmpty()) << qPrintable(result.warnings.join(QLatin1Char('\n')));
        EXPECT_EQ(writeText(model), expected);
        QString const target = dir.filePath(QString::fromLatin1(name));
        // Saves the same model again, this time through a file, so that the path through save is
        // held to the same bytes as write to a buffer.
        ASSERT_TRUE(PMModelDocument::save(model, target, &result));
        EXPECT_EQ(testsupport::readFile(target), expected);
    }
}

TEST(ModelFileOpen, FailuresNameThePlaceAndLeaveNothing)
{
    SQLiteModule module;
    QTemporaryDir dir;
    QByteArray const shop = testsupport::readFile(testsupport::fixture(QStringLiteral("resave-shop.pmx")));
    ASSERT_GT(shop.size(), 1000);
    // The name ends like a model file but belongs to a directory, so the open has to look at what
    // the path is and not at its suffix.
    QDir(dir.path()).mkdir(QStringLiteral("folder.pmx"));
    struct Case {
        char const* name;
        QByteArray content; // empty: not written
        char const* message;
        char const* position; // null: the message has none
    };
    Case const cases[] = {
        {"missing.pmx", QByteArray(), ": no such file", nullptr},
        {"folder.pmx", QByteArray(), ": is a directory", nullptr},
        {"empty.pmx", "", "not a well-formed XML file", ":1:"},
        {"notxml.pmx", "plain text\n", "not a well-formed XML file", ":1:"},
        {"truncated.pmx", shop.left(shop.size() / 2), "not a well-formed XML file", ":"},
        {"mismatched.pmx", head + "<ModelFile Module=\"sqlite\">\n <SQLiteModel>\n  <PMTableNormal>\n </SQLiteModel>\n",
         "not a well-formed XML file", ":5:"},
        {"wrongroot.pmx", head + "<Project Module=\"sqlite\">\n <SQLiteModel/>\n</Project>\n",
         "not a model file (root element <Project>, expected <ModelFile>)", ":2:"},
        {"nomodel.pmx", head + "<ModelFile Module=\"sqlite\">\n</ModelFile>\n", "the model file holds no model", ":2:"},
        {"nomodule.pmx", head + "<ModelFile>\n <SQLiteModel/>\n</ModelFile>\n",
         "the model file names no database module", ":3:"},
        {"unknown.pmx", head + "<ModelFile Module=\"oracle\">\n <OracleModel/>\n</ModelFile>\n",
         "unknown database module 'oracle'", ":3:"},
        {"wrongtag.pmx", head + "<ModelFile Module=\"sqlite\">\n <PMTableNormal/>\n</ModelFile>\n",
         "the model element <PMTableNormal> is not a model of module 'sqlite' (expected <SQLiteModel>)", ":3:"},
        {"trailing.pmx", head + "<ModelFile Module=\"sqlite\">\n <SQLiteModel/>\n</ModelFile>\n<Second/>\n",
         "not a well-formed XML file", ":5:"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QString const file = dir.filePath(QString::fromLatin1(c.name));
        // Null and empty differ here. QByteArray() is null, so missing.pmx is never created and
        // folder.pmx stays a directory, while "" is empty but not null, so empty.pmx is written
        // with no bytes.
        if (!c.content.isNull())
            testsupport::writeFile(file, c.content);
        MVCContainer project(nullptr, "Project");
        PMModelDocument::Result result;
        PMModel* model = PMModelDocument::open(file, &project, PMModelDocument::Options(), &result);
        EXPECT_EQ(model, nullptr);
        EXPECT_TRUE(project.children().isEmpty()) << "a failed open leaves nothing under the project";
        // Exactly one error: a failure must not be followed by others that merely result from it.
        // ASSERT is needed because first() below requires a non-empty list.
        ASSERT_EQ(result.errors.size(), 1) << qPrintable(result.errors.join(QLatin1Char('\n')));
        QString const error = result.errors.first();
        EXPECT_TRUE(error.startsWith(file)) << qPrintable(error);
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.message))) << qPrintable(error);
        if (c.position) {
            // The path is escaped because its dots and other special characters would otherwise
            // act as pattern syntax. This checks that a line and a column are both present; the
            // next check pins the line.
            QRegularExpression const form(QRegularExpression::escape(file) + QStringLiteral(":\\d+:\\d+: "));
            EXPECT_TRUE(form.match(error).hasMatch()) << qPrintable(error);
            EXPECT_TRUE(error.mid(file.size()).startsWith(QString::fromLatin1(c.position))) << qPrintable(error);
        }
    }
}

// Each refused in time linear in its size, before anything of it is built.
TEST(ModelFileOpen, HostileFilesAreRefusedWithTheirReason)
{
    SQLiteModule module;
    QByteArray const open = head + "<ModelFile Module=\"sqlite\">\n<SQLiteModel Name=\"m\">\n";
    QByteArray const close = "</SQLiteModel>\n</ModelFile>\n";
    // The same start without the XML declaration, for cases that put their own declaration and a
    // DOCTYPE in front.
    QByteArray const body = open.mid(head.size());

    // Each reference would expand to 4,000 characters, and 100,000 of them to 400 million, from a
    // file of well under a megabyte. The refusal therefore has to come at the declaration, before
    // the attribute that uses it.
    QByteArray const entity = QByteArray(4000, 'x');
    QByteArray expansion;
    for (int i = 0; i < 100000; ++i)
        expansion += "&e;";
    // The end tags match the start tags, so the nesting is well-formed and depth is the only
    // ground for refusing it.
    QByteArray nested;
    for (int i = 0; i < 100000; ++i)
        nested += "<a>";
    for (int i = 0; i < 100000; ++i)
        nested += "</a>";
    // The numbers keep the attribute names distinct. A repeated name would already make the tag
    // malformed, and the test would no longer reach the limit on their count.
    QByteArray attributes = "<PMTableNormal";
    for (int i = 0; i < 200000; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"1\"";
    attributes += "/>\n";

    // A UTF-16 file with an unpaired surrogate in a name.
    QString const text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ModelFile Module=\"sqlite\">\n"
                                        "<SQLiteModel Name=\"m\">\n<PMTableNormal OID=\"1\" Name=\"a") +
                         QChar(0xD800) + QStringLiteral("b\"/>\n</SQLiteModel>\n</ModelFile>\n");
    // The byte order mark for little-endian UTF-16, so the loop writes the low byte of each unit
    // first: the lone surrogate D800 goes out as 00 D8. Writing the units by hand keeps it as it
    // is, where an encoder could replace it.
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar c : text) {
        utf16 += char(c.unicode() & 0xFF);
        utf16 += char(c.unicode() >> 8);
    }

    struct Case {
        char const* label;
        QByteArray content;
        char const* message;
        char const* position;
    };
    Case const cases[] = {
        {"entity expansion",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE ModelFile [<!ENTITY e \"" + entity + "\">]>\n"
             "<ModelFile Module=\"sqlite\"><SQLiteModel Name=\"" + expansion + "\"/></ModelFile>\n",
         "the DOCTYPE declares entities; a model file takes no DTD", ":2:"},
        {"parameter entity", "<?xml version=\"1.0\"?>\n<!DOCTYPE ModelFile [<!ENTITY % p \"x\">]>\n" + body + close,
         "the DOCTYPE declares entities", ":2:"},
        {"100,000 nested elements", open + "<PMTableNormal>" + nested + "</PMTableNormal>\n" + close,
         "elements nested deeper than 256 levels; refused", ":4:"},
        {"200,000 attributes", open + attributes + close, "a start tag with more than 10000 attributes; refused",
         ":4:1:"},
        {"unpaired surrogate", utf16, "text that XML cannot hold (U+D800) in attribute Name of <PMTableNormal>",
         ":4:"},
        {"control character reference", open + "<PMTableNormal Name=\"a&#1;b\"/>\n" + close,
         "not a well-formed XML file", ":4:"},
        {"undeclared entity", open + "<PMTableNormal Name=\"&big;\"/>\n" + close, "not a well-formed XML file",
         ":4:"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.label);
        MVCContainer project(nullptr, "Project");
        PMModelDocument::Result result;
        // This overload takes the content itself. The name beside it is not opened as a file here;
        // it serves as the prefix of the messages.
        PMModel* model = PMModelDocument::open(c.content, QStringLiteral("hostile.pmx"), &project,
                                               PMModelDocument::Options(), &result);
        EXPECT_EQ(model, nullptr);
        EXPECT_TRUE(project.children().isEmpty());
        ASSERT_EQ(result.errors.size(), 1) << qPrintable(result.errors.join(QLatin1Char('\n')));
        EXPECT_TRUE(result.errors.first().contains(QString::fromLatin1(c.message))) << qPrintable(result.errors.first());
        EXPECT_TRUE(result.errors.first().startsWith(QStringLiteral("hostile.pmx") + QString::fromLatin1(c.position)))
            << qPrintable(result.errors.first());
    }

    // Within the limits, and a DOCTYPE that declares nothing, the file opens.
    QByteArray deep;
    // The model file, model and Note elements use up three levels, so the innermost element lands
    // exactly on maxDepth. This shows that the limit itself is still allowed.
    for (int i = 0; i < MVCModelFileReader::maxDepth - 3; ++i)
        deep += "<a>";
    for (int i = 0; i < MVCModelFileReader::maxDepth - 3; ++i)
        deep += "</a>";
    QByteArray many = "<Note";
    // Exactly maxAttributes attributes, numbered from 0, so the count at the limit is accepted
    // too.
    for (int i = 0; i < MVCModelFileReader::maxAttributes; ++i)
        many += " a" + QByteArray::number(i) + "='1'";
    many += "/>\n";
    for (QByteArray const& content : {"<?xml version=\"1.0\"?>\n<!DOCTYPE ModelFile>\n" + body + close,
                                      open + "<Note>" + deep + "</Note>\n" + close, open + many + close}) {
        MVCContainer project(nullptr, "Project");
        PMModelDocument::Result result;
        EXPECT_NE(PMModelDocument::open(content, QStringLiteral("fine.pmx"), &project, PMModelDocument::Options(),
                                        &result),
                  nullptr)
            << qPrintable(result.errors.join(QLatin1Char('\n')));
    }
}

// A newer version is no error: the model still opens, and the flag and a single warning tell the
// caller.
TEST(ModelFileOpen, NewerFormatOpensWithAWarning)
{
    SQLiteModule module;
    struct Case {
        char const* version;
        bool newer;
    };
    // Version 1 is the one the program knows. "2" tests the first value above it, and "x" shows
    // that a version that is not a number is treated as newer instead of being refused.
    for (Case const c : {Case{"1", false}, Case{"99", true}, Case{"2", true}, Case{"x", true}}) {
        SCOPED_TRACE(c.version);
        QByteArray const content = head + "<ModelFile Module=\"sqlite\" Version=\"" + c.version +
                                   "\">\n <SQLiteModel Name=\"m\"/>\n</ModelFile>\n";
        MVCContainer project(nullptr, "Project");
        PMModelDocument::Result result;
        PMModel* model = PMModelDocument::open(content, QStringLiteral("v.pmx"), &project, PMModelDocument::Options(),
                                               &result);
        ASSERT_NE(model, nullptr) << qPrintable(result.errors.join(QLatin1Char('\n')));
        EXPECT_EQ(result.newerFormat, c.newer);
        if (c.newer) {
            ASSERT_EQ(result.warnings.size(), 1);
            EXPECT_EQ(result.warnings.first(),
                      QStringLiteral("v.pmx:3:24: written by a newer version of the model file format (%1); this "
                                     "program knows version 1")
                          .arg(QString::fromLatin1(c.version)));
        } else {
            EXPECT_TRUE(result.warnings.isEmpty());
        }
    }
}

// Writes a valid model, edits two ids in its text to create the clashes, and opens the result. Ids
// need to be unique only under one parent, so one clash is made among the tables and another among
// the columns of T0.
TEST(ModelFileOpen, RepeatedObjectIdsAreReportedAndTheSecondRenumbered)
{
    SQLiteModule module;
    Generated generated(3, 2);
    QString text = QString::fromUtf8(writeText(generated.model));
    // Table T1 takes T0's object id; column c0_1 takes c0_0's.
    QRegularExpression const tableId(QStringLiteral("Name=\"T(\\d)\" OID=\"(\\d+)\""));
    // Maps a table's number to its object id as text. The pattern relies on Name being written
    // directly before OID, and on single-digit table numbers.
    QHash<QString, QString> ids;
    for (auto match = tableId.globalMatch(text); match.hasNext();) {
        auto const m = match.next();
        ids.insert(m.captured(1), m.captured(2));
    }
    // Stops here if the written form no longer fits the pattern; the replacement below would then
    // change nothing, and the missing warnings would seem to be the reader's doing.
    ASSERT_EQ(ids.size(), 3) << qPrintable(text);
    text.replace(QStringLiteral("Name=\"T1\" OID=\"%1\"").arg(ids.value(QStringLiteral("1"))),
                 QStringLiteral("Name=\"T1\" OID=\"%1\"").arg(ids.value(QStringLiteral("0"))));
    ASSERT_TRUE(text.contains(QStringLiteral("Name=\"c0_1\" OID=\"2\"")));
    text.replace(QStringLiteral("Name=\"c0_1\" OID=\"2\""), QStringLiteral("Name=\"c0_1\" OID=\"1\""));

    MVCContainer project(nullptr, "Project");
    PMModelDocument::Result result;
    PMModel* model = PMModelDocument::open(text.toUtf8(), QStringLiteral("twice.pmx"), &project,
                                           PMModelDocument::Options(), &result);
    ASSERT_NE(model, nullptr) << qPrintable(result.errors.join(QLatin1Char('\n')));
    ASSERT_EQ(result.warnings.size(), 2) << qPrintable(result.warnings.join(QLatin1Char('\n')));
    QRegularExpression const form(QStringLiteral("^twice\\.pmx:\\d+:\\d+: two objects with object id \\d+ under "));
    for (QString const& warning : result.warnings)
        EXPECT_TRUE(form.match(warning).hasMatch()) << qPrintable(warning);
    // One warning for each clash, naming the later object. Together with the total of two, this
    // shows that no object is reported twice.
    EXPECT_TRUE(result.warnings.filter(QStringLiteral("the second, <PMTableNormal> \"T1\"")).size() == 1)
        << qPrintable(result.warnings.join(QLatin1Char('\n')));
    EXPECT_TRUE(result.warnings.filter(QStringLiteral("the second, <PMColumn> \"c0_1\"")).size() == 1)
        << qPrintable(result.warnings.join(QLatin1Char('\n')));

    // The object read first keeps its id, so a lookup by the shared id must still find T0 and not
    // T1.
    int const first = ids.value(QStringLiteral("0")).toInt();
    MVCModel* found = model->getChild(first);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getName(), QStringLiteral("T0"));
    QSet<int> seen;
    for (MVCModel* table : model->getModels(QString(), QString(), QStringLiteral("PMTableNormal"), 1)) {
        EXPECT_FALSE(seen.contains(table->getOID())) << qPrintable(table->getName());
        seen.insert(table->getOID());
        // Looking a table up by its id must lead back to the same object, so a renumbered table
        // has to be reachable under its new id as well.
        EXPECT_EQ(model->getChild(table->getOID()), table);
        // A fresh set for each table, because columns of different tables may share an id.
        QSet<int> columns;
        for (MVCModel* column : table->getModels(QString(), QString(), QStringLiteral("PMColumn"), 1)) {
            EXPECT_FALSE(columns.contains(column->getOID())) << qPrintable(column->getName());
            columns.insert(column->getOID());
        }
    }
}

TEST(ModelFileOpen, TheLevelOptionAppliesItsDefaultsThenTheStoredSeverities)
{
    SQLiteModule module;
    MVCContainer project(nullptr, "Project");
    PMModelDocument::Options options;
    // The level is passed to open instead of being set afterwards, since its defaults must come
    // before the severities stored in the file. Applied in the other order they would overwrite
    // the stored ones.
    options.validationLevel = MVCModel::ValidationHigh;
    PMModelDocument::Result result;
    PMModel* model = PMModelDocument::open(testsupport::fixture(QStringLiteral("validate-stored.pmx")), &project,
                                           options, &result);
    ASSERT_NE(model, nullptr) << qPrintable(result.errors.join(QLatin1Char('\n')));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Table name duplicate")), QStringLiteral("Warning"));
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Column data type unknown")), QString());
    EXPECT_EQ(model->getValidationPropertyValue(QStringLiteral("Model name missing")), QStringLiteral("Error"));
    EXPECT_EQ(model->getFileName(), testsupport::fixture(QStringLiteral("validate-stored.pmx")));
}

// An unusable severity does not stop the open; it becomes a warning. The Rule element is the fifth
// line, counting the XML declaration as the first, hence "s.pmx:5:".
TEST(ModelFileOpen, AStoredSeverityOfNoLevelIsPlacedAtItsLineInTheFile)
{
    SQLiteModule module;
    QByteArray const content = head + "<ModelFile Module=\"sqlite\" Version=\"1\">\n"
                                      " <SQLiteModel Name=\"m\">\n"
                                      "  <Validation>\n"
                                      "   <Rule Name=\"Model name missing\" Value=\"Bogus\"/>\n"
                                      "  </Validation>\n"
                                      " </SQLiteModel>\n"
                                      "</ModelFile>\n";
    MVCContainer project(nullptr, "Project");
    PMModelDocument::Result result;
    // Has to be alive before the open, so that it collects whatever goes to the general
    // diagnostics meanwhile. The last check needs this to show that the warning is in the Result
    // alone.
    Diagnostics::Capture capture;
    ASSERT_NE(PMModelDocument::open(content, QStringLiteral("s.pmx"), &project, PMModelDocument::Options(), &result),
              nullptr)
        << qPrintable(result.errors.join(QLatin1Char('\n')));
    QStringList const said = result.warnings.filter(QStringLiteral("\"Bogus\""));
    ASSERT_EQ(said.size(), 1) << qPrintable(result.warnings.join(QLatin1Char('\n')));
    EXPECT_TRUE(said.first().startsWith(QStringLiteral("s.pmx:5:"))) << qPrintable(said.first());
    EXPECT_TRUE(capture.texts().filter(QStringLiteral("\"Bogus\"")).isEmpty()) << "said once, by the document";
}

// Looks at the registry before, during and after the life of one module. It starts from an empty
// registry, which holds only as long as other tests unregister what they register.
TEST(ModelFileRegistry, ModulesByName)
{
    EXPECT_EQ(PMModelDocument::getFactory(QStringLiteral("sqlite")), nullptr);
    PMModelDocument::Result result;
    MVCContainer project(nullptr, "Project");
    EXPECT_EQ(PMModelDocument::create(QStringLiteral("sqlite"), &project, &result), nullptr);
    ASSERT_EQ(result.errors.size(), 1);
    EXPECT_TRUE(result.errors.first().startsWith(QStringLiteral("unknown database module 'sqlite'")));
    {
        SQLiteModule module;
        // Compares addresses: the registry hands out the registered factory itself, not a copy, so
        // the factory must outlive its registration.
        EXPECT_EQ(PMModelDocument::getFactory(QStringLiteral("sqlite")), &module.factory);
        EXPECT_EQ(PMModelDocument::getModuleNames(), QStringList{QStringLiteral("sqlite")});
        // Drops the error of the failed create above, so that ok() below speaks only of this
        // second attempt.
        result = PMModelDocument::Result();
        PMModel* model = PMModelDocument::create(QStringLiteral("sqlite"), &project, &result);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->parent(), &project);
        EXPECT_EQ(model->getModule(), QStringLiteral("sqlite"));
        EXPECT_TRUE(result.ok());
    }
    // The inner block has ended, so the destructor of the module has already unregistered it.
    EXPECT_TRUE(PMModelDocument::getModuleNames().isEmpty());
}

// A device that takes limit bytes, then fails every write.
class FailingDevice : public QIODevice {
public:
    // Opens itself, so a test can hand it straight to write.
    explicit FailingDevice(qint64 limit) : limit(limit) { open(QIODevice::WriteOnly); }
    QByteArray data;

protected:
    // The base class requires this function; the device is opened for writing only and has nothing
    // to read.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(char const* bytes, qint64 size) override
    {
        // A block that does not fit is refused whole, with nothing taken from it. With a limit of
        // 10, a first block of 5,000 bytes leaves data empty. A block that ends exactly at the
        // limit still passes.
        if (data.size() + size > limit) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        data.append(bytes, size);
        return size;
    }

private:
    qint64 limit;
};

TEST(ModelFileSave, AFailedWriteIsReportedWithTheDevicesReason)
{
    SQLiteModule module;
    // A small file goes out in one block, a large one in several (of 256 KB).
    struct Case {
        int tables;
        // A lower bound on the written size, so that the case keeps testing what it is for. More
        // than 2 * 256 * 1024 = 524,288 bytes cannot fit in two blocks, so the large model needs
        // at least three.
        qsizetype atLeast;
    };
    for (Case const size : {Case{30, 5000}, Case{1500, 2 * 256 * 1024}}) {
        SCOPED_TRACE(size.tables);
        Generated generated(size.tables);
        QByteArray const whole = writeText(generated.model);
        ASSERT_GT(whole.size(), size.atLeast);
        // For the large model these limits fail at different blocks: the small ones at the first,
        // half the size part-way through, and one byte short only at the last. An error after
        // successful writes must be reported as well.
        for (qint64 limit :
             {qint64(0), qint64(10), qint64(100), qint64(whole.size() / 2), qint64(whole.size() - 1)}) {
            SCOPED_TRACE(limit);
            FailingDevice device(limit);
            PMModelDocument::Result result;
            EXPECT_FALSE(PMModelDocument::write(generated.model, &device, &result));
            // Still a single error, even when more blocks would have followed the failed one.
            ASSERT_EQ(result.errors.size(), 1);
            EXPECT_TRUE(result.errors.first().contains(QStringLiteral("No space left on device")))
                << qPrintable(result.errors.first());
        }
        // Room for exactly the whole size, the counterpart of the limit one byte short. Comparing
        // the data also shows that the blocks arrive complete and in order.
        FailingDevice roomy(whole.size());
        PMModelDocument::Result result;
        EXPECT_TRUE(PMModelDocument::write(generated.model, &roomy, &result));
        EXPECT_EQ(roomy.data, whole);
    }
}

TEST(ModelFileSave, TextThatXmlCannotHoldIsRefusedAndTheOldFileKept)
{
    SQLiteModule module;
    QTemporaryDir dir;
    QString const file = dir.filePath(QStringLiteral("m.pmx"));
    struct Case {
        char16_t character;
        char const* code;
    };
    // Control characters, the two noncharacters at the end of the range, and one half of each kind
    // of surrogate pair. A surrogate is alone here because it is put between the letters a and b.
    Case const cases[] = {{0x0001, "0001"}, {0x0000, "0000"}, {0x001F, "001F"}, {0x000B, "000B"},
                          {0xFFFE, "FFFE"}, {0xFFFF, "FFFF"},  {0xD800, "D800"}, {0xDC00, "DC00"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.code);
        Generated generated(2);
        PMModelDocument::Result result;
        // A good save first, so that there is an old file for the failed saves to leave alone.
        ASSERT_TRUE(PMModelDocument::save(generated.model, file, &result));
        QByteArray const before = testsupport::readFile(file);
        for (bool asCode : {false, true}) {
            // The depth of -1 reaches the columns below the tables. The cast relies on the class
            // name given to the search, which lets only PMColumn objects through.
            PMColumn* column = static_cast<PMColumn*>(
                generated.model->getModels(QString(), QString(), QStringLiteral("PMColumn"), -1).first());
            QString const text = QStringLiteral("a") + QChar(c.character) + QStringLiteral("b");
            if (asCode)
                column->setCode(text);
            else
                column->setName(text);
            result = PMModelDocument::Result();
            EXPECT_FALSE(PMModelDocument::save(generated.model, file, &result));
            ASSERT_EQ(result.errors.size(), 1);
            QString const expected = QStringLiteral("%1: cannot write: attribute %2 of <PMColumn> holds a character "
                                                    "that XML cannot hold (U+%3)")
                                         .arg(file, QLatin1String(asCode ? "Code" : "Name"), QLatin1String(c.code));
            EXPECT_EQ(result.errors.first(), expected);
            EXPECT_EQ(testsupport::readFile(file), before);
            // The listing includes hidden files, so a temporary file left behind by the failed
            // save would show up.
            EXPECT_EQ(iotest::filesIn(dir.path()), QStringList{QStringLiteral("m.pmx")});
            // Both attributes are put back. Otherwise the bad Name of the first pass would still
            // be there in the second, and the error could name it instead of Code.
            column->setName(QStringLiteral("plain"));
            column->setCode(QString());
        }
    }
}

TEST(ModelFileSave, ADirectoryIsNoTarget)
{
    SQLiteModule module;
    QTemporaryDir dir;
    Generated generated(1);
    PMModelDocument::Result result;
    // The directory exists and can be written to, so the refusal has to come from the kind of
    // target. The message gives the path without a line or column, as no XML is involved.
    EXPECT_FALSE(PMModelDocument::save(generated.model, dir.path(), &result));
    ASSERT_EQ(result.errors.size(), 1);
    EXPECT_EQ(result.errors.first(), dir.path() + QStringLiteral(": cannot write: is a directory"));
}

TEST(ModelFileSave, TheNewFileKeepsTheOwnerGroupAndModeOfTheOld)
{
    SQLiteModule module;
    QTemporaryDir dir;
    QString const file = dir.filePath(QStringLiteral("m.pmx"));
    // The POSIX calls below need the path as bytes in the file system's encoding. Kept in a
    // variable so that the pointers from constData stay valid.
    QByteArray const name = QFile::encodeName(file);
    Generated generated(2);
    PMModelDocument::Result result;
    ASSERT_TRUE(PMModelDocument::save(generated.model, file, &result));
    // A mode unlike the usual 0644 of a new file, so that a save which merely creates a file with
    // default permissions is noticed.
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    // Only the superuser may give a file away; others keep their own.
    bool const giveAway = ::geteuid() == 0;
    if (giveAway) {
        ASSERT_EQ(::chown(name.constData(), 12345, 12346), 0);
    }
    struct stat before {};
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    generated.model->setName(QStringLiteral("changed"));
    ASSERT_TRUE(PMModelDocument::save(generated.model, file, &result));
    struct stat after {};
    ASSERT_EQ(::stat(name.constData(), &after), 0);
    // A different inode proves that a new file took the old one's place. Had the old file been
    // rewritten, its owner and mode would have stayed by themselves and the checks below would
    // show nothing.
    EXPECT_NE(after.st_ino, before.st_ino) << "the file was replaced";
    // The mask drops the file type bits of st_mode and keeps the permissions with the set-id and
    // sticky bits.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_TRUE(testsupport::readFile(file).contains("Name=\"changed\""));
}

// A load into a model that already has content must be all or nothing. Both kinds of failure are
// tried first on the same model, then a good file, which also shows that the failures left it
// usable.
TEST(ModelFileOpen, SlotOpenReplacesTheContentOnlyWhenTheFileLoads)
{
    SQLiteModule module;
    QTemporaryDir dir;
    QString const good = dir.filePath(QStringLiteral("good.pmx"));
    QString const bad = dir.filePath(QStringLiteral("bad.pmx"));
    {
        Generated other(4);
        other.model->setName(QStringLiteral("other"));
        PMModelDocument::Result result;
        ASSERT_TRUE(PMModelDocument::save(other.model, good, &result));
        QByteArray broken = testsupport::readFile(good);
        // Cut after some objects: the stream fails part-way through the load.
        broken.truncate(broken.lastIndexOf("<PMTableNormal "));
        testsupport::writeFile(bad, broken);
    }
    Generated generated(2);
    // Counts afresh on each call, since the content may change between the checks.
    auto tables = [&]() {
        return generated.model->getModels(QString(), QString(), QStringLiteral("PMTableNormal"), 1).size();
    };
    ASSERT_EQ(tables(), 2);
    for (QString const& file : {bad, dir.filePath(QStringLiteral("missing.pmx"))}) {
        EXPECT_FALSE(generated.model->slotOpen(file));
        EXPECT_EQ(tables(), 2);
        EXPECT_EQ(generated.model->getName(), QStringLiteral("generated"));
        // Two tables with the default three columns each make 6. Counting the columns too would
        // reveal tables that were kept but emptied.
        EXPECT_EQ(generated.model->getModels(QString(), QString(), QStringLiteral("PMColumn"), -1).size(), 6);
    }
    EXPECT_TRUE(generated.model->slotOpen(good));
    // Four and not six: the loaded tables take the place of the two old ones instead of joining
    // them.
    EXPECT_EQ(tables(), 4);
    EXPECT_EQ(generated.model->getName(), QStringLiteral("other"));
    EXPECT_EQ(generated.model->getFileName(), good);
}

} // namespace

// Each element handed out holds only the attributes of its start tag and
// knows the line it starts on, while the reader lives and in a copy made by
// doReadFile after it.
TEST(ModelFileRead, ElementsKnowTheirPositionsAndHoldOnlyTheirOwnAttributes)
{
    QByteArray const xml = "<?xml version=\"1.0\"?>\n"
                           "<ModelFile Version=\"1\" Module=\"m\">\n"
                           " <Doc A=\"1\">\n"
                           "  <Obj B=\"2\" C=\"3\">\n"
                           "   <Inner D=\"4\"/>\n"
                           "  </Obj>\n"
                           "  <Obj B=\"5\"/>\n"
                           " </Doc>\n"
                           "</ModelFile>\n";
    struct Expected {
        char const* tag;
        int attributes;
        int line;
    };
    // Compares one element with its expected tag, attribute count and line. The ASSERT inside
    // leaves only this lambda, so the test goes on after a failure.
    auto check = [](QDomElement const& element, Expected const& e) {
        SCOPED_TRACE(e.line);
        EXPECT_EQ(element.tagName(), QString::fromLatin1(e.tag));
        EXPECT_EQ(element.attributes().count(), e.attributes);
        int line = 0;
        int column = 0;
        ASSERT_TRUE(MVCModelFile::getPosition(element, &line, &column));
        EXPECT_EQ(line, e.line);
        EXPECT_GT(column, 0);
    };
    Expected const document{"Doc", 1, 3};
    Expected const first{"Obj", 2, 4};
    Expected const inner{"Inner", 1, 5};
    Expected const second{"Obj", 1, 7};
    {
        // The calls follow the file: readStart up to the document element, readObject once for
        // each direct child until it returns false, then readEnd for what remains.
        MVCModelFileReader reader(xml, QStringLiteral("memory"));
        ASSERT_TRUE(reader.readStart());
        check(reader.getDocumentAttributes(), document);
        QDomElement object;
        ASSERT_TRUE(reader.readObject(&object));
        check(object, first);
        // Inner arrives as a child inside its object and is not handed out by a readObject call of
        // its own.
        check(object.firstChildElement(), inner);
        ASSERT_TRUE(reader.readObject(&object));
        check(object, second);
        // Checked again after both objects were read, as reading on must not change the document's
        // attributes or its position.
        check(reader.getDocumentAttributes(), document);
        EXPECT_FALSE(reader.readObject(&object));
        EXPECT_TRUE(reader.readEnd());
    }

    QTemporaryDir dir;
    QString const file = dir.filePath(QStringLiteral("positions.pmx"));
    testsupport::writeFile(file, xml);
    QDomDocument doc;
    QString error;
    ASSERT_TRUE(MVCModelFile::doReadFile(file, &doc, nullptr, &error)) << qPrintable(error);
    QDomElement const element = MVCModelFile::getDocumentElement(doc);
    int line = 0;
    int column = 0;
    ASSERT_TRUE(MVCModelFile::getPosition(element, &line, &column));
    EXPECT_EQ(line, document.line);
    QDomElement const object = element.firstChildElement();
    ASSERT_TRUE(MVCModelFile::getPosition(object, &line, &column));
    EXPECT_EQ(line, first.line);
    ASSERT_TRUE(MVCModelFile::getPosition(object.firstChildElement(), &line, &column));
    EXPECT_EQ(line, inner.line);
    ASSERT_TRUE(MVCModelFile::getPosition(object.nextSiblingElement(), &line, &column));
    EXPECT_EQ(line, second.line);
}

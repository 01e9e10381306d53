/*
 * Runs the pmtool program as a separate process and checks its exit code, its two output streams
 * and the files it leaves behind. Test models come from three places: pmtool's own new command,
 * XML written by the test, and stored fixtures. Most tests walk a table of cases and attach a
 * label to each check, so that a failure tells which case broke. The expected exit codes are 0 for
 * success, 1 for a validate run that found errors and 2 for a command that could not do its work.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

using testsupport::ProcessResult;

namespace {

// googletest makes a new object of this class for each test, so each test starts with its own
// empty folder and names such as demo.pmx can recur. QTemporaryDir deletes the folder with its
// content when the object goes.
class PMToolTest : public ::testing::Test {
protected:
    // Only builds the path. Nothing is created or checked, so tests can also use it for files and
    // folders that must not exist.
    QString path(QString const& name) const { return dir.filePath(name); }

    // PM_PMTOOL has to be a string literal, because QStringLiteral puts a prefix in front of it.
    // Tests that need another environment or another target for standard output call
    // testsupport::run themselves.
    static ProcessResult pmtool(QStringList const& arguments)
    {
        return testsupport::run(QStringLiteral(PM_PMTOOL), arguments);
    }

    // A new empty model file named name in the test folder.
    QString newModel(QString const& name)
    {
        QString const file = path(name);
        ProcessResult const result = pmtool({QStringLiteral("new"), QStringLiteral("--db"), QStringLiteral("sqlite"), file});
        // An ASSERT cannot stand in a function that returns a value. After a failure here the test
        // therefore goes on, and the path returned may name no file.
        EXPECT_EQ(result.exitCode, 0) << result.err.constData();
        return file;
    }

    static QStringList lines(QByteArray const& out)
    {
        // The line break at the end of the output would give one more, empty entry. Blank lines
        // are lost as well, so a test that must notice them has to split the output itself.
        return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
};

// Follows one model through new, info, resave to another file, resave in place and a refused
// second new. The steps build on each other: each comparison uses bytes or report lines taken
// earlier in the test.
TEST_F(PMToolTest, NewInfoResaveRoundTrip)
{
    QString const file = newModel(QStringLiteral("demo.pmx"));
    // Has to be read before any other command runs, as it is the measure for the later check that
    // the input was left alone.
    QByteArray const created = testsupport::readFile(file);
    ASSERT_FALSE(created.isEmpty());

    ProcessResult const info = pmtool({QStringLiteral("info"), file});
    ASSERT_EQ(info.exitCode, 0) << info.err.constData();
    // These lines are looked up one by one, so their order and any further lines do not matter.
    // Each flag word has one bit for each option named behind it: 0x38 is 0x20 + 0x10 + 0x08 for
    // three options, 0xf has four bits and 0x7 has three.
    QStringList const expected = {
        QStringLiteral("Module: sqlite"),
        QStringLiteral("Model: demo"),
        QStringLiteral("Database type: SQLite"),
        QStringLiteral("Database name: "),
        QStringLiteral("Grammar: 1"),
        QStringLiteral("Tables: 0"),
        QStringLiteral("Derived tables: 0"),
        QStringLiteral("Columns: 0"),
        QStringLiteral("Inheritance lines: 0"),
        QStringLiteral("Sequences: 0"),
        QStringLiteral("Create options: 0x38 (foreign keys outside the table definition, parse view definitions, "
                       "generate indexes for primary keys)"),
        QStringLiteral("Column create options: 0xf (length, precision 1, precision 2, scale)"),
        QStringLiteral("Display flags: 0x7 (data types, domain names, type arguments)"),
        QStringLiteral("Script comments stored in the database: no"),
        QStringLiteral("Script comment banners: yes"),
    };
    QStringList const got = lines(info.out);
    for (QString const& line : expected)
        EXPECT_TRUE(got.contains(line)) << qPrintable(line) << "\n" << info.out.constData();
    // The grammar's types travel in the file.
    QString const types = got.filter(QStringLiteral("Data types: ")).value(0);
    // "Data types: " is 12 characters long, so mid(12) leaves the number. If the line is missing,
    // value(0) gives an empty text, toInt() gives 0 and the check fails without reading out of
    // range.
    EXPECT_GE(types.mid(12).toInt(), 21) << qPrintable(types);

    // Saving what was read gives the same bytes as saving that again.
    QString const first = path(QStringLiteral("first.pmx"));
    QString const second = path(QStringLiteral("second.pmx"));
    ProcessResult result = pmtool({QStringLiteral("resave"), file, QStringLiteral("-o"), first});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    result = pmtool({QStringLiteral("resave"), first, QStringLiteral("-o"), second});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    // The comparison starts with the first saved copy and not with the file from new, so one load
    // and save may still change the layout; a second must not.
    EXPECT_EQ(testsupport::readFile(first), testsupport::readFile(second));
    EXPECT_EQ(testsupport::readFile(file), created) << "resave -o must not touch its input";

    // In place, without -o.
    result = pmtool({QStringLiteral("resave"), second});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    // second.pmx equalled first.pmx before this run, so writing over its own input must give the
    // same bytes once more.
    EXPECT_EQ(testsupport::readFile(second), testsupport::readFile(first));

    ProcessResult const again = pmtool({QStringLiteral("info"), second});
    ASSERT_EQ(again.exitCode, 0);
    // mid(1) drops the first line, which differs because the two reports are for different paths.
    // "Model: demo" stays in the comparison although the file is now second.pmx, so the model's
    // name has to come from the content and not from the file name.
    EXPECT_EQ(lines(again.out).mid(1), got.mid(1)) << "only the file line may differ";

    // An existing file is never replaced by an empty model.
    result = pmtool({QStringLiteral("new"), QStringLiteral("--db"), QStringLiteral("sqlite"), second});
    // Any failure code will do here; the message and the unchanged bytes below show that the
    // command failed for the right reason.
    EXPECT_NE(result.exitCode, 0);
    EXPECT_TRUE(result.err.contains("already exists")) << result.err.constData();
    EXPECT_EQ(testsupport::readFile(second), testsupport::readFile(first));
}

// Repeats the round trip with a model that has tables, columns, keys, views and other objects,
// where the test above used an empty one.
TEST_F(PMToolTest, FixtureRoundTripKeepsEveryObject)
{
    QString const first = path(QStringLiteral("first.pmx"));
    QString const second = path(QStringLiteral("second.pmx"));
    QString const source = testsupport::fixture(QStringLiteral("shop.pmx"));
    ProcessResult result = pmtool({QStringLiteral("resave"), source, QStringLiteral("-o"), first});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    result = pmtool({QStringLiteral("resave"), first, QStringLiteral("-o"), second});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_EQ(testsupport::readFile(first), testsupport::readFile(second));

    // Equal bytes in first.pmx and second.pmx would not show an object lost on the very first
    // load, since both would lack it. Comparing the report on the source with the report on the
    // last copy closes that gap.
    ProcessResult const before = pmtool({QStringLiteral("info"), source});
    ProcessResult const after = pmtool({QStringLiteral("info"), second});
    ASSERT_EQ(before.exitCode, 0) << before.err.constData();
    ASSERT_EQ(after.exitCode, 0) << after.err.constData();
    EXPECT_EQ(lines(after.out).mid(1), lines(before.out).mid(1));
    // Counting in the source's report is enough, because the check above holds the copy's report
    // to the same lines.
    QStringList const got = lines(before.out);
    // The file's own grammar (three types) replaces the module's.
    for (char const* line : {"Model: shop", "Database name: shop.db", "Data types: 3", "Tables: 2", "Columns: 5",
                             "Keys: 1", "Indexes: 1", "Views: 1", "Domains: 1", "Rules: 1", "Triggers: 1"})
        EXPECT_TRUE(got.contains(QString::fromLatin1(line))) << line << "\n" << before.out.constData();
}

// Runs validate over fixtures and levels, and checks for each pair the exit code, selected
// findings, the form of the lines and that the file was not written.
TEST_F(PMToolTest, ValidateReportsFindingsAndExitsByTheirSeverity)
{
    struct Case {
        char const* fixture;
        char const* level; // null: the default (High)
        int exitCode;
        // Whole lines that must be in the output; further lines are allowed.
        QStringList present;
        // Pieces of text that may not occur anywhere in the output, whatever severity stands
        // before them.
        QStringList absent;
    };
    // The path and the message of a finding without its severity, which each case puts in front
    // because it changes with the level.
    QString const duplicate = QStringLiteral("inventory/ITEM\tTable name duplicate (ITEM)");
    QString const unknownType = QStringLiteral("inventory/ITEM/ID\tColumn data type unknown (ID)");
    // The level shifts the severity of the same finding: the duplicate table name is an Error at
    // High, a Warning at Medium and an Information at Low. Only an Error gives exit code 1, so
    // validate-errors.pmx ends with 1 or 0 depending on the level alone.
    Case const cases[] = {
        {"validate-ok.pmx", nullptr, 0, {QStringLiteral("Warning\tinventory/ITEM/ID\tColumn comment missing (ID)")}, {}},
        {"validate-ok.pmx", "Low", 0, {}, {}},
        {"validate-errors.pmx", nullptr, 1, {QStringLiteral("Error\t") + duplicate, QStringLiteral("Error\t") + unknownType}, {}},
        {"validate-errors.pmx", "High", 1, {QStringLiteral("Error\t") + duplicate}, {}},
        {"validate-errors.pmx", "Medium", 0, {QStringLiteral("Warning\t") + duplicate, QStringLiteral("Warning\t") + unknownType}, {}},
        {"validate-errors.pmx", "Low", 0, {QStringLiteral("Information\t") + duplicate}, {}},
        // The file's stored severities win over the level's defaults.
        {"validate-stored.pmx", nullptr, 0, {QStringLiteral("Warning\t") + duplicate}, {QStringLiteral("Column data type unknown")}},
        {"validate-stored.pmx", "Low", 0, {QStringLiteral("Warning\t") + duplicate}, {}},
        {"validate-unnamed.pmx", nullptr, 1, {QStringLiteral("Error\t\tModel name missing")}, {}},
        {"validate-unnamed.pmx", "Low", 0, {QStringLiteral("Information\t\tModel name missing")}, {}},
    };
    for (Case const& c : cases) {
        QString const file = testsupport::fixture(QString::fromLatin1(c.fixture));
        // Read before the run, so that the last check of the case can tell whether validate wrote
        // to the file.
        QByteArray const before = testsupport::readFile(file);
        QStringList arguments = {QStringLiteral("validate"), file};
        if (c.level)
            arguments << QStringLiteral("--level") << QString::fromLatin1(c.level);
        ProcessResult const result = pmtool(arguments);
        std::string const label = std::string(c.fixture) + " " + (c.level ? c.level : "default");
        EXPECT_EQ(result.exitCode, c.exitCode) << label << "\n" << result.out.constData() << result.err.constData();
        QStringList const found = lines(result.out);
        for (QString const& line : c.present)
            EXPECT_TRUE(found.contains(line)) << label << ": " << qPrintable(line) << "\n" << result.out.constData();
        for (QString const& text : c.absent)
            EXPECT_FALSE(QString::fromUtf8(result.out).contains(text)) << label << ": " << qPrintable(text);
        int errors = 0;
        for (QString const& line : found) {
            // Severity, path and message are three fields, hence two tabs. A model without a name
            // leaves the path empty but keeps both tabs, as in "Error\t\tModel name missing".
            EXPECT_EQ(line.count(QLatin1Char('\t')), 2) << label << ": " << qPrintable(line);
            if (line.startsWith(QLatin1String("Error\t")))
                ++errors;
        }
        // Ties output and exit code together: there must be an Error line exactly when the case
        // expects 1. This also catches errors that the case does not list.
        EXPECT_EQ(errors > 0, c.exitCode == 1) << label;
        EXPECT_EQ(testsupport::readFile(file), before) << label;
    }
}

// The whole standard output of validate for a fixture with known findings:
// the model's first, then each table's in file order with its columns'
// findings inside it, each finding once, severities by the level.
TEST_F(PMToolTest, ValidatePrintsEveryFindingOnceInModelOrder)
{
    struct Case {
        char const* level;
        int exitCode;
        QStringList out;
    };
    // From High to Medium, each Error becomes a Warning and each Warning an Information. At Low
    // the two former Errors are left as Information and the other four findings vanish, so six
    // lines shrink to two.
    Case const cases[] = {
        {"High",
         1,
         {"Warning\tshop\tModel author missing (shop)",
          "Error\tshop/CUSTOMER/NOTE\tColumn data type unknown (NOTE)",
          "Warning\tshop/ORDERS\tTable comment missing (ORDERS)",
          "Error\tshop/ORDERS/ID\tColumn is primary key but not mandatory (ID)",
          "Warning\tshop/ORDERS\tTable column not really a foreign key",
          "Warning\tshop/ORDERS/TOTAL\tColumn comment missing (TOTAL)"}},
        {"Medium",
         0,
         {"Information\tshop\tModel author missing (shop)",
          "Warning\tshop/CUSTOMER/NOTE\tColumn data type unknown (NOTE)",
          "Information\tshop/ORDERS\tTable comment missing (ORDERS)",
          "Warning\tshop/ORDERS/ID\tColumn is primary key but not mandatory (ID)",
          "Information\tshop/ORDERS\tTable column not really a foreign key",
          "Information\tshop/ORDERS/TOTAL\tColumn comment missing (TOTAL)"}},
        {"Low",
         0,
         {"Information\tshop/CUSTOMER/NOTE\tColumn data type unknown (NOTE)",
          "Information\tshop/ORDERS/ID\tColumn is primary key but not mandatory (ID)"}},
    };
    QString const file = testsupport::fixture(QStringLiteral("validate-findings.pmx"));
    for (Case const& c : cases) {
        // Adds the level to the message of any check that fails in this pass of the loop.
        SCOPED_TRACE(c.level);
        ProcessResult const result =
            pmtool({QStringLiteral("validate"), file, QStringLiteral("--level"), QString::fromLatin1(c.level)});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.constData();
        EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();
        // Every line ends with a line break: the text after the last one is empty.
        QStringList const got = QString::fromUtf8(result.out).split(QLatin1Char('\n'));
        // The case is const, so its list is copied before the empty last entry is added. Six
        // findings thus compare with the seven entries that split() gives for six ended lines.
        QStringList const expected = QStringList(c.out) << QString();
        EXPECT_EQ(got.size(), expected.size()) << result.out.constData();
        // Runs to the end of the longer list. value(i) answers an empty text past the end, so a
        // missing or extra line shows up as a difference and not as a read out of range.
        for (qsizetype i = 0; i < qMax(got.size(), expected.size()); ++i)
            EXPECT_EQ(got.value(i).toStdString(), expected.value(i).toStdString()) << "line " << i + 1;
    }
}

// Tabs and line breaks in names become spaces, other letters stay as they
// are (UTF-8), so that each finding keeps to one line of three fields.
TEST_F(PMToolTest, ValidateKeepsOddNamesOnOneLine)
{
    QString const file = path(QStringLiteral("odd.pmx"));
    // The tab and line breaks must be written as character references: an XML parser turns raw
    // ones in an attribute into spaces itself, and the test would then prove nothing about pmtool.
    // The literal is broken before "e" because a hex escape takes in all hex digits that follow,
    // so \x9f and e would become one number.
    testsupport::writeFile(
        file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<ModelFile Version=\"1\" Module=\"sqlite\">\n"
              " <SQLiteModel OID=\"1\" Name=\"m&#13;1\" Comment=\"c\" CommentSize=\"1\" Description=\"d\" "
              "DescriptionSize=\"1\" Author=\"a\" DatabaseType=\"SQLite\" DatabaseName=\"m.db\">\n"
              "  <PMTableNormal OID=\"1\" Name=\"A&#9;B&#10;C\" Code=\"AB\" X=\"20\" Y=\"20\" Width=\"120\" "
              "Height=\"60\">\n"
              "   <PMColumn OID=\"1\" Name=\"Gr\xc3\xb6\xc3\x9f" "e\" Code=\"G\" DataType=\"INTEGER\"/>\n"
              "   <PMColumn OID=\"2\" Name=\"\xf0\x9d\x84\x9ex&#9;\" Code=\"H\" DataType=\"INTEGER\"/>\n"
              "  </PMTableNormal>\n"
              " </SQLiteModel>\n"
              "</ModelFile>\n");
    ProcessResult const result = pmtool({QStringLiteral("validate"), file});
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    // One space replaces each control character: m&#13;1 becomes "m 1", A&#9;B&#10;C becomes "A B
    // C", and the tab at the end of the last column's name stays as a space before the next tab or
    // bracket. The letter of four UTF-8 bytes takes two QChars in a QString, so the replacement
    // must not split or drop either half.
    EXPECT_EQ(result.out.toStdString(),
              "Warning\tm 1/A B C\tTable comment missing (A B C)\n"
              "Information\tm 1/A B C\tTable description missing (A B C)\n"
              "Warning\tm 1/A B C\tTable index missing\n"
              "Warning\tm 1/A B C/Gr\xc3\xb6\xc3\x9f" "e\tColumn comment missing (Gr\xc3\xb6\xc3\x9f" "e)\n"
              "Information\tm 1/A B C/Gr\xc3\xb6\xc3\x9f" "e\tColumn description missing (Gr\xc3\xb6\xc3\x9f" "e)\n"
              "Warning\tm 1/A B C/\xf0\x9d\x84\x9ex \tColumn comment missing (\xf0\x9d\x84\x9ex )\n"
              "Information\tm 1/A B C/\xf0\x9d\x84\x9ex \tColumn description missing (\xf0\x9d\x84\x9ex )\n"
              "Warning\tm 1/A B C\tTable primary key missing\n");
}

// Puts each broken file through four commands. Each run must end with 2, name the file and the
// cause, and write nothing.
TEST_F(PMToolTest, UnreadableFilesFailAndStayAsTheyWere)
{
    QByteArray const valid = testsupport::readFile(newModel(QStringLiteral("valid.pmx")));
    // The truncated case takes half of these bytes. They must not be empty, because an empty
    // content stands for a file that does not exist.
    ASSERT_GT(valid.size(), 40);

    struct Case {
        char const* name;
        QByteArray content; // empty: the file does not exist
        char const* message;
    };
    Case const cases[] = {
        {"truncated.pmx", valid.left(valid.size() / 2), "not a well-formed XML file"},
        {"notxml.pmx", "this is no model file\n", "not a well-formed XML file"},
        {"wrongroot.pmx", "<?xml version=\"1.0\"?>\n<Project Module=\"sqlite\"><SQLiteModel/></Project>\n",
         "not a model file"},
        {"unknownmodule.pmx", "<?xml version=\"1.0\"?>\n<ModelFile Version=\"1\" Module=\"oracle\"><OracleModel/></ModelFile>\n",
         "unknown database module 'oracle'"},
        {"wrongmodel.pmx", "<?xml version=\"1.0\"?>\n<ModelFile Version=\"1\" Module=\"sqlite\"><PostgreSQLModel/></ModelFile>\n",
         "<PostgreSQLModel> is not a model of module 'sqlite'"},
        {"nomodule.pmx", "<?xml version=\"1.0\"?>\n<ModelFile Version=\"1\"><SQLiteModel/></ModelFile>\n",
         "names no database module"},
        {"nomodel.pmx", "<?xml version=\"1.0\"?>\n<ModelFile Version=\"1\" Module=\"sqlite\"></ModelFile>\n",
         "holds no model"},
        {"missing.pmx", QByteArray(), "no such file"},
    };
    for (Case const& c : cases) {
        QString const file = path(QString::fromLatin1(c.name));
        if (!c.content.isEmpty())
            testsupport::writeFile(file, c.content);
        // A separate output name for each case, so that a file left by one case cannot be blamed
        // on the next.
        QString const out = path(QStringLiteral("out-") + QString::fromLatin1(c.name));
        // The resave without -o matters most for the input, since it would write back to the file
        // it has just failed to load.
        QList<QStringList> const commands = {
            {QStringLiteral("info"), file},
            {QStringLiteral("validate"), file},
            {QStringLiteral("resave"), file},
            {QStringLiteral("resave"), file, QStringLiteral("-o"), out},
        };
        for (QStringList const& command : commands) {
            ProcessResult const result = pmtool(command);
            EXPECT_EQ(result.exitCode, 2) << c.name << " " << qPrintable(command.first());
            // count() and not contains(), which would not notice the same message printed twice.
            EXPECT_EQ(result.err.count(c.message), 1) << c.name << ": said once\n" << result.err.constData();
            EXPECT_TRUE(result.err.contains(file.toUtf8())) << c.name << ": " << result.err.constData();
            // Neither an info report nor findings.
            EXPECT_FALSE(result.out.contains("File: ") || result.out.contains('\t')) << c.name << ": " << result.out.constData();
            // For the missing file this also shows that resave does not create the input it could
            // not find.
            if (c.content.isEmpty())
                EXPECT_FALSE(QFileInfo::exists(file)) << c.name;
            else
                EXPECT_EQ(testsupport::readFile(file), c.content) << c.name;
            EXPECT_FALSE(QFileInfo::exists(out)) << c.name;
        }
    }

    // A malformed file names the line and column of the fault.
    ProcessResult const result = pmtool({QStringLiteral("info"), path(QStringLiteral("notxml.pmx"))});
    EXPECT_TRUE(result.err.contains(path(QStringLiteral("notxml.pmx")).toUtf8() + ":1:")) << result.err.constData();
}

// A recorded size that disagrees with its text is no reason to refuse the file: info still ends
// with 0, and the warning goes to standard error so that the report stays as usual.
TEST_F(PMToolTest, ALongTextThatDoesNotMatchItsSizeLoadsWithAWarning)
{
    QString const file = path(QStringLiteral("badtext.pmx"));
    testsupport::writeFile(file, "<?xml version=\"1.0\"?>\n<ModelFile Version=\"1\" Module=\"sqlite\"><SQLiteModel "
                                 "Name=\"x\" Description=\"abc\" DescriptionSize=\"10\"/></ModelFile>\n");
    ProcessResult const result = pmtool({QStringLiteral("info"), file});
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_TRUE(result.err.contains("attribute Description of <SQLiteModel> does not match its size (10)"))
        << result.err.constData();
    EXPECT_FALSE(result.out.contains("does not match")) << result.out.constData();

    QString const out = path(QStringLiteral("badtext-out.pmx"));
    ASSERT_EQ(pmtool({QStringLiteral("resave"), file, QStringLiteral("-o"), out}).exitCode, 0);
    QByteArray const saved = testsupport::readFile(out);
    // The text wins over the recorded size: "abc" has three letters, so the saved file says 3
    // where the input said 10.
    EXPECT_TRUE(saved.contains("Description=\"abc\" DescriptionSize=\"3\"")) << saved.constData();
}

TEST_F(PMToolTest, FailedSaveLeavesNoFile)
{
    QString const file = newModel(QStringLiteral("demo.pmx"));
    // The folders on this path do not exist, and pmtool is expected to fail rather than create
    // them. The input is a valid model, so only the save can go wrong.
    QString const out = path(QStringLiteral("no/such/folder/out.pmx"));
    ProcessResult result = pmtool({QStringLiteral("resave"), file, QStringLiteral("-o"), out});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains(out.toUtf8())) << result.err.constData();
    EXPECT_FALSE(QFileInfo::exists(out));
    // new has to meet the same missing folder in the same way, without a model having been loaded
    // first.
    result = pmtool({QStringLiteral("new"), QStringLiteral("--db"), QStringLiteral("sqlite"), out});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST_F(PMToolTest, BadArgumentsShowTheUsage)
{
    QString const file = newModel(QStringLiteral("demo.pmx"));
    // One mistake in each entry: no command, an unknown command, no --db, --db without a value, no
    // file for new, no file for info, two files, an unknown option, -o without a value, an unknown
    // level, and an option given twice.
    QList<QStringList> const cases = {
        {},
        {QStringLiteral("bogus")},
        {QStringLiteral("new"), path(QStringLiteral("x.pmx"))},
        {QStringLiteral("new"), QStringLiteral("--db")},
        {QStringLiteral("new"), QStringLiteral("--db"), QStringLiteral("sqlite")},
        {QStringLiteral("info")},
        {QStringLiteral("info"), file, file},
        {QStringLiteral("info"), QStringLiteral("--verbose"), file},
        {QStringLiteral("resave"), file, QStringLiteral("-o")},
        {QStringLiteral("validate"), file, QStringLiteral("--level"), QStringLiteral("Extreme")},
        {QStringLiteral("validate"), file, QStringLiteral("--level"), QStringLiteral("Low"), QStringLiteral("--level"),
         QStringLiteral("High")},
    };
    for (QStringList const& arguments : cases) {
        ProcessResult const result = pmtool(arguments);
        EXPECT_EQ(result.exitCode, 2) << qPrintable(arguments.join(QLatin1Char(' ')));
        // After a mistake the usage text is expected on standard error; when asked for with
        // --help, further down, it is expected on standard output.
        EXPECT_TRUE(result.err.contains("Usage:")) << qPrintable(arguments.join(QLatin1Char(' ')));
    }
    // The third case names this file but gives no --db, so the arguments must be checked before a
    // file is created.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x.pmx"))));

    // The form of this command is right and only the module's name is unknown, so the check is for
    // a message of its own and not for the usage text.
    ProcessResult const unknown =
        pmtool({QStringLiteral("new"), QStringLiteral("--db"), QStringLiteral("oracle"), path(QStringLiteral("o.pmx"))});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains("unknown database module 'oracle'")) << unknown.err.constData();
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("o.pmx"))));

    ProcessResult const help = pmtool({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("Usage:"));
}

// The environment names a platform that cannot start, or lacks what Qt likes
// to have: every command still works and nothing of Qt reaches the user.
TEST_F(PMToolTest, NoEnvironmentStopsOrTroublesACommand)
{
    // This fixture has warnings but no errors, so validate ends with 0 too and a single
    // expectation serves all the commands.
    QString const file = testsupport::fixture(QStringLiteral("validate-ok.pmx"));
    struct Case {
        char const* label;
        QStringList unset;
        QList<QPair<QString, QString>> set;
    };
    // A Qt program that starts a graphical application usually aborts when its platform plugin
    // cannot be loaded, as with xcb and no display. These cases show that pmtool does not depend
    // on one.
    Case const cases[] = {
        {"xcb without a display",
         {QStringLiteral("DISPLAY")},
         {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}}},
        {"wayland without a display",
         {QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("DISPLAY")},
         {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland")}}},
        {"no plugin of that name", {}, {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nosuchplatform")}}},
        {"no platform named", {QStringLiteral("QT_QPA_PLATFORM")}, {}},
        {"no runtime folder", {QStringLiteral("XDG_RUNTIME_DIR")}, {}},
        {"an unknown style", {}, {{QStringLiteral("QT_STYLE_OVERRIDE"), QStringLiteral("nosuchstyle")}}},
    };
    QList<QStringList> const commands = {
        {QStringLiteral("--help")},
        {QStringLiteral("info"), file},
        {QStringLiteral("validate"), file},
    };
    for (Case const& c : cases) {
        // Starts from the test's own environment, so that all other variables stay as they are,
        // and is built anew for each case, so that nothing set for one case reaches the next.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (QString const& name : c.unset)
            environment.remove(name);
        for (auto const& variable : c.set)
            environment.insert(variable.first, variable.second);
        for (QStringList const& command : commands) {
            ProcessResult const result = testsupport::run(QStringLiteral(PM_PMTOOL), command, environment);
            std::string const label = std::string(c.label) + ": " + qPrintable(command.first());
            EXPECT_EQ(result.exitCode, 0) << label << "\n" << result.err.constData();
            // Qt writes its complaints about plugins, styles and the runtime folder to standard
            // error, so a single word there would mean that one got through.
            EXPECT_TRUE(result.err.isEmpty()) << label << "\n" << result.err.constData();
            EXPECT_FALSE(result.out.isEmpty()) << label;
        }
    }
}

// A Qt application object given the command line takes out options it knows, such as -style and
// -platform. Here they must reach pmtool's own parser and be refused like any other unknown
// option.
TEST_F(PMToolTest, QtOptionsStayTheUsersArguments)
{
    QString const file = testsupport::fixture(QStringLiteral("shop.pmx"));
    struct Case {
        QStringList arguments;
        char const* message;
    };
    // The place decides the message: -platform behind a command is an unknown option, in front of
    // it an unknown command. The last case fails too, but because no file of that name can be
    // read, so only the name is looked for.
    Case const cases[] = {
        {{QStringLiteral("info"), file, QStringLiteral("-reverse")}, "unknown option '-reverse'"},
        {{QStringLiteral("info"), QStringLiteral("-style"), QStringLiteral("fusion"), file}, "unknown option '-style'"},
        {{QStringLiteral("validate"), file, QStringLiteral("-platform"), QStringLiteral("offscreen")},
         "unknown option '-platform'"},
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("info"), file},
         "unknown command '-platform'"},
        {{QStringLiteral("info"), QStringLiteral("-qwindowgeometry"), QStringLiteral("1x1"), file},
         "unknown option '-qwindowgeometry'"},
        // After "--" it is a file name like any other.
        {{QStringLiteral("info"), QStringLiteral("--"), QStringLiteral("-reverse")}, "-reverse"},
    };
    for (Case const& c : cases) {
        ProcessResult const result = pmtool(c.arguments);
        std::string const label = qPrintable(c.arguments.join(QLatin1Char(' ')));
        EXPECT_EQ(result.exitCode, 2) << label;
        EXPECT_TRUE(result.err.contains(c.message)) << label << "\n" << result.err.constData();
        EXPECT_TRUE(result.out.isEmpty()) << label << "\n" << result.out.constData();
    }
}

TEST_F(PMToolTest, AResultThatCannotBeWrittenFails)
{
    // On Linux, /dev/full accepts being opened and fails each write for lack of space, which makes
    // it a full disk at no cost. Systems without it skip the test.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    // All of these print something. Without the failed write, validate on validate-errors.pmx
    // would end with 1 and the others with 0, so the expected 2 shows that a lost report outranks
    // the command's own result.
    QList<QStringList> const commands = {
        {QStringLiteral("info"), testsupport::fixture(QStringLiteral("shop.pmx"))},
        {QStringLiteral("validate"), testsupport::fixture(QStringLiteral("validate-errors.pmx"))},
        {QStringLiteral("--help")},
        {QStringLiteral("--version")},
        {QStringLiteral("info"), QStringLiteral("--help")},
    };
    for (QStringList const& command : commands) {
        // The last argument sends standard output to the full device; standard error is still
        // captured, so the message can be checked.
        ProcessResult const result = testsupport::run(QStringLiteral(PM_PMTOOL), command,
                                                      QProcessEnvironment::systemEnvironment(),
                                                      QStringLiteral("/dev/full"));
        std::string const label = qPrintable(command.join(QLatin1Char(' ')));
        EXPECT_EQ(result.exitCode, 2) << label;
        EXPECT_TRUE(result.err.contains("pmtool: cannot write to standard output: No space left on device"))
            << label << "\n" << result.err.constData();
    }
}

TEST_F(PMToolTest, VersionAndCommandHelp)
{
    ProcessResult const version = pmtool({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // PM_VERSION must be a string literal, as the compiler joins it to the texts on both sides.
    // The whole output is compared, so no further line may follow the version.
    EXPECT_EQ(version.out, QByteArray("pmtool " PM_VERSION "\n"));
    EXPECT_TRUE(version.err.isEmpty()) << version.err.constData();

    QString const file = newModel(QStringLiteral("demo.pmx"));
    QByteArray const content = testsupport::readFile(file);
    QString const fresh = path(QStringLiteral("fresh.pmx"));
    struct Case {
        QStringList arguments;
        char const* usage;
    };
    // A request for help counts wherever it stands behind the command: alone, after complete
    // arguments, or between an option and the file. The second case would create fresh.pmx and the
    // fourth would save demo.pmx if the command were carried out as well.
    Case const cases[] = {
        {{QStringLiteral("new"), QStringLiteral("--help")}, "Usage: pmtool new --db MODULE FILE\n"},
        {{QStringLiteral("new"), QStringLiteral("--db"), QStringLiteral("sqlite"), fresh, QStringLiteral("-h")},
         "Usage: pmtool new --db MODULE FILE\n"},
        {{QStringLiteral("info"), QStringLiteral("-h")}, "Usage: pmtool info FILE\n"},
        {{QStringLiteral("resave"), file, QStringLiteral("--help")}, "Usage: pmtool resave FILE [-o OUT] [--force]\n"},
        {{QStringLiteral("validate"), QStringLiteral("--level"), QStringLiteral("Low"), QStringLiteral("--help"), file},
         "Usage: pmtool validate FILE [--level L]\n"},
    };
    for (Case const& c : cases) {
        ProcessResult const result = pmtool(c.arguments);
        std::string const label = qPrintable(c.arguments.join(QLatin1Char(' ')));
        EXPECT_EQ(result.exitCode, 0) << label << "\n" << result.err.constData();
        // Only the beginning is fixed, since more explanation follows the usage line; the exit
        // codes are looked for separately.
        EXPECT_TRUE(result.out.startsWith(c.usage)) << label << "\n" << result.out.constData();
        EXPECT_TRUE(result.out.contains("Exit codes:")) << label;
        EXPECT_TRUE(result.err.isEmpty()) << label << "\n" << result.err.constData();
    }
    // Asking for help does nothing else.
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_EQ(testsupport::readFile(file), content);

    // "--help" as the value of an option, or after "--", is no request for help.
    ProcessResult const level =
        pmtool({QStringLiteral("validate"), file, QStringLiteral("--level"), QStringLiteral("--help")});
    // --level takes the next argument as its value whatever it looks like, so the complaint is
    // about an unknown level.
    EXPECT_EQ(level.exitCode, 2);
    EXPECT_TRUE(level.err.contains("unknown level '--help'")) << level.err.constData();
    ProcessResult const named = pmtool({QStringLiteral("info"), QStringLiteral("--"), QStringLiteral("--help")});
    // Here --help is taken as the name of a file, and the command fails because there is none to
    // read.
    EXPECT_EQ(named.exitCode, 2);
    EXPECT_FALSE(named.out.contains("Usage:"));
}

// A library message about the file goes to standard error, once, and leaves
// the findings on standard output one a line.
TEST_F(PMToolTest, LibraryMessagesGoToStandardError)
{
    QString const file = path(QStringLiteral("dangling.pmx"));
    // The Uses path 98,99 points to no object in this small model, which is what makes the library
    // complain while the file is loaded.
    testsupport::writeFile(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<ModelFile Version=\"1\" Module=\"sqlite\">\n"
                                 " <SQLiteModel OID=\"1\" Name=\"inventory\">\n"
                                 "  <PMTableNormal OID=\"1\" Name=\"ITEM\">\n"
                                 "   <PMColumn OID=\"1\" Name=\"ID\" DataType=\"INTEGER\">\n"
                                 "    <Uses Path=\"98,99\"/>\n"
                                 "   </PMColumn>\n"
                                 "  </PMTableNormal>\n"
                                 " </SQLiteModel>\n"
                                 "</ModelFile>\n");
    ProcessResult const result = pmtool({QStringLiteral("validate"), file});
    // The text searched for stops inside the bracket, so whatever the message says after the path
    // is left open.
    EXPECT_EQ(result.err.count("ERROR: Could not find Used object (Path \"98,99\""), 1) << result.err.constData();
    // The message must be the first thing on standard error, and it begins with the class of the
    // object that holds the broken reference.
    EXPECT_TRUE(result.err.startsWith("[PMColumn][")) << result.err.constData();
    EXPECT_FALSE(result.out.contains("Could not find")) << result.out.constData();
    QStringList const found = lines(result.out);
    // Without this check the loop below would also pass when validate printed nothing at all.
    EXPECT_FALSE(found.isEmpty());
    for (QString const& line : found)
        EXPECT_EQ(line.count(QLatin1Char('\t')), 2) << qPrintable(line);
}

} // namespace

/*
 * Starts pmtool as a child process and checks what is left on disk when a save fails, is killed or
 * is refused. runPmtool forks by hand because the SaveFailure tests need a file size limit or a
 * timed kill in the child; the PmtoolFiles tests need neither and go through testsupport::run. A
 * test writes known files first, runs a command, then compares exit code, error text and file
 * contents, and where a temporary file could remain, the directory listing too.
 */
#include "IoSupport.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using iotest::filesIn;
using iotest::Generated;
using iotest::SQLiteModule;

// The defaults stand for a child that could not be forked: neither exited nor killed. A child
// ended by a signal other than SIGKILL looks the same apart from err.
struct ChildResult {
    bool exited = false;
    int exitCode = -1;
    bool killed = false;
    QByteArray err;
};

// Runs pmtool in a child with the arguments; fileSizeLimit > 0 caps the size
// of every file it writes (SIGXFSZ ignored, so writes fail with EFBIG);
// killAfter >= 0 sends SIGKILL that many microseconds after the start.
ChildResult runPmtool(QStringList const& arguments, rlim_t fileSizeLimit, long killAfter = -1)
{
    QTemporaryFile errors;
    errors.open();
    // All strings and pointers are prepared before the fork, so the child only makes system calls.
    // storage owns the bytes argv points into and is filled before the first pointer is taken.
    std::vector<QByteArray> storage{QByteArray(PM_PMTOOL)};
    for (QString const& argument : arguments)
        storage.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);
    int const errorsFd = errors.handle();

    pid_t const pid = ::fork();
    // The limit, the ignored signal and the redirected stderr all survive execv. If execv fails,
    // _exit ends the child without returning into the test, where destructors would remove the
    // parent's temporary file, and 127 shows up as the exit code.
    if (pid == 0) {
        // The cap also covers the captured stderr, which is a regular file too: with a limit of
        // 1024, an error text past 1024 bytes would be cut off.
        if (fileSizeLimit > 0) {
            rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::signal(SIGXFSZ, SIG_IGN);
        ::dup2(errorsFd, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ChildResult result;
    if (pid < 0)
        return result;
    // A child that has already finished stays a zombie until waitpid, so its pid cannot have gone
    // to another process and a late kill does nothing.
    if (killAfter >= 0) {
        ::usleep(useconds_t(killAfter));
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exited = WIFEXITED(status);
    result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    // The child wrote through a descriptor that shares this file's offset, so the offset now
    // stands at the end of the text and must go back.
    errors.seek(0);
    result.err = errors.readAll();
    return result;
}

TEST(SaveFailure, AWriteCutShortByTheFileSizeLimitFailsAndKeepsTheOldFile)
{
    SQLiteModule module;
    QTemporaryDir dir;
    QString const model = dir.filePath(QStringLiteral("model.pmx"));
    QString const other = dir.filePath(QStringLiteral("other.pmx"));
    QString const fresh = dir.filePath(QStringLiteral("fresh.pmx"));
    {
        Generated generated(100);
        PMModelDocument::Result result;
        ASSERT_TRUE(PMModelDocument::save(generated.model, model, &result));
    }
    QByteArray const modelBytes = testsupport::readFile(model);
    // Well over the 1024 bytes allowed below, so writing this model has to hit the limit.
    ASSERT_GT(modelBytes.size(), 20000);
    QByteArray const otherBytes = "<?xml version=\"1.0\"?>\n<ModelFile/>\n";
    testsupport::writeFile(other, otherBytes);

    struct Case {
        char const* label;
        QStringList arguments;
        QString target;
        QByteArray before; // null: the target does not exist
    };
    Case const cases[] = {
        {"resave in place", {QStringLiteral("resave"), model}, model, modelBytes},
        {"resave -o", {QStringLiteral("resave"), model, QStringLiteral("-o"), other}, other, otherBytes},
        {"new", {QStringLiteral("new"), QStringLiteral("--db"), QStringLiteral("sqlite"), fresh}, fresh, QByteArray()},
    };
    // Lists model.pmx and other.pmx; a half-written fresh.pmx or a leftover temporary file would
    // add an entry.
    QStringList const filesBefore = filesIn(dir.path());
    for (Case const& c : cases) {
        SCOPED_TRACE(c.label);
        ChildResult const result = runPmtool(c.arguments, 1024);
        ASSERT_TRUE(result.exited) << result.err.constData();
        EXPECT_EQ(result.exitCode, 2) << result.err.constData();
        EXPECT_TRUE(result.err.contains(QStringLiteral("%1: cannot write: File too large").arg(c.target).toUtf8()))
            << result.err.constData();
        // isNull, not isEmpty: null means that the target was absent and must still be absent.
        if (c.before.isNull())
            EXPECT_FALSE(QFileInfo::exists(c.target));
        else
            EXPECT_EQ(testsupport::readFile(c.target), c.before);
        EXPECT_EQ(testsupport::readFile(model), modelBytes);
        EXPECT_EQ(filesIn(dir.path()), filesBefore) << "no temporary file is left";
    }

    // Without the limit the same commands succeed.
    ChildResult const result = runPmtool({QStringLiteral("resave"), model, QStringLiteral("-o"), other}, 0);
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_EQ(testsupport::readFile(other), modelBytes);
}

TEST(SaveFailure, AResaveKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole)
{
    SQLiteModule module;
    QTemporaryDir dir;
    QString const model = dir.filePath(QStringLiteral("model.pmx"));
    QByteArray newBytes;
    {
        Generated generated(3000);
        PMModelDocument::Result result;
        ASSERT_TRUE(PMModelDocument::save(generated.model, model, &result));
        newBytes = testsupport::readFile(model);
    }
    // The old file differs from what resave writes: a comment after the root.
    QByteArray const oldBytes = newBytes + "<!-- old -->\n";
    testsupport::writeFile(model, oldBytes);

    // One whole run tells how long a resave takes.
    QElapsedTimer timer;
    timer.start();
    ChildResult const whole = runPmtool({QStringLiteral("resave"), model}, 0);
    qint64 const span = timer.nsecsElapsed() / 1000;
    ASSERT_EQ(whole.exitCode, 0) << whole.err.constData();
    ASSERT_EQ(testsupport::readFile(model), newBytes);

    // The trace prints the seed, so the delays of a failed run can be computed again from it and
    // the span.
    quint32 const seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(::testing::Message() << "seed " << seed << ", whole run " << span << " us");
    QRandomGenerator random(seed);
    // With a span of 50000 us, run 3 waits 50000 * 3 / 10 = 15000 us plus a random 0 to 5000, as
    // bounded(5001) excludes its upper end. The old file is put back before each run because the
    // run before may have replaced it.
    int const runs = 10;
    for (int run = 0; run < runs; ++run) {
        testsupport::writeFile(model, oldBytes);
        // Spread over the run: each a random moment in its tenth.
        long const delay = long(span * run / runs + random.bounded(qint64(span / runs + 1)));
        ChildResult const result = runPmtool({QStringLiteral("resave"), model}, 0, delay);
        QByteArray const now = testsupport::readFile(model);
        EXPECT_TRUE(now == oldBytes || now == newBytes)
            << "run " << run << " killed after " << delay << " us: " << now.size() << " bytes";
        // SIGKILL leaves the child no chance to clean up, so this holds only if the save shows no
        // second file in the directory at the moment of the kill.
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("model.pmx")}) << "run " << run;
        // A resave faster than the timed run may end before its kill; then it must have succeeded.
        EXPECT_TRUE(result.killed || result.exitCode == 0) << result.err.constData();
    }
}

class PmtoolFiles : public ::testing::Test {
protected:
    static testsupport::ProcessResult pmtool(QStringList const& arguments)
    {
        return testsupport::run(QStringLiteral(PM_PMTOOL), arguments);
    }
    QTemporaryDir dir;
};

TEST_F(PmtoolFiles, ANewerFormatIsOverwrittenOnlyWithForce)
{
    QString const file = dir.filePath(QStringLiteral("newer.pmx"));
    QString const other = dir.filePath(QStringLiteral("other.pmx"));
    QByteArray const newer = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ModelFile Module=\"sqlite\" Version=\"99\">\n"
                             " <SQLiteModel Name=\"m\" OID=\"1\"/>\n</ModelFile>\n";
    testsupport::writeFile(file, newer);

    testsupport::ProcessResult result = pmtool({QStringLiteral("resave"), file});
    EXPECT_EQ(result.exitCode, 2);
    // 3:32 counts from 1 and is the closing bracket of the SQLiteModel tag on the third line.
    EXPECT_TRUE(result.err.contains(
        QStringLiteral("pmtool: warning: %1:3:32: written by a newer version of the model file format (99)")
            .arg(file)
            .toUtf8()))
        << result.err.constData();
    EXPECT_TRUE(result.err.contains("not overwritten (--force overwrites it)")) << result.err.constData();
    EXPECT_EQ(testsupport::readFile(file), newer);

    // Another file may be written; the warning stands.
    result = pmtool({QStringLiteral("resave"), file, QStringLiteral("-o"), other});
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_TRUE(result.err.contains("newer version")) << result.err.constData();
    EXPECT_EQ(testsupport::readFile(file), newer);
    EXPECT_TRUE(testsupport::readFile(other).contains("Version=\"1\""));

    result = pmtool({QStringLiteral("resave"), QStringLiteral("--force"), file});
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_TRUE(testsupport::readFile(file).contains("Version=\"1\""));
}

TEST_F(PmtoolFiles, ADirectoryIsCalledOneAndLeftAlone)
{
    QString const folder = dir.filePath(QStringLiteral("folder.pmx"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.pmx")));
    struct Case {
        QStringList arguments;
        char const* message;
    };
    // The resave case names x.pmx as its output, so a source that is a directory must not lead to
    // that file being created. The new case has the folder as its target instead; its expected
    // text is the beginning of the longer one, so either wording would pass.
    Case const cases[] = {
        {{QStringLiteral("info"), folder}, ": is a directory, not a model file"},
        {{QStringLiteral("validate"), folder}, ": is a directory, not a model file"},
        {{QStringLiteral("resave"), folder, QStringLiteral("-o"), dir.filePath(QStringLiteral("x.pmx"))},
         ": is a directory, not a model file"},
        {{QStringLiteral("new"), QStringLiteral("--db"), QStringLiteral("sqlite"), folder}, ": is a directory"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        testsupport::ProcessResult const result = pmtool(c.arguments);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains((folder + QString::fromLatin1(c.message)).toUtf8())) << result.err.constData();
        EXPECT_FALSE(result.err.contains("no such file")) << result.err.constData();
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x.pmx"))));
    }
}

} // namespace

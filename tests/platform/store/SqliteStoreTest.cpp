#include "platform/store/sqlite/SqliteStore.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <thread>

#include <linux/capability.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace parlovox::platform::sqlite {
namespace {

using test::TempFolder;
using namespace Qt::StringLiterals;

QString TextOf(const std::optional<StoredValue>& value) {
    return value ? std::get<QString>(*value) : QStringLiteral("<missing>");
}

QStringList NamesOf(const QList<StoredEntry>& entries) {
    QStringList names;
    for (const StoredEntry& entry : entries)
        names << entry.Name;
    return names;
}

QByteArray BytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

const QString kKey = QStringLiteral("Software\\Parlovox\\me@x");
const QString kName = QStringLiteral("CurrentSoundScheme");

class SqliteStoreTest : public ::testing::Test {
protected:
    TempFolder folder;
    QString file = folder.Path(QStringLiteral("sub/dir/settings.db"));
};

TEST_F(SqliteStoreTest, NamesCompareWithoutCaseButKeepTheirFirstSpelling) {
    SqliteStore store(file);
    store.Write(QStringLiteral("Software\\Parlovox\\Me@X"), QStringLiteral("AutoUpdate"),
                QStringLiteral("1"));
    store.Write(QStringLiteral("SOFTWARE\\parlovox\\me@x"), QStringLiteral("AUTOUPDATE"),
                QStringLiteral("0"));

    EXPECT_EQ(TextOf(store.Read(QStringLiteral("software\\PARLOVOX\\ME@x"),
                                QStringLiteral("autoupdate"))),
              QStringLiteral("0"));
    const auto values = store.Values(QStringLiteral("Software\\Parlovox\\me@x"));
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0].Name, QStringLiteral("AutoUpdate"));
}

TEST_F(SqliteStoreTest, CaseFoldingCoversMoreThanAscii) {
    // Cyrillic, Latin-1 and a letter outside the basic plane (Deseret, written as a pair).
    {
        SqliteStore store(file);
        store.Write(u"Ключ\\Ärger"_s, u"\U00010400x"_s, u"x"_s);
        EXPECT_EQ(TextOf(store.Read(u"КЛЮЧ\\äRGER"_s, u"\U00010428X"_s)), u"x"_s);
    }
    SqliteStore reopened(file);
    EXPECT_EQ(TextOf(reopened.Read(u"ключ\\ärger"_s, u"\U00010428x"_s)), u"x"_s);
    EXPECT_TRUE(reopened.KeyExists(u"КЛЮЧ"_s));
    EXPECT_EQ(reopened.Values(u"Ключ\\ÄRGER"_s).first().Name, u"\U00010400x"_s);
}

TEST_F(SqliteStoreTest, KeepsStringAndBinaryValuesApart) {
    SqliteStore store(file);
    store.Write(QStringLiteral("k"), QStringLiteral("text"), QStringLiteral("12"));
    store.Write(QStringLiteral("k"), QStringLiteral("bytes"), QByteArray("\x0c\x00\xff", 3));

    const auto text = store.Read(QStringLiteral("k"), QStringLiteral("text"));
    const auto bytes = store.Read(QStringLiteral("k"), QStringLiteral("bytes"));
    ASSERT_TRUE(text && bytes);
    EXPECT_EQ(std::get<QString>(*text), QStringLiteral("12"));
    EXPECT_EQ(std::get<QByteArray>(*bytes), QByteArray("\x0c\x00\xff", 3));

    // A value can change its type.
    store.Write(QStringLiteral("k"), QStringLiteral("text"), QByteArray("\x01", 1));
    EXPECT_TRUE(std::holds_alternative<QByteArray>(
        *store.Read(QStringLiteral("k"), QStringLiteral("text"))));
}

TEST_F(SqliteStoreTest, ListsValuesInTheOrderTheyWereFirstWritten) {
    {
        SqliteStore store(file);
        for (const char* name : {"c", "a", "b", "d"}) {
            store.Write(QStringLiteral("k"), QString::fromLatin1(name), QStringLiteral("1"));
        }
        store.Write(QStringLiteral("k"), QStringLiteral("A"), QStringLiteral("rewritten"));
        store.Remove(QStringLiteral("k"), QStringLiteral("b"));
        store.Write(QStringLiteral("k"), QStringLiteral("b"), QStringLiteral("again"));
        EXPECT_EQ(NamesOf(store.Values(QStringLiteral("k"))),
                  (QStringList{u"c"_s, u"a"_s, u"d"_s, u"b"_s}));
    }
    SqliteStore reopened(file);
    EXPECT_EQ(NamesOf(reopened.Values(QStringLiteral("k"))),
              (QStringList{u"c"_s, u"a"_s, u"d"_s, u"b"_s}));
    EXPECT_EQ(TextOf(reopened.Read(QStringLiteral("k"), QStringLiteral("a"))),
              QStringLiteral("rewritten"));
}

TEST_F(SqliteStoreTest, CreatesKeysAlongThePath) {
    SqliteStore store(file);
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Software")));
    store.Write(QStringLiteral("Software\\Parlovox\\me@x\\Matchup"), QStringLiteral("v"),
                QStringLiteral("1"));
    for (const char* key : {"", "Software", "software\\parlovox", "Software\\Parlovox\\ME@X",
                            "Software\\Parlovox\\me@x\\Matchup"}) {
        EXPECT_TRUE(store.KeyExists(QString::fromLatin1(key))) << key;
    }
    EXPECT_TRUE(store.Values(QStringLiteral("Software\\Parlovox")).isEmpty());
    EXPECT_FALSE(store.KeyExists(QStringLiteral("Software\\Other")));
}

TEST_F(SqliteStoreTest, EmptyPathIsTheRootAndSeparatorsAreTolerated) {
    SqliteStore store(file);
    store.Write(QString(), QStringLiteral("atRoot"), QStringLiteral("r"));
    store.Write(QStringLiteral("a\\b\\"), QStringLiteral("v"), QStringLiteral("1"));
    EXPECT_EQ(TextOf(store.Read(QString(), QStringLiteral("atRoot"))), QStringLiteral("r"));
    EXPECT_EQ(TextOf(store.Read(QStringLiteral("a\\\\b"), QStringLiteral("v"))),
              QStringLiteral("1"));
    EXPECT_FALSE(store.Read(QStringLiteral("a"), QStringLiteral("atRoot")));
}

TEST_F(SqliteStoreTest, RemovesOneValueOnly) {
    SqliteStore store(file);
    store.Write(QStringLiteral("k"), QStringLiteral("keep"), QStringLiteral("1"));
    store.Write(QStringLiteral("k"), QStringLiteral("drop"), QStringLiteral("2"));
    store.Remove(QStringLiteral("K"), QStringLiteral("DROP"));
    store.Remove(QStringLiteral("k"), QStringLiteral("never there"));
    store.Remove(QStringLiteral("no such key"), QStringLiteral("x"));
    EXPECT_EQ(NamesOf(store.Values(QStringLiteral("k"))), QStringList{u"keep"_s});
    SqliteStore reopened(file);
    EXPECT_EQ(NamesOf(reopened.Values(QStringLiteral("k"))), QStringList{u"keep"_s});
}

// The agent's settings window writes from a process of its own; the program sees its values
// after a refresh, and its own writes never count as another's.
TEST_F(SqliteStoreTest, RefreshTakesInWhatAnotherConnectionWrote) {
    SqliteStore program(file);
    program.Write(QStringLiteral("Software\\Parlovox Agent\\Output"), QStringLiteral("Volume"),
                  QStringLiteral("80"));
    EXPECT_FALSE(program.Refresh());

    {
        SqliteStore other(file);
        other.Write(QStringLiteral("Software\\Parlovox Agent\\Output"), QStringLiteral("volume"),
                    QStringLiteral("30"));
        other.Write(QStringLiteral("Software\\Parlovox Agent\\Output"), QStringLiteral("Device"),
                    QStringLiteral("sink-2"));
    }
    EXPECT_EQ(TextOf(program.Read(QStringLiteral("Software\\Parlovox Agent\\Output"),
                                  QStringLiteral("Volume"))),
              QStringLiteral("80"));
    EXPECT_TRUE(program.Refresh());
    EXPECT_EQ(TextOf(program.Read(QStringLiteral("Software\\Parlovox Agent\\Output"),
                                  QStringLiteral("Volume"))),
              QStringLiteral("30"));
    EXPECT_EQ(NamesOf(program.Values(QStringLiteral("Software\\Parlovox Agent\\Output"))),
              (QStringList{u"Volume"_s, u"Device"_s}));
    EXPECT_FALSE(program.Refresh());
    // Writing after a refresh goes on from the values read.
    program.Write(QStringLiteral("Software\\Parlovox Agent\\Output"), QStringLiteral("Volume"),
                  QStringLiteral("55"));
    EXPECT_EQ(TextOf(SqliteStore(file).Read(QStringLiteral("Software\\Parlovox Agent\\Output"),
                                            QStringLiteral("VOLUME"))),
              QStringLiteral("55"));
}

TEST_F(SqliteStoreTest, MissingKeysAndValuesReadAsNothing) {
    SqliteStore store(file);
    EXPECT_FALSE(store.Read(QStringLiteral("nowhere"), QStringLiteral("x")));
    EXPECT_TRUE(store.Values(QStringLiteral("nowhere")).isEmpty());
}

TEST_F(SqliteStoreTest, AnyTextComesBackUnchanged) {
    const QString lone = QString(QChar(0xD800)) + QStringLiteral("x");
    const struct {
        const char* label;
        QString text;
    } cases[] = {
        {"empty", QString()},
        {"embedded NUL", QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")},
        {"emoji", QStringLiteral("hi 😀 👍🏽")},
        {"unpaired surrogate", lone},
        {"SQL", QStringLiteral("x'); DROP TABLE store_values; --")},
        {"line breaks", QStringLiteral("one\r\ntwo\nthree\r")},
        {"backslashes", QStringLiteral("^#$/\\()")},
        {"long", QString(100000, QChar(u'z'))},
    };
    {
        SqliteStore store(file);
        for (const auto& c : cases) {
            // The text is used as a value, as a value name and inside a key path.
            const QString name = QStringLiteral("n-") + c.text;
            store.Write(QStringLiteral("k\\") + QString::fromLatin1(c.label), name, c.text);
        }
    }
    SqliteStore reopened(file);
    for (const auto& c : cases) {
        const QString key = QStringLiteral("k\\") + QString::fromLatin1(c.label);
        const auto values = reopened.Values(key);
        ASSERT_EQ(values.size(), 1) << c.label;
        EXPECT_EQ(values[0].Name, QStringLiteral("n-") + c.text) << c.label;
        EXPECT_EQ(std::get<QString>(values[0].Value), c.text) << c.label;
    }
    EXPECT_TRUE(reopened.KeyExists(QStringLiteral("k")));
}

TEST_F(SqliteStoreTest, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
    QProcess child;
    ASSERT_TRUE(test::StartReadyChild(
        child, {QStringLiteral("write"), file, QStringLiteral("Software\\Parlovox\\me@x"),
                QStringLiteral("CurrentSoundScheme"), QStringLiteral("retro")}));
    test::KillChild(child);
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    SqliteStore store(file);
    EXPECT_EQ(TextOf(store.Read(QStringLiteral("Software\\Parlovox\\me@x"),
                                QStringLiteral("CurrentSoundScheme"))),
              QStringLiteral("retro"));
}

struct DamageCase {
    const char* label;
    void (*damage)(const QString& file);
};

void WriteGarbage(const QString& file) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database, just text the user put here\n");
}

void CorruptPages(const QString& file) {
    {
        SqliteStore store(file);
        for (int i = 0; i < 200; ++i) {
            store.Write(QStringLiteral("k"), QString::number(i), QString(200, QChar(u'v')));
        }
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    // Keep the header; scribble over the pages behind it.
    for (qint64 at = 4096; at + 64 < size; at += 1500) {
        f.seek(at);
        f.write(QByteArray(64, '\xA5'));
    }
}

void TruncateMidway(const QString& file) {
    {
        SqliteStore store(file);
        for (int i = 0; i < 200; ++i) {
            store.Write(QStringLiteral("k"), QString::number(i), QString(200, QChar(u'v')));
        }
    }
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.resize(f.size() / 2 + 100);
}

class DamagedStoreTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStoreTest, KeepsTheDamagedFileAndStartsEmpty) {
    TempFolder folder;
    const QString file = folder.Path(QStringLiteral("settings.db"));
    GetParam().damage(file);
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray damagedBytes = original.readAll();
    original.close();

    SqliteStore store(file);
    ASSERT_FALSE(store.DamagedFileMovedTo().isEmpty());
    QFile kept(store.DamagedFileMovedTo());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damagedBytes);
    EXPECT_TRUE(kept.fileName().startsWith(file + QStringLiteral(".damaged-")));

    EXPECT_TRUE(store.Values(QStringLiteral("k")).isEmpty());
    store.Write(QStringLiteral("k"), QStringLiteral("new"), QStringLiteral("1"));
    SqliteStore reopened(file);
    EXPECT_TRUE(reopened.DamagedFileMovedTo().isEmpty());
    EXPECT_EQ(TextOf(reopened.Read(QStringLiteral("k"), QStringLiteral("new"))),
              QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoreTest,
                         ::testing::Values(DamageCase{"NotADatabase", WriteGarbage},
                                           DamageCase{"CorruptPages", CorruptPages},
                                           DamageCase{"Truncated", TruncateMidway}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(SqliteStoreUnwritable, ReadsWorkAndWritesFailWhenTheFolderCannotBeMade) {
    TempFolder folder;
    QFile blocker(folder.Path(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    SqliteStore store(folder.Path(QStringLiteral("not-a-folder/settings.db")));
    EXPECT_FALSE(store.Read(QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_TRUE(store.Values(QStringLiteral("k")).isEmpty());
    EXPECT_THROW(store.Write(QStringLiteral("k"), QStringLiteral("v"), QStringLiteral("1")),
                 PlatformError);
    EXPECT_FALSE(store.Read(QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_THROW(store.Remove(QStringLiteral("k"), QStringLiteral("v")), PlatformError);
}

// --- A store that cannot be written ---

/// Runs work on a thread of its own for which the permission bits of files count even when
/// the tests run as root: the capabilities that override them are dropped for that thread.
::testing::AssertionResult RunUnderFilePermissions(const std::function<void()>& work) {
    bool dropped = false;
    std::thread worker([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
        if (::syscall(SYS_capget, &header, data) != 0) return;
        for (const unsigned cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            data[cap / 32].effective &= ~(1U << (cap % 32));
        }
        if (::syscall(SYS_capset, &header, data) != 0) return;
        dropped = true;
        work();
    });
    worker.join();
    if (!dropped) return ::testing::AssertionFailure() << "capabilities cannot be dropped";
    return ::testing::AssertionSuccess();
}

/// Gives the folder and every file in it the modes given, and gives them back 0700 and 0600.
class ReadOnlyFolder {
public:
    ReadOnlyFolder(QString folder, bool filesToo) : m_folder(std::move(folder)) {
        if (filesToo) SetFileModes(0400);
        ::chmod(QFile::encodeName(m_folder).constData(), 0500);
    }
    ~ReadOnlyFolder() {
        ::chmod(QFile::encodeName(m_folder).constData(), 0700);
        SetFileModes(0600);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    void SetFileModes(mode_t mode) const {
        for (const QString& name : QDir(m_folder).entryList(QDir::Files)) {
            ::chmod(QFile::encodeName(QDir(m_folder).filePath(name)).constData(), mode);
        }
    }
    QString m_folder;
};

/// A disk with no room left, for this process: no file can grow while it lasts.
class FullDisk {
public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &m_limit);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
        rlimit none = m_limit;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &m_limit);
        std::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_limit{};
    void (*m_signal)(int) = nullptr;
};

void WrittenAndClosed(const QString& file) {
    SqliteStore store(file);
    store.Write(kKey, kName, QStringLiteral("retro"));
}

void LeftByACrashedCopy(const QString& file) {
    // A copy that ends without closing the store leaves the value in the write-ahead log,
    // which the next opening must read.
    const pid_t child = ::fork();
    if (child == 0) {
        SqliteStore store(file);
        store.Write(kKey, kName, QStringLiteral("retro"));
        ::_exit(0);  // no destructors: the store is never closed
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(file + QStringLiteral("-wal")));
    ASSERT_TRUE(QFileInfo::exists(file + QStringLiteral("-shm")));
}

enum class Block { ReadOnlyFolder, ReadOnlyFolderAndFiles, FullDisk };

struct UnwritableCase {
    const char* label;
    void (*prepare)(const QString& file);
    Block block;
};

class SqliteStoreUnwritableTest : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(SqliteStoreUnwritableTest, ReadsTheStoredValuesAndRefusesWrites) {
    TempFolder folder;
    // Characters that mean something in an SQLite URI must still name this file.
    const QString file = folder.Path(QStringLiteral("settings #1 ?a=b %41.db"));
    GetParam().prepare(file);
    if (HasFatalFailure()) return;

    struct {
        QString read;
        bool writeFailed = false;
        bool removeFailed = false;
        QString readAfterwards;
        QString movedTo;
    } seen;
    const auto open = [&] {
        SqliteStore store(file);
        seen.read = TextOf(store.Read(kKey, kName));
        try {
            store.Write(kKey, kName, QStringLiteral("lost"));
        } catch (const PlatformError&) {
            seen.writeFailed = true;
        }
        try {
            store.Remove(kKey, kName);
        } catch (const PlatformError&) {
            seen.removeFailed = true;
        }
        seen.readAfterwards = TextOf(store.Read(kKey, kName));
        seen.movedTo = store.DamagedFileMovedTo();
    };
    if (GetParam().block == Block::FullDisk) {
        const FullDisk full;
        open();
    } else {
        const ReadOnlyFolder readOnly(folder.Path(),
                                      GetParam().block == Block::ReadOnlyFolderAndFiles);
        ASSERT_TRUE(RunUnderFilePermissions(open));
    }

    EXPECT_EQ(seen.read, QStringLiteral("retro"));
    EXPECT_TRUE(seen.writeFailed);
    EXPECT_TRUE(seen.removeFailed);
    EXPECT_EQ(seen.readAfterwards, QStringLiteral("retro"));
    EXPECT_TRUE(seen.movedTo.isEmpty()) << "an unwritable file is not damaged";
    SqliteStore later(file);
    EXPECT_EQ(TextOf(later.Read(kKey, kName)), QStringLiteral("retro"));
}

INSTANTIATE_TEST_SUITE_P(
    Unwritable, SqliteStoreUnwritableTest,
    ::testing::Values(UnwritableCase{"ReadOnlyFolder", WrittenAndClosed, Block::ReadOnlyFolder},
                      UnwritableCase{"ReadOnlyFilesAfterACrash", LeftByACrashedCopy,
                                     Block::ReadOnlyFolderAndFiles},
                      UnwritableCase{"FullDisk", WrittenAndClosed, Block::FullDisk}),
    [](const auto& info) { return std::string(info.param.label); });

// --- A disk that fills up while the store is open ---

QStringList storeWarnings;

void KeepStoreWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(u"Settings store"_s))
        storeWarnings.append(message);
}

/// Keeps the store's console messages while it lives.
class StoreWarnings {
public:
    StoreWarnings() : m_previous(qInstallMessageHandler(KeepStoreWarnings)) {
        storeWarnings.clear();
    }
    ~StoreWarnings() { qInstallMessageHandler(m_previous); }
    StoreWarnings(const StoreWarnings&) = delete;
    StoreWarnings& operator=(const StoreWarnings&) = delete;
    [[nodiscard]] const QStringList& Lines() const { return storeWarnings; }

private:
    QtMessageHandler m_previous;
};

TEST_F(SqliteStoreTest, ChangesAFullDiskRefusesAreReadKeptAndWrittenInOrderOnceThereIsRoom) {
    const StoreWarnings warnings;
    SqliteStore store(file);
    const QString sub = kKey + u"\\Sub"_s;
    store.Write(kKey, u"First"_s, u"1"_s);
    store.Write(kKey, u"Gone"_s, u"x"_s);
    {
        const FullDisk full;
        EXPECT_THROW(store.Write(kKey, u"Second"_s, u"2"_s), PlatformError);
        EXPECT_THROW(store.Write(kKey, u"FIRST"_s, u"one"_s), PlatformError);
        EXPECT_THROW(store.Write(sub, u"Third"_s, u"3"_s), PlatformError);
        EXPECT_THROW(store.Remove(kKey, u"Gone"_s), PlatformError);
        EXPECT_THROW(store.Write(kKey, u"second"_s, u"two"_s), PlatformError);

        // The program goes on with the changed settings.
        EXPECT_EQ(TextOf(store.Read(kKey, u"first"_s)), u"one"_s);
        EXPECT_EQ(TextOf(store.Read(kKey, u"Second"_s)), u"two"_s);
        EXPECT_EQ(TextOf(store.Read(sub, u"Third"_s)), u"3"_s);
        EXPECT_FALSE(store.Read(kKey, u"Gone"_s));
        EXPECT_EQ(NamesOf(store.Values(kKey)), (QStringList{u"First"_s, u"Second"_s}));
    }
    ASSERT_EQ(warnings.Lines().size(), 1) << warnings.Lines().join(u'\n').toStdString();
    EXPECT_TRUE(warnings.Lines()[0].contains(file)) << warnings.Lines()[0].toStdString();
    EXPECT_TRUE(warnings.Lines()[0].contains(u"cannot be written ("_s));

    // Another process writes meanwhile: reading the file again keeps what waits to be written.
    QProcess child;
    ASSERT_TRUE(test::StartReadyChild(child, {u"write"_s, file, kKey, u"Other"_s, u"o"_s}));
    child.closeWriteChannel();
    child.waitForFinished(10000);
    ASSERT_TRUE(store.Refresh());
    EXPECT_EQ(TextOf(store.Read(kKey, u"Other"_s)), u"o"_s);
    EXPECT_EQ(TextOf(store.Read(kKey, u"First"_s)), u"one"_s);
    EXPECT_FALSE(store.Read(kKey, u"Gone"_s));

    // The next write that succeeds writes the kept changes first.
    store.Write(kKey, u"Fourth"_s, u"4"_s);
    ASSERT_EQ(warnings.Lines().size(), 2) << warnings.Lines().join(u'\n').toStdString();
    EXPECT_TRUE(warnings.Lines()[1].contains(u"can be written again"_s));
    const QStringList order{u"First"_s, u"Other"_s, u"Second"_s, u"Fourth"_s};
    EXPECT_EQ(NamesOf(store.Values(kKey)), order);

    SqliteStore reopened(file);
    EXPECT_EQ(TextOf(reopened.Read(kKey, u"First"_s)), u"one"_s);
    EXPECT_EQ(TextOf(reopened.Read(kKey, u"Second"_s)), u"two"_s);
    EXPECT_EQ(TextOf(reopened.Read(sub, u"Third"_s)), u"3"_s);
    EXPECT_FALSE(reopened.Read(kKey, u"Gone"_s));
    EXPECT_EQ(NamesOf(reopened.Values(kKey)), order);
}

TEST_F(SqliteStoreTest, KeptChangesAreWrittenWhenTheStoreClosesOrSaidToBeLost) {
    for (const bool roomAtClose : {true, false}) {
        SCOPED_TRACE(roomAtClose ? "room at close" : "still full at close");
        const QString path = folder.Path(roomAtClose ? u"room.db"_s : u"full.db"_s);
        const StoreWarnings warnings;
        {
            std::optional<FullDisk> full;
            SqliteStore store(path);
            store.Write(kKey, kName, u"retro"_s);
            full.emplace();
            EXPECT_THROW(store.Write(kKey, kName, u"classic"_s), PlatformError);
            if (roomAtClose) full.reset();
        }
        ASSERT_EQ(warnings.Lines().size(), 2) << warnings.Lines().join(u'\n').toStdString();
        EXPECT_TRUE(
            warnings.Lines()[1].contains(roomAtClose ? u"can be written again"_s : u"are lost"_s))
            << warnings.Lines()[1].toStdString();
        SqliteStore later(path);
        EXPECT_EQ(TextOf(later.Read(kKey, kName)), roomAtClose ? u"classic"_s : u"retro"_s);
    }
}

// --- Something other than a file at the path ---

/// Opens a store at the path in a child process, tries a write, and tells what happened:
/// "refused" when the write failed, "written" when it did not, "hung" when the opening did
/// not come back.
std::string OpenInAChild(const QString& file) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        char result = 'w';
        {
            SqliteStore store(file);
            try {
                store.Write(kKey, kName, QStringLiteral("x"));
            } catch (const PlatformError&) {
                result = 'r';
            }
        }
        ssize_t written = ::write(pipeFds[1], &result, 1);
        ::_exit(written == 1 ? 0 : 1);
    }
    ::close(pipeFds[1]);
    pollfd ready{pipeFds[0], POLLIN, 0};
    char result = 'h';
    if (::poll(&ready, 1, 10000) == 1 && ::read(pipeFds[0], &result, 1) != 1) result = 'h';
    ::close(pipeFds[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return result == 'r' ? "refused" : result == 'w' ? "written" : "hung";
}

struct NotAFileCase {
    const char* label;
    void (*make)(const QString& file);
};

class SqliteStoreNotAFileTest : public ::testing::TestWithParam<NotAFileCase> {};

TEST_P(SqliteStoreNotAFileTest, IsLeftAloneAndTheStoreStartsEmpty) {
    TempFolder folder;
    const QString file = folder.Path(QStringLiteral("settings.db"));
    GetParam().make(file);
    const QStringList before = QDir(folder.Path()).entryList(QDir::AllEntries | QDir::System);

    EXPECT_EQ(OpenInAChild(file), "refused");

    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::AllEntries | QDir::System), before);
}

INSTANTIATE_TEST_SUITE_P(
    NotAFile, SqliteStoreNotAFileTest,
    ::testing::Values(
        NotAFileCase{"NamedPipe",
                     [](const QString& file) {
                         ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
                     }},
        NotAFileCase{"LinkToANamedPipe",
                     [](const QString& file) {
                         const QString pipe = file + QStringLiteral(".pipe");
                         ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
                         ASSERT_TRUE(QFile::link(pipe, file));
                     }},
        NotAFileCase{"Folder", [](const QString& file) { ASSERT_TRUE(QDir().mkpath(file)); }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SqliteStoreLink, ALinkToAFileIsFollowed) {
    TempFolder folder;
    const QString real = folder.Path(QStringLiteral("real.db"));
    const QString link = folder.Path(QStringLiteral("settings.db"));
    WrittenAndClosed(real);
    ASSERT_TRUE(QFile::link(real, link));
    SqliteStore store(link);
    EXPECT_EQ(TextOf(store.Read(kKey, kName)), QStringLiteral("retro"));
    store.Write(kKey, QStringLiteral("More"), QStringLiteral("1"));
    EXPECT_EQ(TextOf(SqliteStore(real).Read(kKey, QStringLiteral("More"))), QStringLiteral("1"));
}

// --- Whose database it is ---

qint64 MarkOf(const QString& file) {
    Database db(file, OpenMode::ReadOnly);
    Statement id = db.Prepare("PRAGMA application_id");
    return id.Step() ? id.Number(0) : -1;
}

struct ForeignCase {
    const char* label;
    const char* sql;
};

class SqliteStoreForeignTest : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(SqliteStoreForeignTest, IsLeftUnchangedAndTheStoreStartsEmpty) {
    TempFolder folder;
    const QString file = folder.Path(QStringLiteral("settings.db"));
    Database(file, OpenMode::ReadWrite).Exec(GetParam().sql);
    const QByteArray before = BytesOf(file);
    ASSERT_FALSE(before.isEmpty());

    {
        SqliteStore store(file);
        EXPECT_TRUE(store.DamagedFileMovedTo().isEmpty());
        EXPECT_FALSE(store.KeyExists(QStringLiteral("Software")));
        EXPECT_TRUE(store.Values(QString()).isEmpty());
        EXPECT_THROW(store.Write(kKey, kName, QStringLiteral("x")), PlatformError);
        EXPECT_THROW(store.Remove(kKey, kName), PlatformError);
        EXPECT_FALSE(store.Read(kKey, kName));
    }
    EXPECT_EQ(BytesOf(file), before);
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{u"settings.db"_s});
}

INSTANTIATE_TEST_SUITE_P(
    Foreign, SqliteStoreForeignTest,
    ::testing::Values(
        ForeignCase{"OtherTablesUnmarked",
                    "CREATE TABLE notes(t TEXT); INSERT INTO notes "
                    "VALUES('mine')"},
        ForeignCase{"OtherTablesOtherMark",
                    "PRAGMA application_id = 7; CREATE TABLE notes(t TEXT)"},
        ForeignCase{"OnlyAnotherMark", "PRAGMA application_id = 7; PRAGMA user_version = 3"},
        ForeignCase{"OurTableNamesAmongOthers",
                    "CREATE TABLE store_keys(fold BLOB PRIMARY KEY, path BLOB NOT NULL); "
                    "CREATE TABLE accounts(id INTEGER PRIMARY KEY)"},
        ForeignCase{"WriteAheadLogUnmarked",
                    "PRAGMA journal_mode = WAL; CREATE TABLE notes(t TEXT); INSERT INTO notes "
                    "VALUES('mine')"}),
    [](const auto& info) { return std::string(info.param.label); });

struct OursCase {
    const char* label;
    void (*make)(const QString& file);
    const char* expected;  ///< the value read at the start
};

class SqliteStoreUnmarkedTest : public ::testing::TestWithParam<OursCase> {};

TEST_P(SqliteStoreUnmarkedTest, IsUsedAndMarked) {
    TempFolder folder;
    const QString file = folder.Path(QStringLiteral("settings.db"));
    GetParam().make(file);
    {
        SqliteStore store(file);
        EXPECT_TRUE(store.DamagedFileMovedTo().isEmpty());
        EXPECT_EQ(TextOf(store.Read(kKey, kName)), QString::fromUtf8(GetParam().expected));
        store.Write(kKey, QStringLiteral("More"), QStringLiteral("1"));
    }
    EXPECT_EQ(MarkOf(file), 0x504C5658);
    SqliteStore reopened(file);
    EXPECT_EQ(TextOf(reopened.Read(kKey, QStringLiteral("More"))), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(
    Ours, SqliteStoreUnmarkedTest,
    ::testing::Values(
        OursCase{"NoFile", [](const QString&) {}, "<missing>"},
        OursCase{"EmptyFile",
                 [](const QString& file) {
                     QFile f(file);
                     ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                 },
                 "<missing>"},
        // What a first start that ended before its tables were made leaves behind.
        OursCase{"HeaderOnly",
                 [](const QString& file) {
                     Database(file, OpenMode::ReadWrite).Exec("PRAGMA journal_mode = WAL");
                 },
                 "<missing>"},
        // Files written before they were marked.
        OursCase{"WrittenUnmarked",
                 [](const QString& file) {
                     WrittenAndClosed(file);
                     Database(file, OpenMode::ReadWrite).Exec("PRAGMA application_id = 0");
                     ASSERT_EQ(MarkOf(file), 0);
                 },
                 "retro"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace parlovox::platform::sqlite

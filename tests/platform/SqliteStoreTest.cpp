#include "platform/store/sqlite/SqliteStore.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace parlovox::platform::sqlite

#include "app/RegFunctions.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace parlovox::app {
namespace {

using namespace Qt::StringLiterals;

class RegFunctionsTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    platform::sqlite::SqliteStore store{folder.Path(u"settings.db"_s)};
    RegFunctions reg{store};
};

TEST_F(RegFunctionsTest, StringsComeBackAsWrittenUpToAnyNul) {
    reg.SaveString(u"Software\\Parlovox\\me@x"_s, u"IgnoredChars"_s, u"^#$/\\()"_s);
    EXPECT_EQ(reg.GetText(u"software\\parlovox\\ME@X"_s, u"ignoredchars"_s), u"^#$/\\()"_s);

    reg.SaveString(u"k"_s, u"v"_s, u"ab"_s + QChar(u'\0') + u"cd"_s);
    EXPECT_EQ(reg.GetText(u"k"_s, u"v"_s), u"ab"_s);
}

TEST_F(RegFunctionsTest, BinaryValuesReadAsTheirFirstTwoBytesLowFirst) {
    const struct {
        QByteArray bytes;
        qint16 expected;
    } cases[] = {
        {QByteArray("\x34\x12\x99", 3), 0x1234},
        {QByteArray("\x05", 1), 5},
        {QByteArray(), 0},
        {QByteArray("\xff\xff", 2), -1},
    };
    for (const auto& c : cases) {
        store.Write(u"k"_s, u"bin"_s, c.bytes);
        const RegValue value = reg.GetString(u"k"_s, u"bin"_s);
        ASSERT_TRUE(std::holds_alternative<qint16>(value));
        EXPECT_EQ(std::get<qint16>(value), c.expected);
        EXPECT_EQ(RegValueText(value), QString::number(c.expected));
    }
}

TEST_F(RegFunctionsTest, MissingValuesReadAsEmpty) {
    EXPECT_TRUE(std::holds_alternative<std::monostate>(reg.GetString(u"none"_s, u"x"_s)));
    EXPECT_EQ(reg.GetText(u"none"_s, u"x"_s), QString());
    EXPECT_TRUE(reg.EnumValues(u"none"_s).isEmpty());
}

TEST_F(RegFunctionsTest, SavingWithAnEmptyPathChangesNothing) {
    reg.SaveString(QString(), u"AutoUpdate"_s, u"1"_s);
    EXPECT_TRUE(store.Values(QString()).isEmpty());
    EXPECT_TRUE(reg.EnumValues(QString()).isEmpty());
}

TEST_F(RegFunctionsTest, EmptyPathReadsLookAtTheRoot) {
    store.Write(QString(), u"AutoUpdate"_s, u"0"_s);
    EXPECT_EQ(reg.GetText(QString(), u"AutoUpdate"_s), u"0"_s);
}

TEST_F(RegFunctionsTest, EnumValuesListsEveryValueWhateverItsLength) {
    const QString longName(300, QChar(u'n'));
    const QString longText(1000, QChar(u't'));
    reg.SaveString(u"m"_s, u"first"_s, u"a"_s);
    reg.SaveString(u"m"_s, longName, longText);
    reg.SaveString(u"m"_s, u"after"_s, u"b"_s);

    const auto values = reg.EnumValues(u"m"_s);
    ASSERT_EQ(values.size(), 3);
    EXPECT_EQ(values[1].first, longName);
    EXPECT_EQ(values[1].second, longText);
    EXPECT_EQ(values[2], std::make_pair(u"after"_s, u"b"_s));
}

TEST_F(RegFunctionsTest, DeleteValueRemovesOneValue) {
    reg.SaveString(u"m"_s, u"a"_s, u"1"_s);
    reg.SaveString(u"m"_s, u"b"_s, u"2"_s);
    reg.DeleteValue(u"m"_s, u"A"_s);
    reg.DeleteValue(u"m"_s, u"missing"_s);
    ASSERT_EQ(reg.EnumValues(u"m"_s).size(), 1);
    EXPECT_EQ(reg.EnumValues(u"m"_s)[0].first, u"b"_s);
}

TEST(RegFunctionsUnwritable, WriteFailuresAreNotReported) {
    test::TempFolder folder;
    QFile blocker(folder.Path(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::sqlite::SqliteStore store(folder.Path(u"file/settings.db"_s));
    RegFunctions reg(store);
    EXPECT_NO_THROW(reg.SaveString(u"k"_s, u"v"_s, u"1"_s));
    EXPECT_NO_THROW(reg.DeleteValue(u"k"_s, u"v"_s));
    EXPECT_EQ(reg.GetText(u"k"_s, u"v"_s), QString());
}

}  // namespace
}  // namespace parlovox::app

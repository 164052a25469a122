#include "app/LanguageTable.h"
#include "app/RegFunctions.h"
#include "app/TextHelpers.h"
#include "characters/CharacterEngine.h"
#include "characters/Emoticons.h"
#include "characters/MatchupStore.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace parlovox::characters {
namespace {

using namespace Qt::StringLiterals;

TEST(ReplaceEmoticons, UnmarkedEveryFaceBecomesOneSpace) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {u"Bob :)"_s, u"Bob  "_s},    {u"Bob :) (l)"_s, u"Bob    "_s}, {u"(S) (s)"_s, u"  (s)"_s},
        {u":-D :d :D"_s, u"     "_s}, {u"(lol)"_s, u"(lol)"_s},  // effect codes stay when unmarked
        {u"x:)y"_s, u"x y"_s},        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceEmoticons(c.in, false), c.out) << c.in.toStdString();
}

TEST(ReplaceEmoticons, MarkedSplitsIntoTextAndEmoticonParts) {
    const QString marked = ReplaceEmoticons(u"hi :)"_s, true, EmoticonMarker);
    EXPECT_EQ(marked.split(EmoticonMarker),
              (QStringList{QString(), u"hi "_s, u"Emot+:)"_s, QString(), QString()}));
    // The code as the program writes it, whatever the case typed; effect codes marked too.
    EXPECT_EQ(ReplaceEmoticons(u":-d(LOL)"_s, true, u"|"_s), u"||Emot+:-D||Emot+(lol)||"_s);
}

TEST(EmoticonActions, MapCodesToTheirActions) {
    using K = EmoticonAction::Kind;
    const auto describe = [](const QList<EmoticonAction>& actions) {
        QStringList out;
        for (const auto& a : actions) {
            const char* kind = a.What == K::Play ? "play" : a.What == K::Wav ? "wav" : "say";
            out << QString::fromLatin1(kind) + u' ' + a.Name + (a.KeepPose ? u"+"_s : QString());
        }
        return out.join(u", "_s);
    };
    const struct {
        QString code;
        QString actions;
    } cases[] = {
        {u":-d"_s, u"play pleased, wav evil-laugh+"_s},
        {u";)"_s, u"play blink, play blink, play pleased"_s},
        {u"(lol)"_s, u"wav laugh"_s},
        {u"(ohh)"_s, u"wav ohhh"_s},
        {u"(s)"_s, u"wav snore"_s},
        {u"(m)"_s, u"wav MSN"_s},
        {u"(?)"_s, u"say age sex language?"_s},
        {u"(birthday)"_s, u"wav birthday"_s},
        {u"(^)"_s, u"wav birthday"_s},
        {u"(boo)"_s, u"play explain, wav boo+"_s},
        {u"Odd"_s, u"say odd"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(EmoticonActions(c.code)), c.actions) << c.code.toStdString();
}

TEST(ProperCase, CapitalisesTheFirstLetterOfEveryWord) {
    EXPECT_EQ(ProperCase(u"LOL, i SEE"_s), u"Lol, I See"_s);
    EXPECT_EQ(ProperCase(u"one\r\ntwo\tthree"_s), u"One\r\nTwo\tThree"_s);
    EXPECT_EQ(ProperCase(u"\u00e9LAN \u00c9COLE x\u00dfY"_s), u"\u00c9lan \u00c9cole X\u00dfy"_s);
    EXPECT_EQ(ProperCase(u"hello-world (x)"_s), u"Hello-world (x)"_s);
}

TEST(ContactKeyEncoding, KeepsTheLengthAndComesBack) {
    const QString keys[] = {u"ann@x.example"_s, u"\u00ff\u00f3z"_s, u"Ünïcødé 😀"_s, QString()};
    for (const QString& key : keys) {
        const QString encoded = EncodeContactKey(key);
        EXPECT_EQ(encoded.size(), key.size());
        if (!key.isEmpty()) {
            EXPECT_NE(encoded, key);
        }
        EXPECT_EQ(DecodeContactKey(encoded), key);
    }
}

TEST(ContactKeyEncoding, NoTwoAsciiKeysShareAStoredNameWhateverTheCase) {
    // The store folds case when it compares names: every ASCII character must encode to a
    // name that no other ASCII character's encoding equals without regard to case.
    test::TempFolder folder;
    platform::sqlite::SqliteStore store{folder.Path(u"s.db"_s)};
    for (char16_t a = 0; a < 128; ++a) {
        const QString encodedA = EncodeContactKey(QString(QChar(a)));
        EXPECT_NE(encodedA.at(0), QLatin1Char(' ')) << int(a);  // stored names are trimmed
        for (char16_t b = a + 1; b < 128; ++b) {
            const QString encodedB = EncodeContactKey(QString(QChar(b)));
            EXPECT_NE(encodedA.compare(encodedB, Qt::CaseInsensitive), 0)
                << int(a) << ' ' << int(b);
            EXPECT_NE(encodedA.toCaseFolded(), encodedB.toCaseFolded()) << int(a) << ' ' << int(b);
        }
        store.Write(u"k"_s, encodedA, QString(QChar(a)));
    }
    // And through the store itself: 128 names, 128 values, each reading back its own key.
    const auto values = store.Values(u"k"_s);
    ASSERT_EQ(values.size(), 128);
    for (const auto& entry : values)
        EXPECT_EQ(DecodeContactKey(entry.Name), std::get<QString>(entry.Value));
}

class MatchupStoreTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    platform::sqlite::SqliteStore store{folder.Path(u"s.db"_s)};
    app::RegFunctions reg{store};
    app::ProcessState state;
    MatchupStore matchups{reg, state};
    const QString path = u"Software\\Parlovox\\me@x\\Matchup"_s;

    void SetUp() override { state.AccountKey = u"Software\\Parlovox\\me@x"_s; }
};

TEST_F(MatchupStoreTest, MakingAndBreakingStoresEncodedNames) {
    matchups.MakeMatchup(u"ann@x"_s, u"alpha"_s);
    matchups.MakeMatchup(u"bob@x"_s, u"gamma"_s);
    // The same contact, its key in another case: replaced, in memory and in the store.
    matchups.MakeMatchup(u"ANN@x"_s, u"beta"_s);
    ASSERT_EQ(reg.EnumValues(path).size(), 2);
    EXPECT_EQ(reg.GetText(path, EncodeContactKey(u"ANN@x"_s)), u"beta"_s);
    EXPECT_EQ(reg.GetText(path, EncodeContactKey(u"ann@x"_s)), QString());
    EXPECT_EQ(matchups.MatchupCharacter(u"ann@x"_s), u"beta"_s);
    EXPECT_EQ(matchups.MatchupContactAt(2), u"ANN@x"_s);  // moved to the end
    EXPECT_EQ(matchups.MatchupCharacterAt(1), u"gamma"_s);

    matchups.BreakMatchup(u"bob@x"_s);
    EXPECT_FALSE(matchups.HasMatchup(u"bob@x"_s));
    EXPECT_EQ(reg.EnumValues(path).size(), 1);

    // After a restart the newest choice is what comes back.
    MatchupStore reloaded(reg, state);
    reloaded.LoadMatchupsFromRegistry();
    EXPECT_EQ(reloaded.MatchupCharacter(u"ann@x"_s), u"beta"_s);
}

TEST_F(MatchupStoreTest, ContactsWhoseEncodedNamesOnceDifferedOnlyInCaseKeepTheirOwnMatchups) {
    matchups.MakeMatchup(u"x4@y"_s, u"alpha"_s);
    matchups.MakeMatchup(u"xT@y"_s, u"beta"_s);
    MatchupStore reloaded(reg, state);
    reloaded.LoadMatchupsFromRegistry();
    EXPECT_EQ(reloaded.MatchupCharacter(u"x4@y"_s), u"alpha"_s);
    EXPECT_EQ(reloaded.MatchupCharacter(u"xT@y"_s), u"beta"_s);
}

TEST_F(MatchupStoreTest, LoadingTrimsNamesAndKeepsTheFirstOfKeysDifferingInCase) {
    reg.SaveString(path, u"  "_s + EncodeContactKey(u"ann@x"_s) + u" "_s, u"alpha"_s);
    reg.SaveString(path, EncodeContactKey(u"ANN@X"_s), u"beta"_s);
    reg.SaveString(path, EncodeContactKey(u"bob@x"_s), u"gamma"_s);
    matchups.LoadMatchupsFromRegistry();
    EXPECT_EQ(matchups.Count(), 2);
    EXPECT_EQ(matchups.MatchupCharacter(u"Ann@X"_s), u"alpha"_s);
    EXPECT_EQ(matchups.MatchupContactAt(1), u"ann@x"_s);
}

TEST_F(MatchupStoreTest, EachAccountHasItsOwnTableAndNothingIsStoredWhileSignedOut) {
    matchups.MakeMatchup(u"ann@x"_s, u"alpha"_s);
    state.AccountKey = u"Software\\Parlovox\\other@x"_s;
    matchups.LoadMatchupsFromRegistry();
    EXPECT_EQ(matchups.Count(), 0);

    state.AccountKey.clear();
    matchups.LoadMatchupsFromRegistry();
    matchups.MakeMatchup(u"bob@x"_s, u"beta"_s);
    EXPECT_TRUE(store.Values(u"Matchup"_s).isEmpty());
    EXPECT_TRUE(store.Values(QString()).isEmpty());
}

TEST(LanguageTable, HoldsThirtyOneLanguagesByName) {
    app::LanguageTable table;
    table.Build();
    EXPECT_EQ(app::Languages.size(), 31u);
    EXPECT_EQ(table.Entry(u"EnglishUS"_s), u"%1033"_s);
    EXPECT_EQ(app::LanguageIdFromEntry(table.Entry(u"spanish"_s)), 3082);
    EXPECT_EQ(table.Entry(u"Klingon"_s), QString());
}

TEST(TextHelpers, StripParenthesesAndLanguageIds) {
    EXPECT_EQ(app::StripParentheses(u"Bob (away) "_s), u"Bob"_s);
    EXPECT_EQ(app::StripParentheses(u"(a) x (b)"_s), u"x"_s);
    EXPECT_EQ(app::StripParentheses(u"Ann (busy"_s), u"Ann (busy"_s);
    EXPECT_EQ(app::StripParentheses(u"a ) b (c"_s), u"a ) b (c"_s);
    EXPECT_EQ(app::LanguageIdFromEntry(u"%1033"_s), 1033);
    EXPECT_EQ(app::LanguageIdFromEntry(u"%x1"_s), 0);
    EXPECT_EQ(app::LanguageIdFromEntry(u"%99999"_s), 0);
    EXPECT_EQ(app::LanguageIdFromEntry(QString()), 0);
}

}  // namespace
}  // namespace parlovox::characters

namespace parlovox::characters {
namespace {

/// Replaces each code in list order through the whole text, the plain way.
QString ReplaceOneCodeAfterAnother(const QString& text, bool mark, const QString& marker) {
    static const QStringList a{u"(S)"_s, u"(r)"_s, u"(y)"_s, u"(n)"_s, u"(b)"_s, u"(d)"_s, u"(x)"_s,
                               u"(z)"_s, u":-["_s, u":["_s,  u"(})"_s, u"({)"_s, u"(l)"_s, u"(u)"_s,
                               u"(m)"_s, u"(@)"_s, u"(&)"_s, u"(*)"_s, u"(~)"_s, u"(8)"_s, u"(e)"_s,
                               u"(f)"_s, u"(w)"_s, u"(o)"_s, u"(k)"_s, u"(g)"_s, u"(^)"_s, u"(p)"_s,
                               u"(i)"_s, u"(c)"_s, u"(t)"_s, u"(#)"_s, u"(%)"_s, u"(?)"_s};
    static const QStringList b{u":-)"_s, u":)"_s,  u":-D"_s, u":d"_s, u";-)"_s, u";)"_s,
                               u":-O"_s, u":o"_s,  u":-P"_s, u":p"_s, u"(h)"_s, u":-@"_s,
                               u":@"_s,  u":-S"_s, u":s"_s,  u":$"_s, u":-$"_s, u":-("_s,
                               u":("_s,  u":'("_s, u":-|"_s, u":|"_s, u"(a)"_s, u"(6)"_s};
    static const QStringList c{u"(lol)"_s,     u"(birthday)"_s, u"(boo)"_s, u"(run)"_s,
                               u"(whistle)"_s, u"(haa)"_s,      u"(ohh)"_s, u"(slap)"_s,
                               u"(sniff)"_s,   u"(sigh)"_s};
    QString r = mark ? marker + text + marker : text;
    QStringList codes = a + b;
    if (mark) codes += c;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QString replacement = mark ? marker + u"Emot+"_s + codes[i] + marker : u" "_s;
        r.replace(codes[i], replacement, i == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive);
    }
    return r;
}

TEST(ReplaceEmoticons, GivesWhatReplacingOneCodeAfterAnotherGives) {
    // Texts built from pieces of codes, so that codes overlap and compete.
    const QStringList pieces{u"("_s, u")"_s, u":"_s,   u";"_s,    u"-"_s,  u"'"_s, u"S"_s, u"s"_s,
                             u"y"_s, u"L"_s, u"o"_s,   u"l"_s,    u"D"_s,  u"|"_s, u"["_s, u"x"_s,
                             u" "_s, u"é"_s, u"boo"_s, u"sigh"_s, u"(}"_s, u"{)"_s};
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = int(next() % 24);
        for (int i = 0; i < length; ++i)
            text += pieces[qsizetype(next() % pieces.size())];
        for (const bool mark : {false, true}) {
            ASSERT_EQ(ReplaceEmoticons(text, mark, EmoticonMarker),
                      ReplaceOneCodeAfterAnother(text, mark, EmoticonMarker))
                << text.toStdString() << (mark ? " marked" : " unmarked");
        }
    }
}

}  // namespace
}  // namespace parlovox::characters

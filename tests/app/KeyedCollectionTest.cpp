#include "app/KeyedCollection.h"
#include "app/NoCaseHash.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace parlovox::app {
namespace {

using namespace Qt::StringLiterals;

TEST(KeyedCollection, AKeyInAnotherLetterCaseIsTheSameKey) {
    // Letter case as Qt's case-insensitive comparison sees it, beyond ASCII: the Kelvin sign
    // folds to k, and letters outside the basic plane (Deseret) have cases too.
    const struct {
        QString added;
        QString asked;
    } cases[] = {
        {u"Ann@x"_s, u"ann@X"_s},
        {u"\u00c4rger"_s, u"\u00e4RGER"_s},
        {u"\u212a"_s, u"k"_s},
        {u"\U00010400x"_s, u"\U00010428X"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked.toStdString());
        ASSERT_EQ(c.added.compare(c.asked, Qt::CaseInsensitive), 0);
        EXPECT_EQ(NoCaseHash(c.added), NoCaseHash(c.asked));
        KeyedCollection<int> collection;
        EXPECT_TRUE(collection.Add(c.added, 1));
        EXPECT_FALSE(collection.Add(c.asked, 2));
        EXPECT_TRUE(collection.Contains(c.asked));
        ASSERT_NE(collection.Find(c.asked), nullptr);
        EXPECT_EQ(*collection.Find(c.asked), 1);
        EXPECT_EQ(collection.KeyAt(1), c.added);  // the spelling it was added with
        EXPECT_TRUE(collection.Remove(c.asked));
        EXPECT_TRUE(collection.IsEmpty());
    }
    KeyedCollection<int> collection;
    collection.Add(u"ann"_s, 1);
    EXPECT_FALSE(collection.Contains(u"anna"_s));
    EXPECT_FALSE(collection.Contains(u"\u00e4nn"_s));
}

TEST(KeyedCollection, RemovalKeepsTheOrderAndAKeyAddedAgainGoesToTheEnd) {
    KeyedCollection<int> collection;
    for (int i = 1; i <= 4; ++i)
        collection.Add(u"k%1"_s.arg(i), i);
    EXPECT_TRUE(collection.Remove(u"K2"_s));
    EXPECT_FALSE(collection.Remove(u"k2"_s));
    EXPECT_TRUE(collection.Add(u"k2"_s, 20));
    EXPECT_EQ(collection.Keys(), (std::vector<QString>{u"k1"_s, u"k3"_s, u"k4"_s, u"k2"_s}));
    EXPECT_EQ(collection.PositionOf(u"K4"_s), 3);
    EXPECT_EQ(collection.PositionOf(u"k9"_s), 0);
    ASSERT_NE(collection.At(4), nullptr);
    EXPECT_EQ(*collection.At(4), 20);
    EXPECT_EQ(collection.At(0), nullptr);
    EXPECT_EQ(collection.At(5), nullptr);
    EXPECT_EQ(collection.KeyAt(5), QString());

    // A copy has the same entries in the same order and goes its own way.
    KeyedCollection<int> copy = collection;
    copy.Remove(u"k1"_s);
    EXPECT_EQ(collection.Count(), 4);
    EXPECT_EQ(copy.Keys(), (std::vector<QString>{u"k3"_s, u"k4"_s, u"k2"_s}));
}

/// Adds, removes and looks up at random against a plain list searched from the start, with
/// few keys in mixed case so that the same key comes back often and many gaps are closed.
TEST(KeyedCollection, BehavesLikeAListSearchedFromTheStart) {
    KeyedCollection<int> collection;
    std::vector<std::pair<QString, int>> plain;
    const auto plainIndex = [&](const QString& key) {
        for (size_t i = 0; i < plain.size(); ++i) {
            if (plain[i].first.compare(key, Qt::CaseInsensitive) == 0) return int(i);
        }
        return -1;
    };
    std::mt19937 random(99);
    for (int step = 0; step < 40000; ++step) {
        QString key = u"key%1"_s.arg(random() % 97);
        if (random() % 2 == 0) key = key.toUpper();
        const int value = step;
        switch (random() % 8) {
            case 0:
            case 1:
            case 2: {
                const bool fresh = plainIndex(key) < 0;
                ASSERT_EQ(collection.Add(key, value), fresh);
                if (fresh) plain.emplace_back(key, value);
                break;
            }
            case 3:
            case 4: {
                const int at = plainIndex(key);
                ASSERT_EQ(collection.Remove(key), at >= 0);
                if (at >= 0) plain.erase(plain.begin() + at);
                break;
            }
            case 5: {
                const int at = plainIndex(key);
                ASSERT_EQ(collection.PositionOf(key), at + 1);
                const int* found = collection.Find(key);
                ASSERT_EQ(found != nullptr, at >= 0);
                if (found != nullptr) {
                    ASSERT_EQ(*found, plain[size_t(at)].second);
                }
                break;
            }
            case 6: {
                const int position = int(random() % (plain.size() + 2));
                const int* item = collection.At(position);
                const bool inside = position >= 1 && position <= int(plain.size());
                ASSERT_EQ(item != nullptr, inside);
                if (inside) {
                    ASSERT_EQ(*item, plain[size_t(position - 1)].second);
                    ASSERT_EQ(collection.KeyAt(position), plain[size_t(position - 1)].first);
                }
                break;
            }
            default:
                if (step % 5000 == 7) {
                    collection.Clear();
                    plain.clear();
                }
                ASSERT_EQ(collection.Count(), int(plain.size()));
        }
    }
    std::vector<QString> keys;
    for (const auto& entry : plain)
        keys.push_back(entry.first);
    EXPECT_EQ(collection.Keys(), keys);
}

}  // namespace
}  // namespace parlovox::app

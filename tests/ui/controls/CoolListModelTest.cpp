#include "ui/controls/CoolListModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace parlovox::controls {
namespace {

using namespace Qt::StringLiterals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string Str(const QString& text) {
    return text.toStdString();
}
std::string Num(double value) {
    return Str(QString::number(value));
}

/// Writes down every repaint request and event in the order the list delivers them. A test may
/// act inside a repaint or a drop, as the widget and the hosting window do.
class Recorder : public CoolListListener {
public:
    std::vector<std::string> log;
    std::function<void()> duringRepaintAll;
    std::function<void(const std::shared_ptr<CItem>&, qint32&)> duringAlert;
    std::shared_ptr<CItem> lastData;

    void RepaintAll() override {
        log.push_back("RepaintAll");
        if (duringRepaintAll) duringRepaintAll();
    }
    void RepaintRow(qint32 Index) override { log.push_back("RepaintRow " + std::to_string(Index)); }
    void DragDropAlert(const std::shared_ptr<CItem>& Data, qint32& Effect, qint16 Button,
                       qint16 Shift, float X, float Y) override {
        lastData = Data;
        log.push_back("DragDropAlert " + Str(Data->Text) + " " + std::to_string(Effect) + " " +
                      std::to_string(Button) + " " + std::to_string(Shift) + " " + Num(X) + " " +
                      Num(Y));
        if (duringAlert) duringAlert(Data, Effect);
    }
    void DragDropCompleted(const std::shared_ptr<CItem>& Data, qint32 Effect) override {
        lastData = Data;
        log.push_back("DragDropCompleted " + Str(Data->Text) + " " + std::to_string(Effect));
    }
    void DblClick() override { log.push_back("DblClick"); }
    void Click() override { log.push_back("Click"); }
    void OnSelect() override { log.push_back("OnSelect"); }
};

class CoolListModelTest : public ::testing::Test {
protected:
    Recorder events;
    CoolListModel list{{}, &events};

    /// Appends entries k1..kn with captions c1.. and texts t1..; the first repaint selects k1.
    void AddEntries(int count) {
        for (int i = list.GetItemCount() + 1; i <= count; ++i) {
            list.AddItem(u"c%1"_s.arg(i), u"t%1"_s.arg(i), u"k%1"_s.arg(i));
        }
    }
    /// Ten entries in a view of four whole rows of 15 pixels: Max is 6.
    void TenEntriesInFourRows() {
        list.SetViewSize(100, 60);
        AddEntries(10);
    }
    /// The events so far; the log starts again empty.
    std::vector<std::string> Take() { return std::exchange(events.log, {}); }
};

TEST_F(CoolListModelTest, ANewListStartsEmptyWithItsDefaultSettings) {
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.Selected(), 0);
    EXPECT_TRUE(list.EnabledIt());
    EXPECT_EQ(list.Appearance(), 1);
    EXPECT_FALSE(list.BackColor().has_value());
    EXPECT_EQ(list.DragDropZone(), 0);
    EXPECT_EQ(list.NoItemCaption(), u"No Items in List"_s);
    EXPECT_EQ(list.ItemHeight(), 15);
    EXPECT_EQ(list.IconPosX(), 0);
    EXPECT_EQ(list.IconPosY(), 0);
    EXPECT_EQ(list.CaptionPosX(), 0);
    EXPECT_EQ(list.CaptionPosY(), 0);
    EXPECT_EQ(list.TextPosX(), 1);
    EXPECT_EQ(list.TextPosY(), 1);
    EXPECT_EQ(list.FontSize(), 8.25);
    EXPECT_EQ(list.GetSelectedKey(), QString());
    EXPECT_EQ(list.Item(1), nullptr);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(CoolListModelTest, SettingsGivenAtBuildTimeAreTakenAsStored) {
    CoolListSettings settings;
    settings.EnabledIt = false;
    settings.Appearance = 0;
    settings.BackColor = 0xFFFCFEE4;
    settings.DragDropZone = 1;
    settings.NoItemCaption = u"No contacts to matchup"_s;
    settings.ItemHeight = 35;
    settings.IconPosX = 4;
    settings.IconPosY = 5;
    settings.CaptionPosX = 40;
    settings.CaptionPosY = 6;
    settings.TextPosX = 41;
    settings.TextPosY = 20;
    settings.Selected = 2;
    const CoolListModel stored(settings);

    EXPECT_FALSE(stored.EnabledIt());
    EXPECT_EQ(stored.Appearance(), 0);
    EXPECT_EQ(stored.BackColor(), 0xFFFCFEE4);
    EXPECT_EQ(stored.DragDropZone(), 1);
    EXPECT_EQ(stored.NoItemCaption(), u"No contacts to matchup"_s);
    EXPECT_EQ(stored.ItemHeight(), 35);
    EXPECT_EQ(stored.IconPosX(), 4);
    EXPECT_EQ(stored.IconPosY(), 5);
    EXPECT_EQ(stored.CaptionPosX(), 40);
    EXPECT_EQ(stored.CaptionPosY(), 6);
    EXPECT_EQ(stored.TextPosX(), 41);
    EXPECT_EQ(stored.TextPosY(), 20);
    // An empty list keeps a stored selection: it applies once entries arrive.
    EXPECT_EQ(stored.Selected(), 2);
}

TEST_F(CoolListModelTest, OnlySetPosAndEnabledItRepaint) {
    list.SetPos(1, 2, 3, 4, 5, 6);
    EXPECT_THAT(Take(), ElementsAre("RepaintAll"));
    EXPECT_EQ(list.CaptionPosX(), 1);
    EXPECT_EQ(list.CaptionPosY(), 2);
    EXPECT_EQ(list.TextPosX(), 3);
    EXPECT_EQ(list.TextPosY(), 4);
    EXPECT_EQ(list.IconPosX(), 5);
    EXPECT_EQ(list.IconPosY(), 6);

    list.SetEnabledIt(true);
    EXPECT_THAT(Take(), ElementsAre("RepaintAll"));

    list.ChangeFontSize(9);
    list.SetItemHeight(35);
    list.SetTextPosY(20);
    list.SetBackColor(0xFF000000);
    list.SetAppearance(0);
    list.SetNoItemCaption(u"x"_s);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(list.FontSize(), 9);
    EXPECT_EQ(list.ItemHeight(), 35);
}

TEST_F(CoolListModelTest, ARowHeightBelowOneIsTakenAsOne) {
    list.SetItemHeight(0);
    EXPECT_EQ(list.ItemHeight(), 1);
    CoolListSettings settings;
    settings.ItemHeight = -5;
    EXPECT_EQ(CoolListModel(settings).ItemHeight(), 1);
}

TEST_F(CoolListModelTest, EntriesKeepInsertionOrderAndAreFoundByPositionOrKeyInAnyCase) {
    EXPECT_TRUE(list.AddItem(u"Conversation with:"_s, u"Ann"_s, u"%100"_s, false, u"conv"_s));
    EXPECT_TRUE(list.AddItem(QString(), u"Bob"_s, u"Bob@x"_s));
    ASSERT_EQ(list.GetItemCount(), 2);

    const auto first = list.Item(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Caption, u"Conversation with:"_s);
    EXPECT_EQ(first->Text, u"Ann"_s);
    EXPECT_EQ(first->Key, u"%100"_s);
    EXPECT_EQ(first->Icon, u"conv"_s);
    EXPECT_EQ(list.Item(2)->Icon, QString());

    EXPECT_EQ(list.Item(u"bob@X"_s), list.Item(2));
    EXPECT_EQ(list.Item(u"%100"_s), first);
    EXPECT_EQ(list.Item(u"carl@x"_s), nullptr);
    EXPECT_EQ(list.Item(0), nullptr);
    EXPECT_EQ(list.Item(3), nullptr);
    EXPECT_EQ(list.KeyAtPosition(2), u"Bob@x"_s);
    EXPECT_EQ(list.KeyAtPosition(3), QString());
}

TEST_F(CoolListModelTest, AddingAKeyPresentInAnotherLetterCaseChangesNothing) {
    list.AddItem(u"c"_s, u"Ann"_s, u"ann@x"_s);
    Take();
    EXPECT_FALSE(list.AddItem(u"other"_s, u"Other"_s, u"ANN@x"_s, true));
    EXPECT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.Item(1)->Text, u"Ann"_s);
    EXPECT_EQ(list.Item(1)->Key, u"ann@x"_s);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(CoolListModelTest, EntriesAreSharedWithTheCaller) {
    AddEntries(2);
    const auto held = list.Item(u"k2"_s);
    list.EditItemText(u"k2"_s, u"changed by the list"_s);
    EXPECT_EQ(held->Text, u"changed by the list"_s);
    held->Caption = u"changed by the caller"_s;
    EXPECT_EQ(list.Item(2)->Caption, u"changed by the caller"_s);
}

TEST_F(CoolListModelTest, PositionOfKeyComparesExactlyWhileOtherLookupsIgnoreCase) {
    list.AddItem(QString(), QString(), u"%1033"_s);
    list.AddItem(QString(), QString(), u"Ann@x"_s);
    const struct {
        const char16_t* key;
        bool exists;
        qint32 position;
    } cases[] = {
        {u"Ann@x", true, 2}, {u"ann@x", true, 0},  {u"ANN@X", true, 0},
        {u"%1033", true, 1}, {u"%1036", false, 0}, {u"", false, 0},
    };
    for (const auto& c : cases) {
        const QString key = QString::fromUtf16(c.key);
        SCOPED_TRACE(Str(key));
        EXPECT_EQ(list.KeyExists(key), c.exists);
        EXPECT_EQ(list.PositionOfKey(key), c.position);
    }
}

TEST_F(CoolListModelTest, RemovalsKeepTheOrderAndAnEntryAddedAgainGoesToTheEnd) {
    // Enough removals, in another letter case, that the list closes the gaps they leave.
    AddEntries(60);
    std::vector<QString> expected;
    for (int i = 1; i <= 60; ++i) {
        if (i % 3 != 0) {
            expected.push_back(u"k%1"_s.arg(i));
        } else {
            EXPECT_TRUE(list.RemoveItem(u"K%1"_s.arg(i)));
        }
    }
    EXPECT_TRUE(list.AddItem(QString(), QString(), u"K3"_s));
    expected.push_back(u"K3"_s);
    EXPECT_FALSE(list.AddItem(QString(), QString(), u"k3"_s));

    ASSERT_EQ(list.GetItemCount(), qint16(expected.size()));
    for (size_t n = 0; n < expected.size(); ++n) {
        const auto position = qint32(n + 1);
        EXPECT_EQ(list.KeyAtPosition(position), expected[n]);
        EXPECT_EQ(list.PositionOfKey(expected[n]), position);
        EXPECT_EQ(list.Item(expected[n].toLower()), list.Item(position));
    }
    EXPECT_EQ(list.PositionOfKey(u"k3"_s), 0);
    EXPECT_FALSE(list.KeyExists(u"k6"_s));
}

TEST_F(CoolListModelTest, TheFirstRedrawWithEntriesSelectsEntryOne) {
    EXPECT_TRUE(list.AddItem(u"c1"_s, u"t1"_s, u"k1"_s));
    EXPECT_THAT(Take(), ElementsAre("RepaintRow 1", "OnSelect", "RepaintAll"));
    EXPECT_EQ(list.Selected(), 1);

    list.AddItem(u"c2"_s, u"t2"_s, u"k2"_s);
    EXPECT_THAT(Take(), ElementsAre("RepaintAll"));
    EXPECT_EQ(list.Selected(), 1);
}

TEST_F(CoolListModelTest, RedrawOfAnEmptyListSelectsNothing) {
    list.Redraw();
    EXPECT_THAT(Take(), ElementsAre("RepaintAll"));
    EXPECT_EQ(list.Selected(), 0);
}

TEST_F(CoolListModelTest, AddingSelectedScrollsTheNewEntryIntoTheBottomRowWithoutOnSelect) {
    TenEntriesInFourRows();
    Take();
    EXPECT_TRUE(list.AddItem(u"c11"_s, u"t11"_s, u"k11"_s, true));
    EXPECT_EQ(list.Selected(), 11);
    EXPECT_EQ(list.GetSelectedKey(), u"k11"_s);
    EXPECT_EQ(list.ScrollMax(), 7);
    EXPECT_EQ(list.ScrollValue(), 7);
    // The scroll repaints, then the addition does.
    EXPECT_THAT(Take(), ElementsAre("RepaintAll", "RepaintAll"));
}

TEST_F(CoolListModelTest, WritingSelectedRepaintsTheOldAndNewRowsThenRaisesOnSelect) {
    AddEntries(3);
    Take();
    list.SetSelected(3);
    EXPECT_THAT(Take(), ElementsAre("RepaintRow 1", "RepaintRow 3", "OnSelect"));
    EXPECT_EQ(list.GetSelectedKey(), u"k3"_s);

    list.SetSelected(0);
    EXPECT_THAT(Take(), ElementsAre("RepaintRow 3", "OnSelect"));
    EXPECT_EQ(list.GetSelectedKey(), QString());
}

TEST_F(CoolListModelTest, WritingTheCurrentOrAPositionPastTheEndChangesNothing) {
    AddEntries(3);
    list.SetSelected(2);
    Take();
    for (const qint16 n : {qint16(2), qint16(4), qint16(32767)}) {
        SCOPED_TRACE(n);
        list.SetSelected(n);
        EXPECT_EQ(list.Selected(), 2);
        EXPECT_THAT(Take(), IsEmpty());
    }
}

TEST_F(CoolListModelTest, SelectKeyMatchesExactlyAndRaisesNothing) {
    AddEntries(3);
    Take();
    list.SelectKey(u"k3"_s, false);
    EXPECT_EQ(list.Selected(), 3);
    list.SelectKey(u"K2"_s, false);
    EXPECT_EQ(list.Selected(), 0);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(CoolListModelTest, RemovingAnEntryKeepsTheSelectionOnTheSameEntry) {
    const struct {
        const char* name;
        qint16 selected;
        const char16_t* removed;
        qint16 expected;
        const char16_t* expectedKey;
    } cases[] = {
        {"selected last entry moves up", 3, u"k3", 2, u"k2"},
        {"entry below the selection", 2, u"k3", 2, u"k2"},
        {"entry above the selection", 2, u"k1", 1, u"k2"},
        {"selected middle entry gives its place to the next", 2, u"k2", 2, u"k3"},
        {"selected first entry gives its place to the next", 1, u"k1", 1, u"k2"},
        {"key in another letter case, above the selection", 3, u"K1", 2, u"k3"},
        {"key in another letter case, below the selection", 2, u"K3", 2, u"k2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        CoolListModel three({}, &recorder);
        for (int i = 1; i <= 3; ++i)
            three.AddItem(QString(), QString(), u"k%1"_s.arg(i));
        three.SetSelected(c.selected);

        EXPECT_TRUE(three.RemoveItem(QString::fromUtf16(c.removed)));
        EXPECT_EQ(three.GetItemCount(), 2);
        EXPECT_EQ(three.Selected(), c.expected);
        EXPECT_EQ(three.GetSelectedKey(), QString::fromUtf16(c.expectedKey));
    }
}

TEST_F(CoolListModelTest, RemovingTheSelectedLastEntryRepaintsItsRowsThenTheList) {
    AddEntries(3);
    list.SetSelected(3);
    Take();
    list.RemoveItem(u"k3"_s);
    EXPECT_THAT(Take(), ElementsAre("RepaintRow 3", "RepaintRow 2", "OnSelect", "RepaintAll"));
}

TEST_F(CoolListModelTest, RemovingTheOnlyEntryClearsTheSelection) {
    AddEntries(1);
    Take();
    EXPECT_TRUE(list.RemoveItem(u"k1"_s));
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.Selected(), 0);
    EXPECT_THAT(Take(), ElementsAre("RepaintRow 1", "OnSelect", "RepaintAll"));
}

TEST_F(CoolListModelTest, RemovingOrEditingAnAbsentKeyChangesNothing) {
    AddEntries(2);
    Take();
    EXPECT_FALSE(list.RemoveItem(u"k3"_s));
    EXPECT_FALSE(list.EditItemCaption(u"k3"_s, u"x"_s));
    EXPECT_FALSE(list.EditItemText(u"k3"_s, u"x"_s));
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.Selected(), 1);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(CoolListModelTest, EditingAnEntryRepaintsOnlyItsRow) {
    AddEntries(3);
    Take();
    EXPECT_TRUE(list.EditItemCaption(u"K2"_s, u"Conversation with:"_s));
    EXPECT_TRUE(list.EditItemText(u"k3"_s, u"Ann, Bob"_s));
    EXPECT_EQ(list.Item(2)->Caption, u"Conversation with:"_s);
    EXPECT_EQ(list.Item(2)->Text, u"t2"_s);
    EXPECT_EQ(list.Item(3)->Text, u"Ann, Bob"_s);
    EXPECT_THAT(Take(), ElementsAre("RepaintRow 2", "RepaintRow 3"));
}

TEST_F(CoolListModelTest, ClearListKeepsTheSelectionForTheEntriesThatFollow) {
    AddEntries(3);
    list.SetSelected(2);
    Take();
    list.ClearList();
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.Selected(), 2);
    EXPECT_EQ(list.GetSelectedKey(), QString());
    EXPECT_THAT(Take(), ElementsAre("RepaintAll"));

    AddEntries(3);
    EXPECT_EQ(list.Selected(), 2);
    EXPECT_EQ(list.GetSelectedKey(), u"k2"_s);
    EXPECT_THAT(Take(), ElementsAre("RepaintAll", "RepaintAll", "RepaintAll"));
}

TEST_F(CoolListModelTest, TheScrollRangeCountsOnlyWholeRows) {
    const struct {
        const char* name;
        int count;
        qint32 height;
        qint16 itemHeight;
        qint16 max;
        bool shown;
    } cases[] = {
        {"fewer entries than rows", 3, 60, 15, 0, false},
        {"as many entries as rows", 4, 60, 15, 0, false},
        {"one entry more", 5, 60, 15, 1, true},
        {"ten entries in four rows", 10, 60, 15, 6, true},
        {"a partly shown row does not count", 10, 74, 15, 6, true},
        {"a view lower than one row", 2, 10, 15, 2, true},
        {"tall rows", 3, 70, 35, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoolListModel sized;
        sized.SetItemHeight(c.itemHeight);
        sized.SetViewSize(100, c.height);
        for (int i = 1; i <= c.count; ++i)
            sized.AddItem(QString(), QString(), u"k%1"_s.arg(i));
        EXPECT_EQ(sized.ScrollMax(), c.max);
        EXPECT_EQ(sized.ScrollVisible(), c.shown);
    }
}

TEST_F(CoolListModelTest, ShrinkingTheRangeBringsTheScrollPositionBackToMax) {
    TenEntriesInFourRows();
    list.Scroll_Change(6);
    list.RemoveItem(u"k10"_s);
    EXPECT_EQ(list.ScrollMax(), 5);
    EXPECT_EQ(list.ScrollValue(), 5);

    Take();
    list.Resize(100, 150);
    EXPECT_EQ(list.ViewHeight(), 150);
    EXPECT_EQ(list.ScrollMax(), 0);
    EXPECT_FALSE(list.ScrollVisible());
    EXPECT_EQ(list.ScrollValue(), 0);
    EXPECT_THAT(Take(), ElementsAre("RepaintAll"));
}

TEST_F(CoolListModelTest, UserScrollRepaintsWhenThePositionChanges) {
    TenEntriesInFourRows();
    Take();
    list.Scroll_Change(3);
    EXPECT_EQ(list.ScrollValue(), 3);
    EXPECT_THAT(Take(), ElementsAre("RepaintAll"));
    list.Scroll_Change(3);
    EXPECT_THAT(Take(), IsEmpty());
    list.Scroll_Change(99);
    EXPECT_EQ(list.ScrollValue(), 6);
}

TEST_F(CoolListModelTest, RowsArePlacedByTheScrollPosition) {
    TenEntriesInFourRows();
    list.Scroll_Change(2);
    EXPECT_EQ(list.RowTop(3), 0);
    EXPECT_EQ(list.RowTop(4), 15);
    EXPECT_EQ(list.RowTop(1), -30);
    EXPECT_EQ(list.VisibleRows(), 4);
}

TEST_F(CoolListModelTest, AFullRepaintDrawsFromTheTopRowToTwoPastTheView) {
    const struct {
        const char* name;
        int count;
        qint32 height;
        qint32 scroll;
        qint32 first;
        qint32 last;
    } cases[] = {
        {"whole rows only", 10, 60, 0, 1, 6}, {"a partly shown row", 10, 61, 0, 1, 7},
        {"scrolled", 10, 60, 3, 4, 9},        {"stops at the last entry", 3, 60, 0, 1, 3},
        {"empty list", 0, 60, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoolListModel sized;
        sized.SetViewSize(100, c.height);
        for (int i = 1; i <= c.count; ++i)
            sized.AddItem(QString(), QString(), u"k%1"_s.arg(i));
        sized.Scroll_Change(c.scroll);
        EXPECT_EQ(sized.DrawnRows().First, c.first);
        EXPECT_EQ(sized.DrawnRows().Last, c.last);
    }
}

TEST_F(CoolListModelTest, SelectKeyWithMakeVisibleShowsTheEntryInTheBottomWholeRow) {
    TenEntriesInFourRows();
    ASSERT_EQ(list.ScrollMax(), 6);
    Take();
    list.SelectKey(u"k9"_s, true);
    EXPECT_EQ(list.Selected(), 9);
    EXPECT_EQ(list.ScrollValue(), 5);
    EXPECT_FALSE(list.IsItemVisible(5));
    EXPECT_TRUE(list.IsItemVisible(6));
    EXPECT_TRUE(list.IsItemVisible(9));
    EXPECT_FALSE(list.IsItemVisible(10));
    EXPECT_THAT(Take(), ElementsAre("RepaintAll"));

    list.SelectKey(u"k7"_s, true);
    EXPECT_EQ(list.ScrollValue(), 5);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(CoolListModelTest, MakingAnEntryAboveTheViewVisibleStopsAtTheTop) {
    TenEntriesInFourRows();
    list.Scroll_Change(5);
    list.SelectKey(u"k2"_s, true);
    EXPECT_EQ(list.ScrollValue(), 0);
    EXPECT_TRUE(list.IsItemVisible(2));

    // An absent key clears the selection and scrolls to the top; the repaint of that scroll
    // then selects entry 1, as every repaint of a list without a selection does.
    list.Scroll_Change(5);
    Take();
    list.SelectKey(u"absent"_s, true);
    EXPECT_EQ(list.ScrollValue(), 0);
    EXPECT_EQ(list.Selected(), 1);
    EXPECT_THAT(Take(), ElementsAre("RepaintRow 1", "OnSelect", "RepaintAll"));
}

TEST_F(CoolListModelTest, APressSelectsTheRowWhoseBottomEdgeIsAtOrBelowThePointer) {
    const struct {
        const char* name;
        float y;
        qint32 scroll;
        qint16 selected;
    } cases[] = {
        {"inside the first row", 1, 0, 1},
        {"bottom pixel line of the first row", 14.5f, 0, 1},
        {"top pixel line of the second row gives the row above", 15, 0, 1},
        {"just below the top line of the second row", 15.5f, 0, 2},
        {"partly shown row below the whole rows", 65, 0, 5},
        {"scrolled", 1, 3, 4},
        {"top edge unscrolled selects nothing", 0, 0, 0},
        {"top edge scrolled gives the entry above the view", 0, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoolListModel ten;
        ten.SetViewSize(100, 60);
        for (int i = 1; i <= 10; ++i)
            ten.AddItem(QString(), QString(), u"k%1"_s.arg(i));
        ten.Scroll_Change(c.scroll);
        ten.SetSelected(8);

        ten.P_MouseDown(7, c.y);
        EXPECT_EQ(ten.Selected(), c.selected);
        EXPECT_TRUE(ten.MouseIsDown());
        EXPECT_EQ(ten.PressX(), 7);
        EXPECT_EQ(ten.PressY(), c.y);
    }
}

TEST_F(CoolListModelTest, APressBelowTheLastEntryKeepsTheSelection) {
    list.SetViewSize(100, 60);
    AddEntries(3);
    list.SetSelected(2);
    Take();
    list.P_MouseDown(10, 50);
    list.P_MouseUp();
    list.P_Click();
    EXPECT_EQ(list.Selected(), 2);
    EXPECT_THAT(Take(), ElementsAre("Click"));
}

TEST_F(CoolListModelTest, ReleasingForgetsThePress) {
    AddEntries(1);
    list.P_MouseDown(3, 4);
    list.P_MouseUp();
    EXPECT_FALSE(list.MouseIsDown());
    EXPECT_EQ(list.PressX(), 0);
    EXPECT_EQ(list.PressY(), 0);
}

TEST_F(CoolListModelTest, AClickOnThePartlyShownRowScrollsItUpThenRaisesClick) {
    TenEntriesInFourRows();
    list.P_MouseDown(10, 65);
    list.P_MouseUp();
    Take();
    list.P_Click();
    EXPECT_EQ(list.Selected(), 5);
    EXPECT_EQ(list.ScrollValue(), 1);
    EXPECT_THAT(Take(), ElementsAre("RepaintAll", "Click"));
}

TEST_F(CoolListModelTest, AClickScrollsNotWhenTheSelectionShowsOrTheViewIsAtTheBottom) {
    TenEntriesInFourRows();
    list.SetSelected(3);
    Take();
    list.P_Click();
    EXPECT_EQ(list.ScrollValue(), 0);
    EXPECT_THAT(Take(), ElementsAre("Click"));

    list.Scroll_Change(6);
    Take();
    list.P_Click();
    EXPECT_EQ(list.ScrollValue(), 6);
    EXPECT_THAT(Take(), ElementsAre("Click"));
}

TEST_F(CoolListModelTest, ADoubleClickRaisesDblClick) {
    list.P_DblClick();
    EXPECT_THAT(Take(), ElementsAre("DblClick"));
}

TEST_F(CoolListModelTest, ArrowKeysScrollTheViewByOneRowAndNeverMoveTheSelection) {
    const struct {
        const char* name;
        qint32 scroll;
        qint32 key;
        qint16 expected;
        bool repainted;
    } cases[] = {
        {"down", 0, 40, 1, true},           {"up", 3, 38, 2, true},
        {"up at the top", 0, 38, 0, false}, {"down at the bottom", 6, 40, 6, false},
        {"another key", 3, 37, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        CoolListModel ten({}, &recorder);
        ten.SetViewSize(100, 60);
        for (int i = 1; i <= 10; ++i)
            ten.AddItem(QString(), QString(), u"k%1"_s.arg(i));
        ten.Scroll_Change(c.scroll);
        ten.SetSelected(2);
        recorder.log.clear();

        ten.P_KeyDown(c.key);
        EXPECT_EQ(ten.ScrollValue(), c.expected);
        EXPECT_EQ(ten.Selected(), 2);
        EXPECT_EQ(recorder.log.size(), c.repainted ? 1U : 0U);
        EXPECT_FALSE(ten.KeyScrollBusy());
    }
}

TEST_F(CoolListModelTest, AnArrowKeyWhileAnotherOneRepaintsIsDropped) {
    TenEntriesInFourRows();
    bool busyDuringRepaint = false;
    events.duringRepaintAll = [&] {
        busyDuringRepaint = list.KeyScrollBusy();
        list.P_KeyDown(40);
    };
    list.P_KeyDown(40);
    EXPECT_TRUE(busyDuringRepaint);
    EXPECT_EQ(list.ScrollValue(), 1);
    EXPECT_FALSE(list.KeyScrollBusy());

    events.duringRepaintAll = nullptr;
    list.P_KeyDown(40);
    EXPECT_EQ(list.ScrollValue(), 2);
}

TEST_F(CoolListModelTest, ADragStartsOnlyWithTheLeftButtonAloneFivePixelsFromThePress) {
    const struct {
        const char* name;
        qint16 zone;
        bool pressed;
        qint16 button;
        float dx;
        float dy;
        bool starts;
    } cases[] = {
        {"five pixels across", 1, true, 1, 5, 0, true},
        {"five pixels up", 1, true, 1, 0, -5, true},
        {"five pixels left", 1, true, 1, -5, 0, true},
        {"four pixels both ways", 1, true, 1, 4.9f, -4.9f, false},
        {"right button", 1, true, 2, 9, 9, false},
        {"left and right buttons", 1, true, 3, 9, 9, false},
        {"no button state", 1, true, 0, 9, 9, false},
        {"no press on the list", 1, false, 1, 9, 9, false},
        {"list without drag zone", 0, true, 1, 9, 9, false},
        {"any non-zero drag zone", -1, true, 1, 9, 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CoolListModel source;
        source.SetViewSize(100, 60);
        source.SetDragDropZone(c.zone);
        source.AddItem(QString(), u"ann@x"_s, u"ann@x"_s);
        if (c.pressed) source.P_MouseDown(20, 10);
        const float fromX = c.pressed ? 20 : 0;
        const float fromY = c.pressed ? 10 : 0;

        const auto drag = source.P_MouseMove(c.button, fromX + c.dx, fromY + c.dy);
        EXPECT_EQ(drag.has_value(), c.starts);
        if (drag) {
            EXPECT_EQ(drag->Text, u"ann@x"_s);
        }
    }
}

TEST_F(CoolListModelTest, ADragWithNothingSelectedCarriesNoText) {
    list.SetViewSize(100, 60);
    list.SetDragDropZone(1);
    AddEntries(2);
    list.P_MouseDown(10, 0);
    ASSERT_EQ(list.Selected(), 0);
    const auto drag = list.P_MouseMove(1, 10, 30);
    ASSERT_TRUE(drag.has_value());
    EXPECT_FALSE(drag->Text.has_value());
}

TEST_F(CoolListModelTest, ADropRaisesDragDropAlertAndTheListAddsNothing) {
    ASSERT_EQ(list.DragDropZone(), 0);
    events.duringAlert = [](const std::shared_ptr<CItem>&, qint32& effect) { effect = 0; };
    EXPECT_EQ(list.P_DragDrop(u"ann@x"_s, 2, 1, 4, 10.5f, 20), 0);
    EXPECT_THAT(Take(), ElementsAre("DragDropAlert ann@x 2 1 4 10.5 20"));
    ASSERT_NE(events.lastData, nullptr);
    EXPECT_EQ(events.lastData->Caption, QString());
    EXPECT_EQ(events.lastData->Key, QString());
    EXPECT_EQ(events.lastData->Icon, QString());
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(CoolListModelTest, TheHostAddsTheDroppedContactToTheSameListFromTheAlert) {
    events.duringAlert = [this](const std::shared_ptr<CItem>& data, qint32&) {
        list.AddItem(QString(), data->Text, data->Text, list.GetItemCount() == 0);
    };
    EXPECT_EQ(list.P_DragDrop(u"ann@x"_s, 2, 1, 0, 1, 1), 2);
    EXPECT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetSelectedKey(), u"ann@x"_s);
}

TEST_F(CoolListModelTest, AFinishedDragReportsTheSelectedEntryAndTheEffect) {
    AddEntries(3);
    list.SetSelected(2);
    Take();
    list.P_CompleteDrag(2);
    EXPECT_THAT(Take(), ElementsAre("DragDropCompleted t2 2"));
    EXPECT_EQ(events.lastData, list.Item(2));

    list.SetSelected(0);
    Take();
    list.P_CompleteDrag(2);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(CoolListModelTest, ADisabledListTakesNoInput) {
    TenEntriesInFourRows();
    list.SetDragDropZone(1);
    list.SetSelected(2);
    Take();
    list.SetEnabledIt(false);
    EXPECT_THAT(Take(), ElementsAre("RepaintAll"));

    list.P_MouseDown(5, 50);
    list.P_Click();
    list.P_DblClick();
    list.P_KeyDown(40);
    list.Scroll_Change(3);
    EXPECT_FALSE(list.P_MouseMove(1, 50, 50).has_value());
    EXPECT_EQ(list.P_DragDrop(u"ann@x"_s, 2, 1, 0, 1, 1), 0);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(list.Selected(), 2);
    EXPECT_EQ(list.ScrollValue(), 0);
    EXPECT_FALSE(list.MouseIsDown());

    list.SetEnabledIt(true);
    list.P_KeyDown(40);
    EXPECT_EQ(list.ScrollValue(), 1);
}

TEST(CoolListRoundUp, WholeValuesStayAndOthersGoToTheNextIntegerAbove) {
    EXPECT_EQ(CoolListModel::RoundUp(2.0), 2);
    EXPECT_EQ(CoolListModel::RoundUp(2.01), 3);
    EXPECT_EQ(CoolListModel::RoundUp(0.0), 0);
    EXPECT_EQ(CoolListModel::RoundUp(-0.5), 0);
    EXPECT_EQ(CoolListModel::RoundUp(-1.5), -1);
}

/// Six pixels a character and 13 a line.
const TextMetrics kSixPixelFont{
    [](const QString& text) { return 6.0 * static_cast<double>(text.size()); },
    [] { return 13.0; },
};

std::vector<std::string> LineTexts(const std::vector<CaptionLine>& lines) {
    std::vector<std::string> texts;
    for (const CaptionLine& line : lines)
        texts.push_back(Str(line.Text));
    return texts;
}

TEST(CoolListNoItemCaption, ALineIsCentredBothWaysInTheDrawableArea) {
    const auto lines = DrawNoItemCaption(u"No Items in List"_s, 200, 196, 100, kSixPixelFont);
    EXPECT_THAT(lines, ElementsAre(CaptionLine{u"No Items in List"_s, 50, 43.5}));
}

TEST(CoolListNoItemCaption, LinesAreStackedAroundTheMiddleAndEachCentred) {
    // "names" ends in a break, "[ENTER]" alone gives the blank line between.
    const auto lines =
        DrawNoItemCaption(u"Drop names[ENTER] [ENTER] here"_s, 300, 200, 100, kSixPixelFont);
    EXPECT_THAT(lines,
                ElementsAre(CaptionLine{u"Drop names"_s, 70, 30.5}, CaptionLine{u" "_s, 97, 43.5},
                            CaptionLine{u"here"_s, 88, 56.5}));
}

TEST(CoolListNoItemCaption, WordsWrapAtTheOuterWidthLessTen) {
    const struct {
        const char* name;
        const char16_t* caption;
        double outerWidth;
        std::vector<std::string> lines;
    } cases[] = {
        // "aaaa " and "bbbb " are 30 pixels wide, "cc" 12; a line starts 10 pixels in.
        {"all on one line", u"aaaa bbbb cc", 92, {"aaaa bbbb cc"}},
        {"a word may end exactly at the limit", u"aaaa bbbb cc", 80, {"aaaa bbbb ", "cc"}},
        {"a word one pixel past the limit wraps", u"aaaa bbbb cc", 79, {"aaaa ", "bbbb cc"}},
        {"a word too wide for any line still opens with a break",
         u"aaaa bbbb cc",
         30,
         {"", "aaaa ", "bbbb ", "cc"}},
        {"a last word of one letter is printed", u"Drop here x", 300, {"Drop here x"}},
        {"a last word of one letter wraps too", u"aaaa bbbb x", 80, {"aaaa bbbb ", "x"}},
        {"a break on its own resets the running width",
         u"aaaa bbbb [ENTER] cccc dddd",
         80,
         {"aaaa bbbb ", "cccc dddd"}},
        // The break inside "bbbbbbbb\r\nab " does not reset the running width: 10 + 48 (the
        // widest line) + 24 passes the limit of 70, although "ab cdef" alone would fit.
        {"a break inside a word keeps the running width",
         u"bbbbbbbb[ENTER]ab cdef",
         80,
         {"bbbbbbbb", "ab ", "cdef"}},
        {"a blank line with a leading space after it",
         u"No matchups for this character.[ENTER] [ENTER]  Drag and drop MSN contact names here",
         600,
         {"No matchups for this character.", " ", " Drag and drop MSN contact names here"}},
        {"the marker is found in any letter case", u"one [enter] two", 300, {"one ", "two"}},
        {"an empty message is one empty line", u"", 300, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines =
            DrawNoItemCaption(QString::fromUtf16(c.caption), c.outerWidth, 500, 500, kSixPixelFont);
        EXPECT_EQ(LineTexts(lines), c.lines);
    }
}

TEST(CoolListNoItemCaption, TheConversationListMessageWrapsInItsWidth) {
    // The word "loaded" carries the first break and its space the blank line; after the second
    // break the running width starts again.
    const auto lines = DrawNoItemCaption(
        u"You have no MSN chat windows loaded[ENTER] [ENTER] To get started, load a MSN instant "
        "message window and click the blue button on top"_s,
        250, 246, 200, kSixPixelFont);
    EXPECT_THAT(LineTexts(lines),
                ElementsAre("You have no MSN chat windows loaded", " ",
                            "To get started, load a MSN instant ",
                            "message window and click the blue ", "button on top"));
    EXPECT_EQ(lines.front().Y, (200 - 5 * 13) / 2.0);
    EXPECT_EQ(lines.back().X, (246 - 13 * 6) / 2.0);
}

}  // namespace
}  // namespace parlovox::controls

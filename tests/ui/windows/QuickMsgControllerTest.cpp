#include "ui/windows/QuickMsgController.h"

#include "demo/client/SimMessenger.h"
#include "platform/PlatformError.h"
#include "platform/shell/recording/RecordingShell.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QHash>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace parlovox::ui {
namespace {

using namespace Qt::StringLiterals;
using platform::ChildControl;
using platform::SimMessenger;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

const QString kPlaceholder = u"Enter your quick message and press Enter..."_s;

/// What the text box and the button show, as the controller leaves them.
class ViewMirror final : public QuickMsgView {
public:
    QString text;
    int caret = -1;
    int selectionStart = -1;
    int selectionLength = 0;
    bool sendEnabled = true;
    int focusRequests = 0;

    void SetQuicTextBox(const QString& newText, int newCaret) override {
        text = newText;
        caret = newCaret;
        selectionStart = -1;
        selectionLength = 0;
    }
    void SelectQuicTextBox(int start, int length) override {
        selectionStart = start;
        selectionLength = length;
        caret = start + length;
    }
    void SetSendButtEnabled(bool enabled) override { sendEnabled = enabled; }
    void FocusQuicTextBox() override { ++focusRequests; }
};

/// Keeps the client's open conversation windows by handle, as the messenger monitor does.
class OpenWindows final : public platform::MessengerEvents {
public:
    std::shared_ptr<platform::ConversationWnd> At(qint32 hwnd) const {
        return m_windows.value(hwnd);
    }

    void OnIMWindowCreated(const std::shared_ptr<platform::ConversationWnd>& window) override {
        m_windows.insert(window->HWND(), window);
    }
    void OnIMWindowDestroyed(const std::shared_ptr<platform::ConversationWnd>& window) override {
        m_windows.remove(window->HWND());
    }
    void OnSignin(qint32) override {}
    void OnSignout() override {}
    void OnMyStatusChange(qint32, qint32) override {}
    void OnMyFriendlyNameChange(qint32, const QString&) override {}
    void OnUnreadEmailChange(qint32, qint32) override {}
    void OnAppShutdown() override {}
    void OnIMWindowContactAdded(const std::shared_ptr<platform::MessengerContact>&,
                                const std::shared_ptr<platform::ConversationWnd>&) override {}
    void OnIMWindowContactRemoved(const std::shared_ptr<platform::MessengerContact>&,
                                  const std::shared_ptr<platform::ConversationWnd>&) override {}

private:
    QHash<qint32, std::shared_ptr<platform::ConversationWnd>> m_windows;
};

ChildControl Child(const QString& className, const QString& caption = {}) {
    return {className, caption};
}
const ChildControl kSend = Child(u"Button"_s, u"&Send"_s);
const ChildControl kAnsi = Child(u"RichEdit20A"_s);
const ChildControl kWide = Child(u"RichEdit20W"_s);
const ChildControl kInk = Child(u"InkEdit"_s);

constexpr qint32 kReadWindow = 7;
constexpr qint32 kOtherWindow = 9;

/// A bar opened on conversation 7 while conversation 9 is open too. Every change the bar makes
/// to a conversation window's children is written down as "hwnd SetText index class: text" or
/// "hwnd Press index class".
class QuickMsgControllerTest : public ::testing::Test {
protected:
    QuickMsgControllerTest() {
        messenger.SetEventSink(&windows);
        messenger.OnChildAction = [this](const SimMessenger::ChildAction& action) {
            const bool press = action.What == SimMessenger::ChildAction::Kind::Press;
            if ((press && failPress) || (!press && failSetText)) {
                throw platform::PlatformError("the control refused");
            }
            std::string line = std::to_string(action.Hwnd) + (press ? " Press " : " SetText ") +
                               std::to_string(action.Index) + " " + action.ClassName.toStdString();
            if (!press) line += ": " + action.Text.toStdString();
            actions.push_back(line);
        };
        messenger.OpenWindow(kOtherWindow, {}, {}, {}, SimMessenger::DefaultChildren());
        OpenBar();
    }

    /// A new bar, loaded; the previous one is gone.
    QuickMsgController& OpenBar() {
        bar.reset();
        view = ViewMirror{};
        bar.emplace(QuickMsgController::Dependencies{state, shell, u"help@parlovox.example"_s,
                                                     [this](qint32 hwnd) {
                                                         if (windowAtFails) {
                                                             throw platform::PlatformError("gone");
                                                         }
                                                         return windows.At(hwnd);
                                                     },
                                                     [this] {
                                                         ++closeRequests;
                                                         if (closeFails) {
                                                             throw platform::PlatformError("busy");
                                                         }
                                                     }},
                    view);
        bar->Form_Load();
        return *bar;
    }

    /// Starts reading conversation 7 with these children; a fresh bar is opened on it.
    QuickMsgController& ReadConversation(const QList<ChildControl>& children) {
        messenger.OpenWindow(kReadWindow, {}, {}, {}, children);
        state.ReadingActive = true;
        state.ReadingWindowHandle = kReadWindow;
        actions.clear();
        shell.MessageBoxes.clear();
        closeRequests = 0;
        return OpenBar();
    }

    /// The user types a message and sends it.
    void TypeAndSend(const QString& text) {
        bar->QuicTextBox_Change(text);
        bar->SendButt_Click();
    }

    app::ProcessState state;
    platform::RecordingShell shell;
    SimMessenger messenger;
    OpenWindows windows;
    ViewMirror view;
    std::optional<QuickMsgController> bar;
    std::vector<std::string> actions;
    int closeRequests = 0;
    bool failSetText = false;
    bool failPress = false;
    bool windowAtFails = false;
    bool closeFails = false;
};

TEST_F(QuickMsgControllerTest, OpensWithThePlaceholderSelectedAndSendDisabled) {
    EXPECT_EQ(bar->Text(), kPlaceholder);
    EXPECT_EQ(view.text, kPlaceholder);
    EXPECT_EQ(view.selectionStart, 0);
    EXPECT_EQ(view.selectionLength, kPlaceholder.size());
    EXPECT_EQ(view.focusRequests, 1);
    EXPECT_FALSE(bar->SendEnabled());
    EXPECT_FALSE(view.sendEnabled);
}

TEST_F(QuickMsgControllerTest, SendIsEnabledExactlyWhileTheTextIsNeitherEmptyNorThePlaceholder) {
    // Successive edits of one bar.
    const struct {
        const char* step;
        QString text;
        bool enabled;
    } edits[] = {
        {"one character typed", u"h"_s, true},
        {"deleted again", u""_s, false},
        {"a space", u" "_s, true},
        {"the placeholder typed exactly", kPlaceholder, false},
        {"the placeholder and one more character", kPlaceholder + u"!"_s, true},
        {"the placeholder in other letter case", kPlaceholder.toLower(), true},
        {"the placeholder again", kPlaceholder, false},
    };
    for (const auto& edit : edits) {
        bar->QuicTextBox_Change(edit.text);
        EXPECT_EQ(bar->SendEnabled(), edit.enabled) << edit.step;
        EXPECT_EQ(view.sendEnabled, edit.enabled) << edit.step;
        EXPECT_EQ(bar->Text(), edit.text) << edit.step;
    }
}

TEST_F(QuickMsgControllerTest, FocusAndDoubleClickSelectTheWholeText) {
    const std::function<void()> events[] = {[this] { bar->QuicTextBox_GotFocus(); },
                                            [this] { bar->QuicTextBox_DblClick(); }};
    for (const auto& event : events) {
        bar->QuicTextBox_Change(u"hello"_s);
        view.SetQuicTextBox(u"hello"_s, 2);
        event();
        EXPECT_EQ(view.selectionStart, 0);
        EXPECT_EQ(view.selectionLength, 5);
    }
}

TEST_F(QuickMsgControllerTest, MenuEntriesClearThePlaceholderThenAppendOrReplace) {
    using Step = std::function<void(QuickMsgController&)>;
    const Step happy = [](QuickMsgController& b) { b.SmiliesMenu_Click(0); };
    const Step crying = [](QuickMsgController& b) { b.SmiliesMenu_Click(10); };
    const Step thanks = [](QuickMsgController& b) { b.CannedMenu_Click(0); };
    const Step away = [](QuickMsgController& b) { b.CannedMenu_Click(3); };
    const Step lol = [](QuickMsgController& b) { b.EffectsMenu_Click(0); };
    const Step sigh = [](QuickMsgController& b) { b.EffectsMenu_Click(8); };
    const auto type = [](const QString& text) {
        return Step([text](QuickMsgController& b) { b.QuicTextBox_Change(text); });
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        QString text;
    } cases[] = {
        {"Happy on the placeholder", {happy}, u":)"_s},
        {"Happy twice", {happy, happy}, u":):)"_s},
        {"a smiley after typed text", {type(u"hi"_s), crying}, u"hi:'("_s},
        {"Canned replaces typed text", {type(u"hi"_s), thanks}, u"Thank you"_s},
        {"Canned replaces a smiley", {happy, away}, u"Sorry, I was away"_s},
        {"Effects append to typed text", {type(u"hi"_s), lol}, u"hi(lol)"_s},
        {"Effects on the placeholder", {sigh}, u"(sigh)"_s},
        {"the placeholder typed back is cleared",
         {type(u"x"_s), type(kPlaceholder), happy},
         u":)"_s},
        {"text around the placeholder is kept",
         {type(kPlaceholder + u" "_s), lol},
         kPlaceholder + u" (lol)"_s},
    };
    for (const auto& c : cases) {
        OpenBar();
        for (const Step& step : c.steps)
            step(*bar);
        EXPECT_EQ(bar->Text(), c.text) << c.name;
        EXPECT_TRUE(bar->SendEnabled()) << c.name;
        EXPECT_TRUE(view.sendEnabled) << c.name;
        EXPECT_EQ(view.text, c.text) << c.name;
        EXPECT_EQ(view.caret, c.text.size()) << c.name;
        EXPECT_EQ(view.selectionStart, -1) << c.name;
    }
}

TEST_F(QuickMsgControllerTest, EachMenuEntryInsertsItsOwnCode) {
    for (int i = 0; i < 12; ++i)
        bar->SmiliesMenu_Click(i);
    EXPECT_EQ(bar->Text(), u":):D;):O:p(H):@:S:$:(:'(:|"_s);

    bar->QuicTextBox_Change(u""_s);
    for (int i = 0; i < 9; ++i)
        bar->EffectsMenu_Click(i);
    EXPECT_EQ(bar->Text(), u"(lol)(birthday)(whistle)(boo)(run)(ohh)(slap)(sniff)(sigh)"_s);

    QStringList canned;
    for (int i = 0; i < 4; ++i) {
        bar->CannedMenu_Click(i);
        canned.append(bar->Text());
    }
    EXPECT_EQ(canned, (QStringList{u"Thank you"_s, u"Always a pleasure"_s, u"Be right back (BRB)"_s,
                                   u"Sorry, I was away"_s}));

    // Positions outside a menu (the Effects heading is not an entry) change nothing.
    bar->SmiliesMenu_Click(12);
    bar->CannedMenu_Click(-1);
    bar->EffectsMenu_Click(9);
    EXPECT_EQ(bar->Text(), u"Sorry, I was away"_s);
}

TEST_F(QuickMsgControllerTest, MenuInsertionsMayGoPastTheTypingLimit) {
    bar->QuicTextBox_Change(QString(QuickMsgController::MaxTypedLength, u'a'));
    bar->EffectsMenu_Click(1);
    EXPECT_EQ(bar->Text().size(), QuickMsgController::MaxTypedLength + 10);
    EXPECT_TRUE(bar->Text().endsWith(u"(birthday)"_s));
}

TEST_F(QuickMsgControllerTest, SendsThroughTheChildControlsTheClientShows) {
    const struct {
        const char* name;
        QList<ChildControl> children;
        std::vector<std::string> actions;
    } cases[] = {
        {"two Unicode rich edits: the second is the input box",
         {kWide, kWide, kSend},
         {"7 SetText 1 RichEdit20W: hello", "7 Press 2 Button"}},
        {"the ANSI pair wins over the Unicode pair",
         {kWide, kWide, kAnsi, kAnsi, kSend},
         {"7 SetText 3 RichEdit20A: hello", "7 Press 4 Button"}},
        {"a lone ANSI rich edit falls back to the Unicode pair",
         {kAnsi, kWide, kWide, kSend},
         {"7 SetText 2 RichEdit20W: hello", "7 Press 3 Button"}},
        {"an ink input box after a Unicode history box",
         {kWide, kInk, kSend},
         {"7 SetText 1 InkEdit: hello", "7 Press 2 Button"}},
        {"the input box is the next rich edit after the history box",
         {kSend, kWide, Child(u"Static"_s), kWide, kWide},
         {"7 SetText 3 RichEdit20W: hello", "7 Press 0 Button"}},
        {"only the first button captioned &Send is pressed",
         {Child(u"Button"_s, u"Send"_s), kWide, Child(u"Button"_s, u"&Invite"_s), kWide, kSend,
          kSend},
         {"7 SetText 3 RichEdit20W: hello", "7 Press 4 Button"}},
        {"inputs but no Send button: the text is left in the input box",
         {kWide, kWide, Child(u"Button"_s, u"&Invite"_s)},
         {"7 SetText 1 RichEdit20W: hello"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadConversation(c.children);
        TypeAndSend(u"hello"_s);
        EXPECT_THAT(actions, ElementsAreArray(c.actions));
        EXPECT_THAT(shell.MessageBoxes, IsEmpty());
        EXPECT_EQ(closeRequests, 1);
    }
}

TEST_F(QuickMsgControllerTest, NoInputBoxFoundReportsOnceAndLeavesTheConversationAlone) {
    const struct {
        const char* name;
        QList<ChildControl> children;
    } cases[] = {
        {"no children", {}},
        {"other edit controls", {Child(u"Edit"_s), Child(u"Edit"_s), kSend}},
        {"one Unicode rich edit", {kWide, kSend}},
        {"an ink box before the history box", {kInk, kWide, kSend}},
        {"an ANSI history box and an ink box", {kAnsi, kInk, kSend}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadConversation(c.children);
        TypeAndSend(u"hello"_s);
        EXPECT_THAT(actions, IsEmpty());
        EXPECT_EQ(shell.MessageBoxes.size(), 1);
        EXPECT_EQ(closeRequests, 1);
    }
}

TEST_F(QuickMsgControllerTest, TheFailureMessageNamesTheSupportAddress) {
    ReadConversation({kSend});
    TypeAndSend(u"hello"_s);

    ASSERT_EQ(shell.MessageBoxes.size(), 1);
    const auto& box = shell.MessageBoxes.front();
    EXPECT_EQ(box.Title, u"Unable to send Quick message!"_s);
    EXPECT_EQ(box.Text,
              u"Parlovox is unable to send your quick message. Try sending it manually!\r\n"
              u"Please report this to help@parlovox.example"_s);
    EXPECT_EQ(box.Icon, platform::MsgIcon::Critical);
    EXPECT_EQ(box.Buttons, platform::MsgButtons::Ok);
}

TEST_F(QuickMsgControllerTest, WithNoConversationToSendToTheBarClosesSilently) {
    const struct {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"reading is off", [this] { state.ReadingActive = false; }},
        {"the handle is 0", [this] { state.ReadingWindowHandle = 0; }},
        {"the window has closed", [this] { messenger.CloseWindow(kReadWindow); }},
        {"the handle names no open window", [this] { state.ReadingWindowHandle = 8; }},
        {"the monitor fails", [this] { windowAtFails = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadConversation(SimMessenger::DefaultChildren());
        c.arrange();
        TypeAndSend(u"hello"_s);
        EXPECT_EQ(closeRequests, 1);
        EXPECT_THAT(actions, IsEmpty());
        EXPECT_THAT(shell.MessageBoxes, IsEmpty());
        windowAtFails = false;
        messenger.CloseWindow(kReadWindow);
    }
}

TEST_F(QuickMsgControllerTest, FailingClientCallsNeverPressSendOnAnUnfilledInputBox) {
    // The input box refuses the text: the conversation's own Send must not go off with
    // whatever the user had typed there.
    ReadConversation(SimMessenger::DefaultChildren());
    failSetText = true;
    TypeAndSend(u"hello"_s);
    EXPECT_THAT(actions, IsEmpty());
    EXPECT_THAT(shell.MessageBoxes, IsEmpty());
    EXPECT_EQ(closeRequests, 1);

    // A press that fails is ignored; the text stays in the input box.
    ReadConversation(SimMessenger::DefaultChildren());
    failSetText = false;
    failPress = true;
    TypeAndSend(u"hello"_s);
    EXPECT_THAT(actions, ElementsAre("7 SetText 1 RichEdit20W: hello"));
    EXPECT_THAT(shell.MessageBoxes, IsEmpty());
    EXPECT_EQ(closeRequests, 1);

    // A client that cannot list the children finds no input box, which is reported.
    ReadConversation(SimMessenger::DefaultChildren());
    messenger.Installed = false;
    TypeAndSend(u"hello"_s);
    EXPECT_THAT(actions, IsEmpty());
    EXPECT_EQ(shell.MessageBoxes.size(), 1);
    EXPECT_EQ(closeRequests, 1);
}

TEST_F(QuickMsgControllerTest, SendActsOnlyWhileEnabledAndOnlyOnce) {
    ReadConversation(SimMessenger::DefaultChildren());
    bar->SendButt_Click();  // Enter on the placeholder
    bar->QuicTextBox_Change(u""_s);
    bar->SendButt_Click();
    EXPECT_THAT(actions, IsEmpty());
    EXPECT_EQ(closeRequests, 0);

    TypeAndSend(u"hello"_s);
    // A second Enter before the host has taken the bar away sends nothing more.
    bar->SendButt_Click();
    bar->KeyEscape();
    EXPECT_THAT(actions, ElementsAre("7 SetText 1 RichEdit20W: hello", "7 Press 2 Button"));
    EXPECT_EQ(closeRequests, 1);
}

TEST_F(QuickMsgControllerTest, EscAndTheCloseMenuCloseWithoutSending) {
    const std::function<void(QuickMsgController&)> closers[] = {
        [](QuickMsgController& b) { b.KeyEscape(); },
        [](QuickMsgController& b) { b.CloseMenu_Click(); }};
    for (const auto& close : closers) {
        ReadConversation(SimMessenger::DefaultChildren());
        bar->QuicTextBox_Change(u"hello"_s);
        close(*bar);
        EXPECT_EQ(closeRequests, 1);
        EXPECT_TRUE(bar->Closed());
        EXPECT_THAT(actions, IsEmpty());
        EXPECT_THAT(shell.MessageBoxes, IsEmpty());
    }
}

TEST_F(QuickMsgControllerTest, ABarTheHostFailedToCloseStillAnswers) {
    closeFails = true;
    bar->KeyEscape();
    EXPECT_FALSE(bar->Closed());
    bar->SmiliesMenu_Click(0);
    EXPECT_EQ(bar->Text(), u":)"_s);

    closeFails = false;
    bar->CloseMenu_Click();
    EXPECT_TRUE(bar->Closed());
    EXPECT_EQ(closeRequests, 2);
}

}  // namespace
}  // namespace parlovox::ui

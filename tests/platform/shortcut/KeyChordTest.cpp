// Reading a shortcut's text into an X key chord, telling held keys from new presses, and the
// shortcuts of a session without X11.

#include "platform/shortcut/null/NullGlobalShortcuts.h"
#include "platform/shortcut/x11/KeyChord.h"

#include <gtest/gtest.h>

#include <vector>

namespace parlovox::platform {
namespace {

struct ChordRow {
    const char* Name;
    const char* Keys;
    quint32 Keysym;
    unsigned Modifiers;
};

TEST(KeyChord, ReadsTheKeysymAndModifierKeysOfAChord) {
    const ChordRow rows[] = {
        {"letter", "Ctrl+Alt+S", 0x73, ChordControl | ChordAlt},  // lower-case s
        {"written in lower case", "ctrl+alt+m", 0x6d, ChordControl | ChordAlt},
        {"spaces around", "  Ctrl+Alt+S ", 0x73, ChordControl | ChordAlt},
        {"every modifier", "Ctrl+Alt+Shift+Meta+X", 0x78,
         ChordControl | ChordAlt | ChordShift | ChordSuper},
        {"function key", "Shift+F12", 0xffc9, ChordShift},
        {"space", "Meta+Space", 0x20, ChordSuper},
        {"delete", "Ctrl+Alt+Del", 0xffff, ChordControl | ChordAlt},
        {"keypad digit", "Ctrl+Num+5", 0xffb5, ChordControl},
        {"keypad operator", "Ctrl+Num+*", 0xffaa, ChordControl},
        {"digit off the keypad", "Ctrl+5", 0x35, ChordControl},
        {"Latin-1 letter", "Ctrl+Alt+Ä", 0xe4, ChordControl | ChordAlt},
        {"punctuation", "Ctrl+!", 0x21, ChordControl},
        {"multimedia key alone", "Media Play", 0x1008ff14, 0},
    };
    for (const ChordRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const ParsedChord parsed = ParseKeyChord(QString::fromUtf8(row.Keys));
        EXPECT_EQ(parsed.Problem, QString());
        ASSERT_TRUE(parsed.Chord.has_value());
        EXPECT_EQ(parsed.Chord->Keysym, row.Keysym);
        EXPECT_EQ(parsed.Chord->Modifiers, row.Modifiers);
    }
    EXPECT_EQ(ParseKeyChord(QStringLiteral("ctrl+alt+s")).Chord->Text,
              QStringLiteral("Ctrl+Alt+S"));
}

TEST(KeyChord, EmptyTextIsNoChordAndNoProblem) {
    for (const QString& keys : {QString(), QStringLiteral("   ")}) {
        const ParsedChord parsed = ParseKeyChord(keys);
        EXPECT_FALSE(parsed.Chord.has_value());
        EXPECT_EQ(parsed.Problem, QString());
    }
}

TEST(KeyChord, TextThatIsNoSingleUsableChordGetsAReason) {
    const struct {
        const char* Name;
        const char* Keys;
    } rows[] = {
        {"modifiers only", "Ctrl+Alt"},
        {"a lock key", "Ctrl+Alt+CapsLock"},
        {"unknown key name", "Ctrl+Alt+Nonsense"},
        {"two chords", "Ctrl+A, Ctrl+B"},
        {"a letter on the keypad", "Ctrl+Num+Q"},
        {"a key X has no keysym for here", "Ctrl+Alt+Back"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const ParsedChord parsed = ParseKeyChord(QString::fromUtf8(row.Keys));
        EXPECT_FALSE(parsed.Chord.has_value());
        EXPECT_FALSE(parsed.Problem.isEmpty());
    }
}

TEST(ChordRepeatGuard, ALongPressRunsOnceAndEveryNewPressRuns) {
    enum Kind { Press, Release, Forget };
    struct Step {
        Kind What;
        quint8 Keycode;
        quint16 State;
        quint32 Time;
        bool Repeat;  // expected of a press
    };
    constexpr quint8 kS = 39;
    constexpr quint8 kM = 58;
    constexpr quint16 kCtrlAlt = 0x0c;
    const struct {
        const char* Name;
        std::vector<Step> Steps;
    } rows[] = {
        {"repeated as presses alone",
         {{Press, kS, kCtrlAlt, 1, false},
          {Press, kS, kCtrlAlt, 600, true},
          {Press, kS, kCtrlAlt, 640, true},
          {Release, kS, kCtrlAlt, 700, false},
          {Press, kS, kCtrlAlt, 900, false}}},
        {"repeated as a release and a press at one time",
         {{Press, kS, kCtrlAlt, 1, false},
          {Release, kS, kCtrlAlt, 600, false},
          {Press, kS, kCtrlAlt, 600, true},
          {Release, kS, kCtrlAlt, 640, false},
          {Press, kS, kCtrlAlt, 640, true},
          {Release, kS, kCtrlAlt, 700, false},
          {Press, kS, kCtrlAlt, 900, false}}},
        {"modifiers let go before the key",
         {{Press, kS, kCtrlAlt, 1, false},
          {Release, kS, 0, 300, false},
          {Press, kS, kCtrlAlt, 500, false}}},
        {"another chord on the same key at the same time",
         {{Press, kS, kCtrlAlt, 1, false},
          {Release, kS, kCtrlAlt, 300, false},
          {Press, kS, kCtrlAlt | 0x01, 300, false}}},
        {"another key pressed while one is held",
         {{Press, kS, kCtrlAlt, 1, false},
          {Press, kM, kCtrlAlt, 100, false},
          {Release, kS, kCtrlAlt, 200, false},
          {Press, kS, kCtrlAlt, 300, false}}},
        {"a grab released while its key was held",
         {{Press, kS, kCtrlAlt, 1, false},
          {Forget, kS, 0, 0, false},
          {Press, kS, kCtrlAlt, 300, false}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        ChordRepeatGuard guard;
        for (std::size_t i = 0; i < row.Steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& step = row.Steps[i];
            if (step.What == Press)
                EXPECT_EQ(guard.IsRepeat(step.Keycode, step.State, step.Time), step.Repeat);
            else if (step.What == Release)
                guard.Released(step.Keycode, step.State, step.Time);
            else
                guard.Forget(step.Keycode);
        }
    }
}

TEST(NullGlobalShortcuts, RefusesEveryChordWithAReasonAndRegistersNothingQuietly) {
    NullGlobalShortcuts shortcuts;
    EXPECT_FALSE(shortcuts.Register(1, QStringLiteral("Ctrl+Alt+S")).isEmpty());
    EXPECT_EQ(shortcuts.Register(1, QString()), QString());
}

}  // namespace
}  // namespace parlovox::platform

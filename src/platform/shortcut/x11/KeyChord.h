#pragma once

#include <QString>

#include <optional>

namespace parlovox::platform {

/// The modifier keys of a chord. Which modifier bit each one sets is the X server's business
/// (its modifier map), so a chord names the keys, not the bits.
enum ChordModifier : unsigned {
    ChordShift = 1U << 0U,
    ChordControl = 1U << 1U,
    ChordAlt = 1U << 2U,
    ChordSuper = 1U << 3U,  // Qt's Meta
};

/// One key chord in X terms: the keysym of its key and the modifier keys held with it.
struct KeyChord {
    quint32 Keysym = 0;
    unsigned Modifiers = 0;  // ChordModifier flags
    /// The chord as the user reads it, for messages.
    QString Text;

    bool operator==(const KeyChord&) const = default;
};

/// A chord read from QKeySequence's portable text: no chord and no problem for empty text, a
/// chord, or a sentence for the user saying why the text cannot be a shortcut.
struct ParsedChord {
    std::optional<KeyChord> Chord;
    QString Problem;
};

[[nodiscard]] ParsedChord ParseKeyChord(const QString& keys);

/// The X keysym of a Qt key, keypad telling a key of the numeric keypad; 0 where there is none
/// this program knows. Letters give their lower-case keysym, the one on a key's first level.
[[nodiscard]] quint32 KeysymOfQtKey(int key, bool keypad);

/// Tells the presses of a held chord that the keyboard repeats from the user's new presses.
/// The X server repeats a held key either as more presses with no release between them, or
/// (for most clients) as a release and a press with the same time stamp.
class ChordRepeatGuard {
public:
    /// Whether this press of a grabbed key repeats the one held.
    [[nodiscard]] bool IsRepeat(quint8 keycode, quint16 state, quint32 time) {
        const bool repeat =
            m_held == keycode ||
            (m_released.Keycode == keycode && m_released.State == state && m_released.Time == time);
        m_held = keycode;
        m_released = {};
        return repeat;
    }
    /// A grabbed key was released.
    void Released(quint8 keycode, quint16 state, quint32 time) {
        if (m_held != keycode) return;
        m_held = kNoKey;
        m_released = {keycode, state, time};
    }
    /// The key's grab is gone: a release may never come.
    void Forget(quint8 keycode) {
        if (m_held == keycode) m_held = kNoKey;
        if (m_released.Keycode == keycode) m_released = {};
    }

private:
    /// X keycodes start at 8.
    static constexpr quint8 kNoKey = 0;
    struct Release {
        quint8 Keycode = kNoKey;
        quint16 State = 0;
        quint32 Time = 0;
    };
    quint8 m_held = kNoKey;
    Release m_released;
};

}  // namespace parlovox::platform

#include "platform/shortcut/x11/KeyChord.h"

#include <QCoreApplication>
#include <QKeySequence>

#include <array>
#include <utility>

namespace parlovox::platform {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("parlovox::platform", text);
}

/// Keys named by Qt outside Latin-1, with their keysyms.
constexpr std::array<std::pair<int, quint32>, 33> kNamedKeys{{
    {Qt::Key_Escape, 0xff1b},
    {Qt::Key_Tab, 0xff09},
    {Qt::Key_Backtab, 0xfe20},  // ISO_Left_Tab, Shift+Tab on most keyboards
    {Qt::Key_Backspace, 0xff08},
    {Qt::Key_Return, 0xff0d},
    {Qt::Key_Enter, 0xff8d},  // KP_Enter
    {Qt::Key_Insert, 0xff63},
    {Qt::Key_Delete, 0xffff},
    {Qt::Key_Pause, 0xff13},
    {Qt::Key_Print, 0xff61},
    {Qt::Key_SysReq, 0xff15},
    {Qt::Key_Clear, 0xff0b},
    {Qt::Key_Home, 0xff50},
    {Qt::Key_End, 0xff57},
    {Qt::Key_Left, 0xff51},
    {Qt::Key_Up, 0xff52},
    {Qt::Key_Right, 0xff53},
    {Qt::Key_Down, 0xff54},
    {Qt::Key_PageUp, 0xff55},
    {Qt::Key_PageDown, 0xff56},
    {Qt::Key_Menu, 0xff67},
    {Qt::Key_Help, 0xff6a},
    {Qt::Key_VolumeDown, 0x1008ff11},  // the XF86 multimedia keys
    {Qt::Key_VolumeMute, 0x1008ff12},
    {Qt::Key_VolumeUp, 0x1008ff13},
    {Qt::Key_MediaPlay, 0x1008ff14},
    {Qt::Key_MediaStop, 0x1008ff15},
    {Qt::Key_MediaPrevious, 0x1008ff16},
    {Qt::Key_MediaNext, 0x1008ff17},
    {Qt::Key_MediaPause, 0x1008ff31},
    {Qt::Key_MicMute, 0x1008ffb2},
    {Qt::Key_Sleep, 0x1008ff2f},
    {Qt::Key_Calculator, 0x1008ff1d},
}};

/// The keypad's keys, as Qt writes them with the keypad modifier.
constexpr std::array<std::pair<int, quint32>, 8> kKeypadKeys{{
    {Qt::Key_Asterisk, 0xffaa},
    {Qt::Key_Plus, 0xffab},
    {Qt::Key_Comma, 0xffac},  // KP_Separator
    {Qt::Key_Minus, 0xffad},
    {Qt::Key_Period, 0xffae},
    {Qt::Key_Slash, 0xffaf},
    {Qt::Key_Equal, 0xffbd},
    {Qt::Key_Enter, 0xff8d},
}};

/// The keys that only modify or lock others: a shortcut needs a key besides them.
bool IsModifierKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
            return true;
        default:
            return false;
    }
}

}  // namespace

quint32 KeysymOfQtKey(int key, bool keypad) {
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0xffb0 + quint32(key - Qt::Key_0);
        for (const auto& [qtKey, keysym] : kKeypadKeys)
            if (qtKey == key) return keysym;
        return 0;
    }
    // Printable Latin-1 keys have the keysym of their character; Qt names letters by their
    // upper case, X puts the lower case on a key's first level.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) ||
        (key >= Qt::Key_Agrave && key <= Qt::Key_THORN && key != Qt::Key_multiply))
        return quint32(key) + 0x20;
    if ((key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) ||
        (key >= Qt::Key_nobreakspace && key <= Qt::Key_ydiaeresis))
        return quint32(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return 0xffbe + quint32(key - Qt::Key_F1);
    for (const auto& [qtKey, keysym] : kNamedKeys)
        if (qtKey == key) return keysym;
    return 0;
}

ParsedChord ParseKeyChord(const QString& keys) {
    const QString text = keys.trimmed();
    if (text.isEmpty()) return {};
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (sequence.count() > 1)
        return {{}, Tr("A shortcut is one key combination; \"%1\" is several.").arg(text)};
    const QKeyCombination combination = sequence[0];
    const int key = combination.key();
    if (sequence.isEmpty() || key == Qt::Key_unknown || key == 0)
        return {{}, Tr("\"%1\" is not a key combination.").arg(text)};
    const QString readable = sequence.toString(QKeySequence::NativeText);
    if (IsModifierKey(key))
        return {{}, Tr("%1 needs a key besides Shift, Ctrl, Alt and Meta.").arg(readable)};

    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    const quint32 keysym = KeysymOfQtKey(key, modifiers.testFlag(Qt::KeypadModifier));
    if (keysym == 0) return {{}, Tr("%1 cannot be used as a global shortcut.").arg(readable)};
    unsigned chordModifiers = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) chordModifiers |= ChordShift;
    if (modifiers.testFlag(Qt::ControlModifier)) chordModifiers |= ChordControl;
    if (modifiers.testFlag(Qt::AltModifier)) chordModifiers |= ChordAlt;
    if (modifiers.testFlag(Qt::MetaModifier)) chordModifiers |= ChordSuper;
    return {KeyChord{keysym, chordModifiers, readable}, {}};
}

}  // namespace parlovox::platform

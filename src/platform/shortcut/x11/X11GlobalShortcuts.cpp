#include "platform/shortcut/x11/X11GlobalShortcuts.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace parlovox::platform {

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("parlovox::platform", text);
}

struct FreeDeleter {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

struct SymbolsDeleter {
    void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
};
using KeySymbols = std::unique_ptr<xcb_key_symbols_t, SymbolsDeleter>;

constexpr xcb_keysym_t kNumLock = 0xff7f;
constexpr xcb_keysym_t kAltL = 0xffe9;
constexpr xcb_keysym_t kAltR = 0xffea;
constexpr xcb_keysym_t kSuperL = 0xffeb;
constexpr xcb_keysym_t kSuperR = 0xffec;
/// The eight modifier bits of a key event's state; the bits above them are the mouse buttons
/// and the keyboard group.
constexpr quint16 kModifierBits = 0xff;

xcb_window_t RootOf(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

/// Where the keyboard has a keysym: its key, and whether it is on the key's shifted level. The
/// first group is searched before the second.
struct KeyOnKeyboard {
    xcb_keycode_t Keycode = 0;
    bool Shifted = false;
};

std::optional<KeyOnKeyboard> FindKey(xcb_connection_t* connection, xcb_key_symbols_t* symbols,
                                     xcb_keysym_t keysym) {
    const xcb_setup_t* const setup = xcb_get_setup(connection);
    for (int column = 0; column < 4; ++column) {
        for (int code = setup->min_keycode; code <= setup->max_keycode; ++code) {
            if (xcb_key_symbols_get_keysym(symbols, xcb_keycode_t(code), column) == keysym)
                return KeyOnKeyboard{xcb_keycode_t(code), column % 2 == 1};
        }
    }
    return std::nullopt;
}

/// The modifier bits that Alt, Super and NumLock set on this server, from its modifier map.
/// Alt and Super fall back to the usual Mod1 and Mod4; without a NumLock key there is no bit.
struct ModifierBits {
    quint16 Alt = 0;
    quint16 Super = 0;
    quint16 NumLock = 0;
};

ModifierBits FindModifierBits(xcb_connection_t* connection, xcb_key_symbols_t* symbols) {
    ModifierBits bits;
    const Reply<xcb_get_modifier_mapping_reply_t> map(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (map) {
        const xcb_keycode_t* const codes = xcb_get_modifier_mapping_keycodes(map.get());
        const int perModifier = map->keycodes_per_modifier;
        // Mod1 to Mod5 are the fourth to eighth modifiers.
        for (int modifier = 3; modifier < 8; ++modifier) {
            const auto bit = quint16(1U << unsigned(modifier));
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = codes[modifier * perModifier + i];
                if (code == 0) continue;
                for (int column = 0; column < 2; ++column) {
                    const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(symbols, code, column);
                    quint16* const found = keysym == kNumLock                       ? &bits.NumLock
                                           : keysym == kAltL || keysym == kAltR     ? &bits.Alt
                                           : keysym == kSuperL || keysym == kSuperR ? &bits.Super
                                                                                    : nullptr;
                    if (found != nullptr && *found == 0) *found = bit;
                }
            }
        }
    }
    if (bits.Alt == 0) bits.Alt = XCB_MOD_MASK_1;
    if (bits.Super == 0) bits.Super = XCB_MOD_MASK_4;
    return bits;
}

}  // namespace

X11GlobalShortcuts::X11GlobalShortcuts(xcb_connection_t* connection, QString limits)
    : m_connection(connection), m_limits(std::move(limits)), m_root(RootOf(connection)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalShortcuts::~X11GlobalShortcuts() {
    for (const auto& [id, grab] : m_grabs)
        Release(grab);
    xcb_flush(m_connection);
}

QString X11GlobalShortcuts::Register(int id, const QString& keys) {
    Unregister(id);
    const ParsedChord parsed = ParseKeyChord(keys);
    if (!parsed.Chord) return parsed.Problem;
    const KeyChord& chord = *parsed.Chord;
    if (xcb_connection_has_error(m_connection) != 0)
        return Tr("%1 cannot be registered: the connection to the X server is lost.")
            .arg(chord.Text);

    // Read afresh each time: the user may have changed the keyboard layout since.
    const KeySymbols symbols(xcb_key_symbols_alloc(m_connection));
    const std::optional<KeyOnKeyboard> key = FindKey(m_connection, symbols.get(), chord.Keysym);
    if (!key) return Tr("%1 is not a key of this desktop's keyboard layout.").arg(chord.Text);
    const ModifierBits bits = FindModifierBits(m_connection, symbols.get());

    Grab grab;
    grab.Keycode = key->Keycode;
    // A character on a shifted level ("!") is typed with Shift.
    if ((chord.Modifiers & ChordShift) != 0 || key->Shifted) grab.Modifiers |= XCB_MOD_MASK_SHIFT;
    if ((chord.Modifiers & ChordControl) != 0) grab.Modifiers |= XCB_MOD_MASK_CONTROL;
    if ((chord.Modifiers & ChordAlt) != 0) grab.Modifiers |= bits.Alt;
    if ((chord.Modifiers & ChordSuper) != 0) grab.Modifiers |= bits.Super;
    grab.Ignored = quint16(XCB_MOD_MASK_LOCK | bits.NumLock);
    for (const auto& [other, held] : m_grabs) {
        // One grab serves one id: a second would be the same grab, and releasing either
        // would end both.
        if (held.Keycode == grab.Keycode && held.Modifiers == grab.Modifiers)
            return Tr("%1 is already another of this program's shortcuts.").arg(chord.Text);
    }
    // The server matches a grab's modifiers exactly, so the chord is grabbed once for each
    // combination of the locks a user may have on.
    for (const quint16 locks : {quint16(0), quint16(XCB_MOD_MASK_LOCK), bits.NumLock,
                                quint16(XCB_MOD_MASK_LOCK | bits.NumLock)}) {
        const auto set = quint16(grab.Modifiers | locks);
        if (!grab.ModifierSets.contains(set)) grab.ModifierSets.append(set);
    }

    std::vector<xcb_void_cookie_t> requests;
    requests.reserve(std::size_t(grab.ModifierSets.size()));
    for (const quint16 set : grab.ModifierSets) {
        // Not owner_events: a press in this program's own windows comes to the grab too.
        requests.push_back(xcb_grab_key_checked(m_connection, 0, m_root, set, grab.Keycode,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    Grab granted = grab;
    granted.ModifierSets.clear();
    bool taken = false;
    int otherError = 0;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Reply<xcb_generic_error_t> error(xcb_request_check(m_connection, requests[i]));
        if (!error)
            granted.ModifierSets.append(grab.ModifierSets[qsizetype(i)]);
        else if (error->error_code == XCB_ACCESS)
            taken = true;
        else
            otherError = error->error_code;
    }
    if (xcb_connection_has_error(m_connection) != 0)
        return Tr("%1 cannot be registered: the connection to the X server is lost.")
            .arg(chord.Text);
    if (taken || otherError != 0) {
        // All or nothing: a chord that works only with some locks on would puzzle the user.
        Release(granted);
        xcb_flush(m_connection);
        if (taken) return Tr("%1 is already used by another program.").arg(chord.Text);
        return Tr("The X server refused %1 (error %2).").arg(chord.Text).arg(otherError);
    }
    m_grabs[id] = grab;
    return {};
}

void X11GlobalShortcuts::Unregister(int id) {
    const auto found = m_grabs.find(id);
    if (found == m_grabs.end()) return;
    Release(found->second);
    m_repeats.Forget(found->second.Keycode);
    m_grabs.erase(found);
    xcb_flush(m_connection);
}

void X11GlobalShortcuts::SetHandler(std::function<void(int id)> handler) {
    m_handler = std::move(handler);
}

void X11GlobalShortcuts::Release(const Grab& grab) {
    for (const quint16 set : grab.ModifierSets)
        xcb_ungrab_key(m_connection, grab.Keycode, m_root, set);
}

bool X11GlobalShortcuts::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (m_grabs.empty() || eventType != QByteArrayLiteral("xcb_generic_event_t")) return false;
    const auto* const event = static_cast<const xcb_generic_event_t*>(message);
    const int type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    // A release has the layout of a press.
    const auto* const key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // The grabs report to the root window; every other key event is a window's own.
    if (key->event != m_root) return false;

    if (type == XCB_KEY_RELEASE) {
        // The modifiers may be let go first, so any release of the key ends the press.
        for (const auto& [id, grab] : m_grabs) {
            if (grab.Keycode != key->detail) continue;
            m_repeats.Released(key->detail, key->state, key->time);
            return true;
        }
        return false;
    }
    const auto modifiers = quint16(key->state & kModifierBits);
    for (const auto& [id, grab] : m_grabs) {
        if (grab.Keycode != key->detail || (modifiers & ~grab.Ignored) != grab.Modifiers) continue;
        // A held chord runs once, however long the keyboard repeats it.
        if (m_repeats.IsRepeat(key->detail, key->state, key->time)) return true;
        // Posted: the handler may register, unregister or end this object, none of which may
        // happen inside Qt's event filtering.
        QMetaObject::invokeMethod(
            &m_calls,
            [this, id = id] {
                const std::function<void(int)> handler = m_handler;
                if (handler) handler(id);
            },
            Qt::QueuedConnection);
        return true;
    }
    return false;
}

}  // namespace parlovox::platform

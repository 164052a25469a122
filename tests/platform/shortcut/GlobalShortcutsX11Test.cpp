// Global shortcuts on a real X server: chords typed through XTEST reach the handler whatever
// window has the focus and whatever locks are on, a chord another client holds is refused with
// a reason, and every way of letting a chord go gives it back. Runs under xvfb-run (see
// tests/CMakeLists.txt); skips elsewhere.

#include "platform/shortcut/x11/DesktopShortcuts.h"
#include "support/EventWaiter.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace parlovox::platform {
namespace {

constexpr xcb_keysym_t kControlL = 0xffe3;
constexpr xcb_keysym_t kAltL = 0xffe9;
constexpr xcb_keysym_t kShiftL = 0xffe1;
constexpr xcb_keysym_t kCapsLock = 0xffe5;
constexpr xcb_keysym_t kNumLock = 0xff7f;
constexpr xcb_keysym_t kS = 0x73;
constexpr xcb_keysym_t kM = 0x6d;
constexpr xcb_keysym_t kExclam = 0x21;

constexpr int kStop = 1;
constexpr int kMute = 2;

xcb_connection_t* QtConnection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

/// Waits until the server has handled every request a connection sent.
void Sync(xcb_connection_t* connection) {
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

/// Another client of the X server: it types through XTEST and holds key grabs of its own.
class OtherClient {
public:
    OtherClient()
        : m_connection(xcb_connect(nullptr, nullptr), &xcb_disconnect),
          m_symbols(xcb_key_symbols_alloc(m_connection.get()), &xcb_key_symbols_free),
          m_root(xcb_setup_roots_iterator(xcb_get_setup(m_connection.get())).data->root) {}

    xcb_keycode_t Key(xcb_keysym_t keysym) const {
        const std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(
            xcb_key_symbols_get_keycode(m_symbols.get(), keysym), &std::free);
        return codes ? *codes : xcb_keycode_t(0);
    }

    /// The modifier bit a modifier key sets, from the server's modifier map.
    quint16 Bit(xcb_keysym_t modifierKey) const {
        const std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(&std::free)> map(
            xcb_get_modifier_mapping_reply(m_connection.get(),
                                           xcb_get_modifier_mapping(m_connection.get()), nullptr),
            &std::free);
        const xcb_keycode_t* const codes = xcb_get_modifier_mapping_keycodes(map.get());
        const xcb_keycode_t key = Key(modifierKey);
        for (int i = 0; i < 8 * map->keycodes_per_modifier; ++i)
            if (codes[i] == key) return quint16(1U << unsigned(i / map->keycodes_per_modifier));
        return 0;
    }

    /// Presses the keys in order and releases them in reverse, as a user types a chord.
    void Type(std::initializer_list<xcb_keysym_t> keys) {
        for (const xcb_keysym_t key : keys)
            Fake(XCB_KEY_PRESS, key);
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
            Fake(XCB_KEY_RELEASE, *key);
        xcb_flush(m_connection.get());
    }

    /// Grabs a key with exactly these modifiers on the root window; true when granted.
    bool Grab(xcb_keysym_t keysym, quint16 modifiers) {
        const std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(
                m_connection.get(),
                xcb_grab_key_checked(m_connection.get(), 0, m_root, modifiers, Key(keysym),
                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)),
            &std::free);
        return !error;
    }

    /// Gives a window the keyboard focus, as a window manager does.
    void Focus(xcb_window_t window) {
        xcb_set_input_focus(m_connection.get(), XCB_INPUT_FOCUS_POINTER_ROOT, window,
                            XCB_CURRENT_TIME);
        Sync(m_connection.get());
    }

    /// Lets every grab of a key go.
    void Ungrab(xcb_keysym_t keysym) {
        xcb_ungrab_key(m_connection.get(), Key(keysym), m_root, XCB_MOD_MASK_ANY);
        Sync(m_connection.get());
    }

private:
    void Fake(quint8 type, xcb_keysym_t keysym) {
        xcb_test_fake_input(m_connection.get(), type, Key(keysym), XCB_CURRENT_TIME, m_root, 0, 0,
                            0);
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> m_connection;
    std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> m_symbols;
    xcb_window_t m_root;
};

class GlobalShortcutsX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb") || QtConnection() == nullptr)
            GTEST_SKIP() << "skipped: needs an X server (run through xvfb-run)";
        // Started from a Wayland desktop, xvfb-run passes that session's variables on.
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("XDG_SESSION_TYPE");
        m_other = std::make_unique<OtherClient>();
        m_ctrlAlt = quint16(XCB_MOD_MASK_CONTROL | m_other->Bit(kAltL));
        m_locks = {0, XCB_MOD_MASK_LOCK, m_other->Bit(kNumLock),
                   quint16(XCB_MOD_MASK_LOCK | m_other->Bit(kNumLock))};
        ASSERT_NE(m_other->Bit(kAltL), 0);
        ASSERT_NE(m_other->Bit(kNumLock), 0);
    }

    /// Whether the other client can grab the chord with every combination of the locks, and
    /// then lets them go again: true when none of them is held.
    bool Free(xcb_keysym_t key, quint16 modifiers) {
        Sync(QtConnection());  // the shortcuts' releases reach the server first
        bool free = true;
        for (const quint16 locks : m_locks)
            free = m_other->Grab(key, modifiers | locks) && free;
        m_other->Ungrab(key);
        return free;
    }

    std::unique_ptr<OtherClient> m_other;
    quint16 m_ctrlAlt = 0;
    std::vector<quint16> m_locks;
};

TEST_F(GlobalShortcutsX11, ATypedChordRunsTheHandlerWithItsIdWhateverLocksAreOn) {
    const std::unique_ptr<GlobalShortcuts> shortcuts = MakeDesktopShortcuts();
    std::vector<int> calls;
    test::EventWaiter waiter;
    shortcuts->SetHandler([&](int id) {
        calls.push_back(id);
        waiter.Poke();
    });
    constexpr int kShifted = 3;
    constexpr int kBang = 4;
    ASSERT_EQ(shortcuts->Register(kStop, QStringLiteral("Ctrl+Alt+S")), QString());
    ASSERT_EQ(shortcuts->Register(kMute, QStringLiteral("Ctrl+Alt+M")), QString());
    ASSERT_EQ(shortcuts->Register(kShifted, QStringLiteral("Ctrl+Alt+Shift+S")), QString());
    // On the shifted level of the 1 key: typed with Shift.
    ASSERT_EQ(shortcuts->Register(kBang, QStringLiteral("Ctrl+Alt+!")), QString());

    const struct {
        const char* Name;
        xcb_keysym_t Lock;
    } rows[] = {{"no lock on", 0}, {"CapsLock on", kCapsLock}, {"NumLock on", kNumLock}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        calls.clear();
        if (row.Lock != 0) m_other->Type({row.Lock});
        m_other->Type({kControlL, kAltL, kS});
        m_other->Type({kControlL, kAltL, kShiftL, kS});
        m_other->Type({kControlL, kS});  // no shortcut: it reaches no handler
        m_other->Type({kControlL, kAltL, kShiftL, kExclam});
        m_other->Type({kControlL, kAltL, kM});
        // The server reports in order: a call the last chord's does not follow came before it.
        EXPECT_TRUE(waiter.RunUntil([&] { return calls.size() >= 4; }));
        EXPECT_EQ(calls, (std::vector<int>{kStop, kShifted, kBang, kMute}));
        if (row.Lock != 0) m_other->Type({row.Lock});
    }
}

/// A window of the program that keeps the keys pressed in it.
class KeyCounter : public QWidget {
public:
    std::vector<int> Keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { Keys.push_back(event->key()); }
};

TEST_F(GlobalShortcutsX11, AChordTypedIntoTheProgramsOwnWindowRunsTheHandlerAndNotTheWindow) {
    const std::unique_ptr<GlobalShortcuts> shortcuts = MakeDesktopShortcuts();
    std::vector<int> calls;
    test::EventWaiter waiter;
    shortcuts->SetHandler([&](int id) {
        calls.push_back(id);
        waiter.Poke();
    });
    ASSERT_EQ(shortcuts->Register(kStop, QStringLiteral("Ctrl+Alt+S")), QString());
    KeyCounter window;
    window.setGeometry(50, 50, 100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    m_other->Focus(xcb_window_t(window.winId()));

    m_other->Type({kControlL, kAltL, kS});
    EXPECT_TRUE(waiter.RunUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, std::vector<int>{kStop});
    // The modifiers reach the window before the chord is complete; the chord's key does not.
    EXPECT_EQ(std::count(window.Keys.begin(), window.Keys.end(), int(Qt::Key_S)), 0);
}

TEST_F(GlobalShortcutsX11, AChordAnotherClientHoldsIsRefusedAndNothingOfItStaysGrabbed) {
    // The other client holds the chord with one combination of the locks; the shortcuts grab
    // the others first, and must let them go.
    for (const quint16 held : m_locks) {
        SCOPED_TRACE(held);
        const std::unique_ptr<GlobalShortcuts> shortcuts = MakeDesktopShortcuts();
        ASSERT_TRUE(m_other->Grab(kS, m_ctrlAlt | held));
        const QString reason = shortcuts->Register(kStop, QStringLiteral("Ctrl+Alt+S"));
        EXPECT_TRUE(reason.contains(QStringLiteral("Ctrl+Alt+S"))) << reason.toStdString();
        m_other->Ungrab(kS);
        EXPECT_TRUE(Free(kS, m_ctrlAlt));

        // Given back, the chord registers.
        EXPECT_EQ(shortcuts->Register(kStop, QStringLiteral("Ctrl+Alt+S")), QString());
    }
}

TEST_F(GlobalShortcutsX11, EveryWayOfLettingAChordGoGivesItBack) {
    using Action = std::function<void(std::unique_ptr<GlobalShortcuts>&)>;
    const struct {
        const char* Name;
        Action LetGo;
    } rows[] = {
        {"unregistered", [](auto& shortcuts) { shortcuts->Unregister(kStop); }},
        {"its id given another chord",
         [](auto& shortcuts) {
             EXPECT_EQ(shortcuts->Register(kStop, QStringLiteral("Ctrl+Alt+M")), QString());
         }},
        {"its id given no chord",
         [](auto& shortcuts) { EXPECT_EQ(shortcuts->Register(kStop, QString()), QString()); }},
        {"the shortcuts ended", [](auto& shortcuts) { shortcuts.reset(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        std::unique_ptr<GlobalShortcuts> shortcuts = MakeDesktopShortcuts();
        ASSERT_EQ(shortcuts->Register(kStop, QStringLiteral("Ctrl+Alt+S")), QString());
        EXPECT_FALSE(Free(kS, m_ctrlAlt));
        row.LetGo(shortcuts);
        EXPECT_TRUE(Free(kS, m_ctrlAlt));
    }
}

TEST_F(GlobalShortcutsX11, OneChordServesOneId) {
    const std::unique_ptr<GlobalShortcuts> shortcuts = MakeDesktopShortcuts();
    ASSERT_EQ(shortcuts->Register(kStop, QStringLiteral("Ctrl+Alt+S")), QString());
    EXPECT_FALSE(shortcuts->Register(kMute, QStringLiteral("Ctrl+Alt+S")).isEmpty());
    // The refused id's release leaves the other's grab alone.
    shortcuts->Unregister(kMute);
    EXPECT_FALSE(Free(kS, m_ctrlAlt));
    // The same chord again under its own id is no conflict.
    EXPECT_EQ(shortcuts->Register(kStop, QStringLiteral("Ctrl+Alt+S")), QString());
}

TEST_F(GlobalShortcutsX11, AKeyTheKeyboardLacksIsRefused) {
    const std::unique_ptr<GlobalShortcuts> shortcuts = MakeDesktopShortcuts();
    // Xvfb's keyboard is a US one, without Ä.
    ASSERT_EQ(m_other->Key(0xe4), 0);
    EXPECT_FALSE(shortcuts->Register(kStop, QStringLiteral("Ctrl+Alt+Ä")).isEmpty());
}

}  // namespace
}  // namespace parlovox::platform

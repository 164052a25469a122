#pragma once

#include "platform/shortcut/GlobalShortcuts.h"
#include "platform/shortcut/x11/KeyChord.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>

#include <xcb/xcb.h>

#include <map>

namespace parlovox::platform {

/// Global shortcuts on an X server: each chord is a passive key grab on the root window, made
/// on Qt's own connection, whose presses arrive through Qt's native event filter.
class X11GlobalShortcuts final : public GlobalShortcuts, private QAbstractNativeEventFilter {
public:
    /// connection is Qt's connection to the X server; it must outlive this object.
    /// `limits` is what Limits() says (XWayland in a Wayland session sees only the keys typed
    /// into X11 programs).
    explicit X11GlobalShortcuts(xcb_connection_t* connection, QString limits = {});
    ~X11GlobalShortcuts() override;
    X11GlobalShortcuts(const X11GlobalShortcuts&) = delete;
    X11GlobalShortcuts& operator=(const X11GlobalShortcuts&) = delete;

    [[nodiscard]] QString Register(int id, const QString& keys) override;
    void Unregister(int id) override;
    void SetHandler(std::function<void(int id)> handler) override;
    [[nodiscard]] QString Limits() const override { return m_limits; }

private:
    /// One registered chord: its key, its modifier bits, and every modifier set grabbed for it
    /// (the chord alone and with NumLock and CapsLock on).
    struct Grab {
        xcb_keycode_t Keycode = 0;
        quint16 Modifiers = 0;
        quint16 Ignored = 0;  // the lock bits a press may carry besides Modifiers
        QList<quint16> ModifierSets;
    };

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void Release(const Grab& grab);

    xcb_connection_t* const m_connection;
    const QString m_limits;
    const xcb_window_t m_root;
    std::map<int, Grab> m_grabs;
    std::function<void(int id)> m_handler;
    ChordRepeatGuard m_repeats;
    /// The receiver of posted handler calls: those still pending go with it.
    QObject m_calls;
};

}  // namespace parlovox::platform

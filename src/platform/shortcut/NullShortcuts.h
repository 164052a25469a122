#pragma once

#include "platform/shortcut/GlobalShortcuts.h"

namespace parlovox::platform {

/// Where no desktop session can take global shortcuts: none is ever registered.
class NullShortcuts final : public GlobalShortcuts {
public:
    QString Register(int, const QString& keys) override {
        if (keys.isEmpty()) return {};
        return QStringLiteral("Global shortcuts need an X11 desktop session.");
    }
    void Unregister(int) override {}
    void SetHandler(std::function<void(int)>) override {}
};

}  // namespace parlovox::platform

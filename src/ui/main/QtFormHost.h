#pragma once

#include "app/FormHost.h"

#include <QDialog>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <any>
#include <functional>
#include <optional>

namespace parlovox::ui {

/// Opens the secondary windows, each made by the factory registered for its form name; a
/// dialog shown as modal runs until it closes. A window closed by the user counts as unloaded.
class QtFormHost final : public app::FormHost {
public:
    using Factory = std::function<QWidget*(QWidget* owner)>;
    /// Makes a dialog from what its opener hands it (see FormHost::ShowModalForm). The dialog
    /// may keep the hand-off only while it runs.
    template <typename HandOff>
    using HandOffFactory = std::function<QDialog*(QWidget* owner, HandOff& handOff)>;

    explicit QtFormHost(QWidget* owner) : m_owner(owner) {}
    ~QtFormHost() override;
    QtFormHost(const QtFormHost&) = delete;
    QtFormHost& operator=(const QtFormHost&) = delete;

    void Register(const QString& name, Factory factory) {
        m_factories.insert(name, [factory = std::move(factory)](QWidget* owner, const std::any&) {
            return factory(owner);
        });
    }
    /// A window that is made only from a hand-off of this type: shown without one, it does
    /// not open.
    template <typename HandOff>
    void Register(const QString& name, HandOffFactory<HandOff> factory) {
        m_factories.insert(
            name,
            [factory = std::move(factory)](QWidget* owner, const std::any& handOff) -> QWidget* {
                HandOff* const given = app::HandOffAs<HandOff>(handOff);
                return given != nullptr ? factory(owner, *given) : nullptr;
            });
    }

    void ShowForm(const QString& name, bool modal) override { Show(name, modal, {}); }
    void UnloadForm(const QString& name) override;
    [[nodiscard]] bool IsFormLoaded(const QString& name) const override;
    void MoveForm(const QString& name, int left, int top) override;
    void FocusForm(const QString& name) override;

    [[nodiscard]] QWidget* Form(const QString& name) const { return m_loaded.value(name); }

    /// Where a window of this size goes: centred on the owner, or on the screen while the
    /// owner is hidden or minimised.
    [[nodiscard]] QPoint CentreFor(const QSize& size) const;

private:
    using AnyFactory = std::function<QWidget*(QWidget* owner, const std::any& handOff)>;

    void ShowModalFormWith(const QString& name, const std::any& handOff) override {
        Show(name, true, handOff);
    }
    void Show(const QString& name, bool modal, const std::any& handOff);

    QWidget* m_owner;
    QHash<QString, AnyFactory> m_factories;
    QHash<QString, QPointer<QWidget>> m_loaded;
    QHash<QString, QPoint> m_placeNext;  // where a window not yet open goes
    // The context of the connections to the windows' destruction: it goes first when the host
    // goes, so a window that outlives the host (a child of the owner) never calls into it.
    QObject m_connections;
};

}  // namespace parlovox::ui

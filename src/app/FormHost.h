#pragma once

#include <QString>

#include <any>

namespace parlovox::app {

/// Opens and closes the secondary windows by their form name ("TipFrm", "LangFRM", ...).
class FormHost {
public:
    virtual ~FormHost() = default;
    /// Shows a window, loading it first if needed; a modal one returns when it has closed.
    virtual void ShowForm(const QString& name, bool modal) = 0;
    /// Shows a window modally that is made from what the code opening it hands it (see
    /// FormHandOffs.h): the values it opens on, and where it leaves its answer, which the
    /// opener reads once this returns. The hand-off lives only as long as this call; a window
    /// made for another hand-off type is not shown.
    template <typename HandOff>
    void ShowModalForm(const QString& name, HandOff& handOff) {
        ShowModalFormWith(name, std::any(&handOff));
    }
    virtual void UnloadForm(const QString& name) = 0;
    [[nodiscard]] virtual bool IsFormLoaded(const QString& name) const = 0;
    /// Places a window's top-left corner at a screen position, in pixels.
    virtual void MoveForm(const QString& name, int left, int top) = 0;
    /// Gives an open window the focus.
    virtual void FocusForm(const QString& name) = 0;

protected:
    /// `handOff` holds a pointer to the opener's hand-off; read it with HandOffAs.
    virtual void ShowModalFormWith(const QString& name, const std::any& handOff) = 0;
};

/// The opener's hand-off given to ShowModalForm, or nullptr when the window was shown without
/// one of that type.
template <typename HandOff>
[[nodiscard]] HandOff* HandOffAs(const std::any& handOff) {
    HandOff* const* given = std::any_cast<HandOff*>(&handOff);
    return given != nullptr ? *given : nullptr;
}

}  // namespace parlovox::app

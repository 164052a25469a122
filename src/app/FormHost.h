#pragma once

#include <QString>

namespace parlovox::app {

/// Opens and closes the secondary windows by their form name ("TipFrm", "LangFRM", ...).
class FormHost {
public:
    virtual ~FormHost() = default;
    /// Shows a window, loading it first if needed; a modal one returns when it has closed.
    virtual void ShowForm(const QString& name, bool modal) = 0;
    virtual void UnloadForm(const QString& name) = 0;
    [[nodiscard]] virtual bool IsFormLoaded(const QString& name) const = 0;
    /// Places a window's top-left corner at a screen position, in pixels.
    virtual void MoveForm(const QString& name, int left, int top) = 0;
    /// Gives an open window the focus.
    virtual void FocusForm(const QString& name) = 0;
};

}  // namespace parlovox::app

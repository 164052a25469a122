#pragma once

#include "app/FormHost.h"
#include "platform/instance/InstanceLock.h"
#include "platform/store/SettingsStore.h"
#include "sim/Trace.h"
#include "ui/main/MainFrmView.h"
#include "ui/windows/QuickMsgController.h"

#include <QSet>

#include <any>
#include <functional>

namespace parlovox::sim {

/// The main window's widgets, as trace lines.
class TraceView final : public ui::MainFrmView {
public:
    explicit TraceView(TraceSink& sink) : m_sink(sink) {}
    void SetCaption(ui::ControlName control, const QString& text) override;
    void SetEnabled(ui::ControlName control, bool enabled) override;
    void SetVisible(ui::ControlName control, bool visible) override;
    void SetCheck(ui::ControlName, int) override {}
    void SetText(ui::ControlName, const QString&) override {}
    void SetSchemeList(const QStringList&, int) override {}
    void SetWindowWidthTwips(int) override {}
    void SetTrayIcon(bool) override {}
    void ListChanged(const controls::CoolListChange& change) override;

private:
    TraceSink& m_sink;
};

/// The secondary windows, as trace lines. A modal window does what the script said it should
/// (through Behave) and is closed again before ShowForm returns.
class TraceForms final : public app::FormHost {
public:
    explicit TraceForms(TraceSink& sink) : m_sink(sink) {}
    void ShowForm(const QString& name, bool modal) override { Show(name, modal, {}); }
    void UnloadForm(const QString& name) override;
    bool IsFormLoaded(const QString& name) const override { return m_loaded.contains(name); }
    void MoveForm(const QString&, int, int) override {}
    void FocusForm(const QString&) override {}

    /// What a modal window does while it is open (the user's scripted actions), with what its
    /// opener handed it (read with app::HandOffAs; empty when nothing was).
    std::function<void(const QString& name, const std::any& handOff)> Behave;
    /// Called when a window that is not modal has opened.
    std::function<void(const QString& name)> Opened;

private:
    void ShowModalFormWith(const QString& name, const std::any& handOff) override {
        Show(name, true, handOff);
    }
    void Show(const QString& name, bool modal, const std::any& handOff);

    TraceSink& m_sink;
    QSet<QString> m_loaded;
};

/// The settings store, with every write and deletion traced first.
class TracingStore final : public platform::SettingsStore {
public:
    TracingStore(platform::SettingsStore& store, TraceSink& sink) : m_store(store), m_sink(sink) {}
    std::optional<platform::StoredValue> Read(const QString& keyPath,
                                              const QString& name) const override {
        return m_store.Read(keyPath, name);
    }
    QList<platform::StoredEntry> Values(const QString& keyPath) const override {
        return m_store.Values(keyPath);
    }
    bool KeyExists(const QString& keyPath) const override { return m_store.KeyExists(keyPath); }
    void Write(const QString& keyPath, const QString& name,
               const platform::StoredValue& value) override;
    void Remove(const QString& keyPath, const QString& name) override;
    bool Refresh() override { return m_store.Refresh(); }

private:
    platform::SettingsStore& m_store;
    TraceSink& m_sink;
};

/// The quick message bar's widgets: nothing to draw.
class NullQuickMsgView final : public ui::QuickMsgView {
public:
    void SetQuicTextBox(const QString&, int) override {}
    void SelectQuicTextBox(int, int) override {}
    void SetSendButtEnabled(bool) override {}
    void FocusQuicTextBox() override {}
};

/// Another copy runs or not, as the script says.
class FlagLock final : public platform::InstanceLock {
public:
    explicit FlagLock(bool another) : m_another(another) {}
    bool AnotherCopyRunning() override { return m_another; }

private:
    bool m_another;
};

}  // namespace parlovox::sim

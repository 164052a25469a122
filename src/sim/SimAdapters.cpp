#include "sim/SimAdapters.h"

namespace parlovox::sim {

void TraceView::SetCaption(ui::ControlName control, const QString& text) {
    m_sink.Write(TraceLine("caption").Add("control", control.Text()).Add("text", text));
}

void TraceView::SetEnabled(ui::ControlName control, bool enabled) {
    m_sink.Write(TraceLine("enabled").Add("control", control.Text()).Add("value", enabled));
}

void TraceView::SetVisible(ui::ControlName control, bool visible) {
    m_sink.Write(TraceLine("visible").Add("control", control.Text()).Add("value", visible));
}

void TraceView::ListChanged(const controls::CoolListChange& change) {
    TraceLine line("list");
    switch (change.What) {
        case controls::CoolListChange::Kind::Add:
            line.Add("op", "add").Add("key", change.Key).Add("caption", change.Caption);
            line.Add("text", change.Text).Add("selected", change.Selected);
            break;
        case controls::CoolListChange::Kind::EditCaption:
            line.Add("op", "edit").Add("key", change.Key).Add("caption", change.Caption);
            break;
        case controls::CoolListChange::Kind::EditText:
            line.Add("op", "edit").Add("key", change.Key).Add("text", change.Text);
            break;
        case controls::CoolListChange::Kind::Remove:
            line.Add("op", "remove").Add("key", change.Key);
            break;
        case controls::CoolListChange::Kind::Clear:
            line.Add("op", "clear");
            break;
    }
    m_sink.Write(line);
}

void TraceForms::Show(const QString& name, bool modal, const std::any& handOff) {
    m_sink.Write(TraceLine("form").Add("op", "show").Add("name", name).Add("modal", modal));
    m_loaded.insert(name);
    if (!modal) {
        if (Opened) Opened(name);
        return;
    }
    if (Behave) Behave(name, handOff);
    UnloadForm(name);
}

void TraceForms::UnloadForm(const QString& name) {
    if (!m_loaded.remove(name)) return;
    m_sink.Write(TraceLine("form").Add("op", "unload").Add("name", name));
}

void TracingStore::Write(const QString& keyPath, const QString& name,
                         const platform::StoredValue& value) {
    const QString text = std::holds_alternative<QString>(value)
                             ? std::get<QString>(value)
                             : QString::fromLatin1(std::get<QByteArray>(value).toHex());
    m_sink.Write(TraceLine("store")
                     .Add("op", "set")
                     .Add("key", keyPath)
                     .Add("name", name)
                     .Add("value", text));
    m_store.Write(keyPath, name, value);
}

void TracingStore::Remove(const QString& keyPath, const QString& name) {
    m_sink.Write(TraceLine("store").Add("op", "delete").Add("key", keyPath).Add("name", name));
    m_store.Remove(keyPath, name);
}

}  // namespace parlovox::sim

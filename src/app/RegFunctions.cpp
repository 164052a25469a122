#include "app/RegFunctions.h"

#include "platform/PlatformError.h"

namespace parlovox::app {
namespace {

RegValue FromStored(const platform::StoredValue& stored, bool cutAtNull) {
    if (const auto* text = std::get_if<QString>(&stored)) {
        return cutAtNull ? TrimAtNull(*text) : *text;
    }
    const QByteArray& bytes = std::get<QByteArray>(stored);
    const auto byteAt = [&](qsizetype i) { return i < bytes.size() ? quint8(bytes.at(i)) : 0u; };
    return qint16(quint16(byteAt(0) | (byteAt(1) << 8)));
}

}  // namespace

QString RegValueText(const RegValue& value) {
    if (const auto* text = std::get_if<QString>(&value)) return *text;
    if (const auto* number = std::get_if<qint16>(&value)) return QString::number(*number);
    return {};
}

QString TrimAtNull(const QString& text) {
    const qsizetype at = text.indexOf(QChar(u'\0'));
    return at < 0 ? text : text.left(at);
}

RegValue RegFunctions::QueryValue(const QString& keyPath, const QString& name) const {
    const auto stored = m_store.Read(keyPath, name);
    if (!stored) return {};
    return FromStored(*stored, true);
}

RegValue RegFunctions::GetString(const QString& keyPath, const QString& name) const {
    return QueryValue(keyPath, name);
}

QString RegFunctions::GetText(const QString& keyPath, const QString& name) const {
    return RegValueText(GetString(keyPath, name));
}

void RegFunctions::SaveString(const QString& keyPath, const QString& name, const QString& text) {
    if (keyPath.isEmpty()) return;
    try {
        m_store.Write(keyPath, name, text);
    } catch (const platform::PlatformError&) {
        // A store that cannot be written says so itself; the program goes on.
    }
}

QList<std::pair<QString, QString>> RegFunctions::EnumValues(const QString& keyPath) const {
    QList<std::pair<QString, QString>> values;
    for (const platform::StoredEntry& entry : m_store.Values(keyPath)) {
        values.append({entry.Name, RegValueText(FromStored(entry.Value, false))});
    }
    return values;
}

void RegFunctions::DeleteValue(const QString& keyPath, const QString& name) {
    try {
        m_store.Remove(keyPath, name);
    } catch (const platform::PlatformError&) {
        // As with writes: a failure leaves the value where it was.
    }
}

}  // namespace parlovox::app

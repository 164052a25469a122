#include "charserver/options/OutputOptions.h"

#include "platform/PlatformError.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace parlovox::platform {
namespace {

const QString kSpokenAudio = QStringLiteral("SpokenAudio");
const QString kVolume = QStringLiteral("Volume");
const QString kSpeechSpeed = QStringLiteral("SpeechSpeed");
const QString kDevice = QStringLiteral("Device");

std::optional<QString> TextValue(const SettingsStore& store, const QString& name) {
    const std::optional<StoredValue> value = store.Read(OutputOptionsKey(), name);
    if (!value) return std::nullopt;
    if (const auto* text = std::get_if<QString>(&*value)) return *text;
    return std::nullopt;
}

int Number(const SettingsStore& store, const QString& name, int fallback, int low, int high) {
    const std::optional<QString> text = TextValue(store, name);
    if (!text) return fallback;
    bool ok = false;
    const int number = text->trimmed().toInt(&ok);
    return ok ? std::clamp(number, low, high) : fallback;
}

}  // namespace

QString OutputOptionsKey() {
    return QStringLiteral("Software\\Parlovox Agent\\Output");
}

OutputOptions LoadOutputOptions(const SettingsStore& store) {
    OutputOptions options;
    options.SpokenAudio = TextValue(store, kSpokenAudio).value_or(QStringLiteral("1")).trimmed() !=
                          QLatin1String("0");
    options.Volume =
        Number(store, kVolume, options.Volume, OutputOptions::MinVolume, OutputOptions::MaxVolume);
    options.SpeechSpeed = Number(store, kSpeechSpeed, options.SpeechSpeed, OutputOptions::MinSpeed,
                                 OutputOptions::MaxSpeed);
    options.Device = TextValue(store, kDevice).value_or(QString());
    return options;
}

void SaveOutputOptions(SettingsStore& store, const OutputOptions& options) {
    const QString key = OutputOptionsKey();
    const std::pair<QString, QString> values[] = {
        {kSpokenAudio, options.SpokenAudio ? QStringLiteral("1") : QStringLiteral("0")},
        {kVolume, QString::number(std::clamp(options.Volume, OutputOptions::MinVolume,
                                             OutputOptions::MaxVolume))},
        {kSpeechSpeed, QString::number(std::clamp(options.SpeechSpeed, OutputOptions::MinSpeed,
                                                  OutputOptions::MaxSpeed))},
        {kDevice, options.Device},
    };
    // Each value is handed to the store even when one fails: a store that cannot write now may
    // keep them all and write them later.
    std::optional<PlatformError> failed;
    for (const auto& [name, value] : values) {
        try {
            store.Write(key, name, value);
        } catch (const PlatformError& error) {
            if (!failed) failed = error;
        }
    }
    if (failed) throw *failed;
}

OutputOptionsFollower::OutputOptionsFollower(SettingsStore& store, Changed changed)
    : m_store(store), m_changed(std::move(changed)), m_current(LoadOutputOptions(store)) {}

void OutputOptionsFollower::Poll() {
    if (!m_store.Refresh()) return;
    OutputOptions now = LoadOutputOptions(m_store);
    if (now == m_current) return;
    m_current = std::move(now);
    if (m_changed) m_changed(m_current);
}

}  // namespace parlovox::platform

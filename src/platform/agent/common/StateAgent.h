#pragma once

#include "platform/agent/Agent.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace parlovox::platform {

/// The speech settings stored in a character file; 0 means the speech engine's default.
struct CharacterVoice {
    quint32 Speed = 0;   ///< words per minute
    quint16 Pitch = 0;   ///< Hz
    quint16 Gender = 0;  ///< 0 neutral, 1 female, 2 male
    quint16 Age = 0;
};

/// One operation the program asked of the agent.
struct AgentOperation {
    QString Op;     ///< "Load", "Commands.Add", "LanguageID", "Balloon.Style", "MoveTo", "Play",
                    ///< "Speak", "Show", "Hide", "Stop", "Unload", "PropertySheet", and for
                    ///< every character at once "StopTalking", "Muted", "KeepUp"
    QString Id;     ///< the character id; empty for PropertySheet, StopTalking, Muted, KeepUp
    QString Text;   ///< Load: file path; Commands.Add: name; Play: animation; Speak: the text
                    ///< spoken; PropertySheet: page
    QString Extra;  ///< Commands.Add: caption; Speak: sound path
    /// Speak: the balloon's text, when it is not the text spoken (SpeakShown).
    std::optional<QString> Shown;
    qint32 A = 0;  ///< MoveTo x; LanguageID, Balloon.Style, Muted (0 or 1) and KeepUp (seconds)
                   ///< value; Commands.Add enabled
    qint32 B = 0;  ///< MoveTo y
};

/// An agent that shows nothing but keeps each loaded character's state exactly as the
/// contract's getters report it: visible, position, size, language and balloon style after
/// every request so far. Requests are performed the moment they are queued (there is nothing
/// to wait for), so Stop has nothing to end.
class StateAgent : public Agent {
public:
    struct Config {
        bool Installed = true;
        bool Audio = true;
        bool AudioFails = false;  ///< reading the audio flag fails
        QList<qint16> Languages{1033};
        qint32 Width = 100;
        qint32 Height = 120;
    };

    explicit StateAgent(Config config) : m_config(std::move(config)) {}

    void Connect() override;
    AgentRequest Load(const QString& characterId, const QString& filePath) override;
    std::shared_ptr<AgentCharacter> Character(const QString& characterId) override;
    void Unload(const QString& characterId) override;
    bool AudioOutputEnabled() const override;
    void ShowPropertySheet(const QString& page) override;
    void SetEventSink(AgentEvents* sink) override { m_sink = sink; }
    void StopTalking() override;
    void SetMuted(bool muted) override;
    [[nodiscard]] bool Muted() const override { return m_muted; }
    void SetKeepUpSeconds(int seconds) override;

    /// Where the agent's notifications go.
    [[nodiscard]] AgentEvents* EventSink() const { return m_sink; }
    /// The loaded ids in load order.
    [[nodiscard]] QStringList LoadedIds() const { return m_order; }
    [[nodiscard]] bool PropertySheetVisible() const { return m_propertySheetVisible; }
    /// The last keep-up limit set (0: off).
    [[nodiscard]] int KeepUpSeconds() const { return m_keepUpSeconds; }

protected:
    /// Every operation the program asks for passes here before it is carried out, whether it
    /// then succeeds or not. Throwing PlatformError makes the operation fail.
    virtual void Note(const AgentOperation& operation) { (void)operation; }
    /// The name stored in the character file at a path; throws PlatformError when the file
    /// cannot be loaded.
    [[nodiscard]] virtual QString NameOfFile(const QString& filePath) const = 0;

    /// What a character file says of the character; a size of 0 means the configured size.
    struct FileCharacter {
        QString Name;
        qint32 Width = 0;
        qint32 Height = 0;
        CharacterVoice Voice;
    };
    /// The character stored in a file: by default its name (NameOfFile) and the configured
    /// size. Throws PlatformError when the file cannot be loaded.
    [[nodiscard]] virtual FileCharacter CharacterOfFile(const QString& filePath) const {
        return {NameOfFile(filePath), 0, 0, {}};
    }

    /// Whether characters can speak a language: setting a language without a voice leaves the
    /// old one. By default, the configured languages.
    [[nodiscard]] virtual bool HasVoice(qint16 language) const {
        return m_config.Languages.contains(language);
    }
    /// Every operation that succeeded passes here after it was carried out: a Load once the
    /// character is loaded, an Unload once it is gone, a character's request once it is queued,
    /// StopTalking, Muted and KeepUp once the agent took them.
    virtual void Performed(const AgentOperation& operation) { (void)operation; }
    /// The speech settings of a loaded character's file; throws PlatformError when no
    /// character is loaded under the id.
    [[nodiscard]] CharacterVoice VoiceOf(const QString& characterId) const;

    [[nodiscard]] const Config& Configuration() const { return m_config; }

private:
    class Char;
    AgentRequest Request(const AgentOperation& operation);
    void RequireInstalled() const;

    Config m_config;
    AgentEvents* m_sink = nullptr;
    QHash<QString, std::shared_ptr<Char>> m_chars;  // by case-folded id
    QStringList m_order;                            // ids in load order
    qint64 m_nextRequest = 1;
    bool m_propertySheetVisible = false;
    bool m_muted = false;
    int m_keepUpSeconds = 0;
};

}  // namespace parlovox::platform

#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <functional>
#include <map>
#include <span>

namespace parlovox::speech {

/// One voice as the synthesiser lists it.
struct InstalledVoice {
    /// Its file below the voices folder: "gmw/en-US"; "mb/..." for MBROLA, "!v/..." for a variant.
    QByteArray Identifier;
    /// The languages it speaks, most preferred first: "en-us", "en".
    QList<QByteArray> Languages;
};

/// Which language identifiers have a voice. Built from the synthesiser's list by language,
/// never from guessed voice names: a language counts when an ordinary voice (not MBROLA, whose
/// voices are listed even when their data is not installed, and not a variant) speaks it, and
/// when selecting the language really gives a voice of that language.
class VoiceTable {
public:
    /// Answers whether selecting a language tag gives a voice of that language.
    using Selectable = std::function<bool(const char* tag)>;

    VoiceTable() = default;
    VoiceTable(std::span<const InstalledVoice> voices, const Selectable& selectable);

    [[nodiscard]] bool Available(qint16 id) const { return m_tags.contains(id); }
    /// The available identifiers in ascending order.
    [[nodiscard]] QList<qint16> AvailableIds() const;
    /// The tag to select for an available identifier, nullptr for any other.
    [[nodiscard]] const char* Tag(qint16 id) const;

    /// True for a voice that may be selected for its language.
    [[nodiscard]] static bool Usable(const InstalledVoice& voice);
    /// True when a voice's language serves a tag: equal, or one a dialect of the other
    /// ("fr" and "fr-fr", "en-us" and "en").
    [[nodiscard]] static bool Serves(const QByteArray& language, const char* tag);

private:
    std::map<qint16, const char*> m_tags;
};

}  // namespace parlovox::speech

#include "charserver/speech/espeak/VoiceTable.h"

#include "charserver/speech/LanguageTags.h"

#include <algorithm>

namespace parlovox::speech {

VoiceTable::VoiceTable(std::span<const InstalledVoice> voices, const Selectable& selectable) {
    for (const LanguageTag& entry : LanguageTags()) {
        const bool spoken = std::ranges::any_of(voices, [&](const InstalledVoice& voice) {
            return Usable(voice) &&
                   std::ranges::any_of(voice.Languages, [&](const QByteArray& language) {
                       return Serves(language, entry.Tag);
                   });
        });
        if (spoken && selectable(entry.Tag)) m_tags.emplace(entry.Id, entry.Tag);
    }
}

QList<qint16> VoiceTable::AvailableIds() const {
    QList<qint16> ids;
    ids.reserve(static_cast<qsizetype>(m_tags.size()));
    for (const auto& [id, tag] : m_tags)
        ids.append(id);
    return ids;
}

const char* VoiceTable::Tag(qint16 id) const {
    const auto found = m_tags.find(id);
    return found == m_tags.end() ? nullptr : found->second;
}

bool VoiceTable::Usable(const InstalledVoice& voice) {
    return !voice.Identifier.isEmpty() && !voice.Identifier.startsWith("mb/") &&
           !voice.Identifier.startsWith("!v/");
}

bool VoiceTable::Serves(const QByteArray& language, const char* tag) {
    const QByteArray wanted = QByteArray(tag).toLower();
    const QByteArray have = language.toLower();
    if (have.isEmpty() || wanted.isEmpty()) return false;
    return have == wanted || have.startsWith(wanted + '-') || wanted.startsWith(have + '-');
}

}  // namespace parlovox::speech

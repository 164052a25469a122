#include "charserver/charfile/CharacterData.h"

namespace parlovox::platform::charfile {

qsizetype CharacterData::FindAnimation(QStringView name) const {
    for (qsizetype i = 0; i < Animations.size(); ++i) {
        if (QStringView(Animations[i].Name).compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

const State* CharacterData::FindState(QStringView name) const {
    for (const State& state : States) {
        if (QStringView(state.Name).compare(name, Qt::CaseInsensitive) == 0) return &state;
    }
    return nullptr;
}

const LocalizedInfo* CharacterData::LocalizedFor(quint16 languageId) const {
    constexpr quint16 PrimaryMask = 0x3FF;
    constexpr quint16 English = 0x09;
    for (const LocalizedInfo& info : Localized) {
        if (info.LanguageId == languageId) return &info;
    }
    for (const LocalizedInfo& info : Localized) {
        if ((info.LanguageId & PrimaryMask) == (languageId & PrimaryMask)) return &info;
    }
    for (const LocalizedInfo& info : Localized) {
        if ((info.LanguageId & PrimaryMask) == English) return &info;
    }
    return Localized.isEmpty() ? nullptr : &Localized.first();
}

QString CharacterData::NameFor(quint16 languageId) const {
    const LocalizedInfo* info = LocalizedFor(languageId);
    return info == nullptr ? QString() : info->Name;
}

}  // namespace parlovox::platform::charfile

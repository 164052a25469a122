#include "app/LanguageTable.h"

namespace parlovox::app {

const std::array<LanguageInfo, 31> Languages{{
    {"Arabic", 1025, "Arabic"},
    {"Basque", 1069, "Basque"},
    {"SimplifiedChinese", 2052, "Chinese (Simplified)"},
    {"TraditionalChinese", 1028, "Chinese (Traditional)"},
    {"Croation", 1050, "Croation"},
    {"Czech", 1029, "Czech"},
    {"Danish", 1030, "Danish"},
    {"Dutch", 1043, "Dutch"},
    {"EnglishUS", 1033, "English (US)"},
    {"EnglishGB", 2057, "English (GB)"},
    {"Finnish", 1035, "Finnish"},
    {"French", 1036, "French"},
    {"German", 1031, "German"},
    {"Greek", 1032, "Greek"},
    {"Hebrew", 1037, "Hebrew"},
    {"Hungarian", 1038, "Hungarian"},
    {"Italian", 1040, "Italian"},
    {"Japanese", 1041, "Japanese"},
    {"Korean", 1042, "Korean"},
    {"Norwegian", 1044, "Norwegian"},
    {"Polish", 1045, "Polish"},
    {"Portuguese", 2070, "Portuguese"},
    {"Portuguese_Brazil", 1046, "Portuguese (Brazil)"},
    {"Romanian", 1048, "Romanian"},
    {"Russian", 1049, "Russian"},
    {"Slovakian", 1051, "Slovakian"},
    {"Slovenian", 1060, "Slovenian"},
    {"Spanish", 3082, "Spanish"},
    {"Swedish", 1053, "Swedish"},
    {"Thai", 1054, "Thai"},
    {"Turkish", 1055, "Turkish"},
}};

void LanguageTable::Build() {
    m_entries.Clear();
    for (const LanguageInfo& language : Languages) {
        m_entries.Add(QString::fromLatin1(language.Name),
                      QLatin1Char('%') + QString::number(language.Id));
    }
}

QString LanguageTable::Entry(const QString& name) const {
    const QString* entry = m_entries.Find(name);
    return entry != nullptr ? *entry : QString();
}

}  // namespace parlovox::app

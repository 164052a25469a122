#include "charserver/speech/LanguageTags.h"

#include <QByteArrayView>

#include <array>

namespace parlovox::speech {

namespace {

// Chinese is spoken as Mandarin in both scripts; the synthesiser's Mandarin voice reads
// simplified and traditional characters.
constexpr std::array<LanguageTag, 35> kTags{{
    {1025, "ar"},    {1027, "ca"},     {1028, "cmn"}, {1029, "cs"}, {1030, "da"}, {1031, "de"},
    {1032, "el"},    {1033, "en-us"},  {1034, "es"},  {1035, "fi"}, {1036, "fr"}, {1037, "he"},
    {1038, "hu"},    {1040, "it"},     {1041, "ja"},  {1042, "ko"}, {1043, "nl"}, {1044, "nb"},
    {1045, "pl"},    {1046, "pt-br"},  {1048, "ro"},  {1049, "ru"}, {1050, "hr"}, {1051, "sk"},
    {1053, "sv"},    {1054, "th"},     {1055, "tr"},  {1060, "sl"}, {1069, "eu"}, {2052, "cmn"},
    {2057, "en-gb"}, {2058, "es-419"}, {2070, "pt"},  {3082, "es"}, {3084, "fr"},
}};

QByteArrayView FirstSubtag(const char* tag) {
    const QByteArrayView whole(tag);
    const qsizetype dash = whole.indexOf('-');
    return dash < 0 ? whole : whole.first(dash);
}

}  // namespace

std::span<const LanguageTag> LanguageTags() {
    return kTags;
}

const char* TagOf(qint16 id) {
    for (const LanguageTag& entry : kTags)
        if (entry.Id == id) return entry.Tag;
    return nullptr;
}

bool SameLanguage(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    return FirstSubtag(a).compare(FirstSubtag(b), Qt::CaseInsensitive) == 0;
}

}  // namespace parlovox::speech

#include "characters/Emoticons.h"

#include <array>
#include <string_view>

namespace parlovox::characters {
namespace {

// Replacement order: emoticons with letters or brackets first, then the faces, then the
// effect codes. The first, "(S)", is the only one matched with its case.
constexpr std::array<std::string_view, 34> kListA{
    "(S)", "(r)", "(y)", "(n)", "(b)", "(d)", "(x)", "(z)", ":-[", ":[", "(})", "({)",
    "(l)", "(u)", "(m)", "(@)", "(&)", "(*)", "(~)", "(8)", "(e)", "(f)", "(w)", "(o)",
    "(k)", "(g)", "(^)", "(p)", "(i)", "(c)", "(t)", "(#)", "(%)", "(?)"};
constexpr std::array<std::string_view, 24> kListB{
    ":-)", ":)", ":-D", ":d", ";-)", ";)", ":-O", ":o", ":-P", ":p", "(h)", ":-@",
    ":@",  ":-S", ":s", ":$", ":-$", ":-(", ":(", ":'(", ":-|", ":|", "(a)", "(6)"};
constexpr std::array<std::string_view, 10> kListC{
    "(lol)", "(birthday)", "(boo)", "(run)", "(whistle)", "(haa)", "(ohh)", "(slap)", "(sniff)",
    "(sigh)"};

QString Latin1(std::string_view text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

void ReplaceCode(QString& text, std::string_view code, const QString& replacement,
                 Qt::CaseSensitivity cs) {
    text.replace(Latin1(code), replacement, cs);
}

EmoticonAction Play(const char* animation) {
    return {EmoticonAction::Kind::Play, QString::fromLatin1(animation), false};
}
EmoticonAction Wav(const char* sound, bool keepPose = false) {
    return {EmoticonAction::Kind::Wav, QString::fromLatin1(sound), keepPose};
}
EmoticonAction Say(const char* text) {
    return {EmoticonAction::Kind::Say, QString::fromLatin1(text), false};
}

}  // namespace

QString ReplaceEmoticons(const QString& text, bool mark, const QString& marker) {
    QString result = mark ? marker + text + marker : text;
    const auto replacementFor = [&](std::string_view code) {
        return mark ? marker + EmoticonPrefix + Latin1(code) + marker : QStringLiteral(" ");
    };
    const auto replaceAll = [&](const auto& codes, bool firstIsExact) {
        for (size_t i = 0; i < codes.size(); ++i) {
            const bool exact = firstIsExact && i == 0;
            ReplaceCode(result, codes[i], replacementFor(codes[i]),
                        exact ? Qt::CaseSensitive : Qt::CaseInsensitive);
        }
    };
    replaceAll(kListA, true);
    replaceAll(kListB, false);
    if (mark) replaceAll(kListC, false);
    return result;
}

QList<EmoticonAction> EmoticonActions(const QString& code) {
    const QString c = code.toLower();
    const auto is = [&](const char* a, const char* b = nullptr) {
        return c == QLatin1String(a) || (b != nullptr && c == QLatin1String(b));
    };
    if (is("(lol)")) return {Wav("laugh")};
    if (is("(run)")) return {Wav("run")};
    if (is("(whistle)")) return {Wav("whistle")};
    if (is("(haa)")) return {Wav("haa")};
    if (is("(ohh)")) return {Wav("ohhh")};
    if (is("(slap)")) return {Wav("slap")};
    if (is("(sniff)")) return {Play("sad"), Wav("sniff", true)};
    if (is("(sigh)")) return {Play("sad"), Wav("sigh", true)};
    if (is(":)", ":-)")) return {Play("pleased")};
    if (is(";)", ";-)")) return {Play("blink"), Play("blink"), Play("pleased")};
    if (is(":$", ":-$")) return {Play("uncertain"), Wav("ting", true)};
    if (is(":-d", ":d")) return {Play("pleased"), Wav("evil-laugh", true)};
    if (is(":-p", ":p")) return {Play("sad"), Wav("yawn", true)};
    if (is(":(", ":-(")) return {Play("sad")};
    if (is(":'(")) return {Play("sad"), Wav("cry", true)};
    if (is(":-|", ":|")) return {Play("uncertain"), Wav("chock", true)};
    if (is(":o", ":-o")) return {Play("surprised"), Wav("gasp", true)};
    if (is(":-s", ":s")) return {Play("confused")};
    if (is(":-@", ":@")) return {Wav("angry")};
    if (is("(a)")) return {Wav("angel")};
    if (is("(l)")) return {Play("pleased"), Wav("heart", true)};
    if (is("(u)")) return {Play("sad"), Wav("broken_heart", true)};
    if (is("({)")) return {Play("pleased"), Wav("boy_hug", true)};
    if (is("(})")) return {Play("pleased"), Wav("girl_hug", true)};
    if (is("(d)")) return {Wav("drink")};
    if (is("(g)")) return {Play("alert"), Wav("gift", true)};
    if (is("(f)")) return {Wav("flower")};
    if (is("(w)")) return {Wav("wilted-flower")};
    if (is("(h)")) return {Wav("yehaa")};
    if (is("(boo)")) return {Play("explain"), Wav("boo", true)};
    if (is("(b)")) return {Wav("burp")};
    if (is("(^)", "(birthday)")) return {Wav("birthday")};
    if (is("(e)")) return {Wav("email")};
    if (is("(k)")) return {Wav("kiss")};
    if (is("(@)")) return {Wav("cat")};
    if (is("(&)")) return {Wav("dog")};
    if (is("(c)")) return {Wav("coffee")};
    if (is("(t)")) return {Wav("ring")};
    if (is("(p)")) return {Wav("camera")};
    if (is("(s)")) return {Wav("snore")};
    if (is("(m)")) return {Wav("MSN")};
    if (is("(o)")) return {Wav("clock")};
    if (is("(*)")) return {Wav("star")};
    if (is("(i)")) return {Wav("light")};
    if (is(":-[", ":[")) return {Wav("bat")};
    if (is("(8)")) return {Wav("music-note")};
    if (is("(y)")) return {Play("congratulate")};
    if (is("(n)")) return {Play("decline")};
    if (is("(6)")) return {Wav("devil")};
    if (is("(r)")) return {Say("rainbow")};
    if (is("(~)")) return {Wav("film_strip")};
    if (is("(x)")) return {Say("girl")};
    if (is("(z)")) return {Say("boy")};
    if (is("(?)")) return {Say("age sex language?")};
    if (is("(%)")) return {Say("chains")};
    if (is("(#)")) return {Say("sunshine")};
    return {{EmoticonAction::Kind::Say, c, false}};
}

}  // namespace parlovox::characters

#include "monitor/TextProcessing.h"

#include "app/TextHelpers.h"

namespace parlovox::monitor {
namespace {

/// The repeat list without its letters (the letters are a to z).
constexpr char16_t kRepeatSymbols[] = u"!?/\\*&^%$#@:\";";

bool InRepeatList(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')) return true;
    for (const char16_t s : kRepeatSymbols) {
        if (s != 0 && s == u) return true;
    }
    return false;
}

QChar Folded(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? QChar(char16_t(u + 32)) : c;
}

}  // namespace

bool IsWordCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

QString ExpandAbbreviation(const QString& text, const QString& abbreviation,
                           const QString& replacement) {
    QString result = text;
    qsizetype start = 0;
    while (!abbreviation.isEmpty()) {
        const qsizetype pos = result.indexOf(abbreviation, start, Qt::CaseInsensitive);
        if (pos < 0) break;
        const qsizetype after = pos + abbreviation.size();
        const bool wordBefore = pos > 0 && IsWordCharacter(result.at(pos - 1));
        const bool wordAfter = after < result.size() && IsWordCharacter(result.at(after));
        if (!wordBefore && !wordAfter) result.replace(pos, abbreviation.size(), replacement);
        // Goes on right after the abbreviation's length, inside or after what was inserted.
        start = pos + abbreviation.size();
    }
    return app::TrimSpaces(result);
}

QString CollapseRepeats(const QString& text) {
    // Runs of different characters never touch after collapsing, so one pass gives what
    // collapsing each listed character in turn gives.
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        qsizetype run = 1;
        if (InRepeatList(c)) {
            while (i + run < text.size() && Folded(text.at(i + run)) == Folded(c))
                ++run;
        }
        if (run >= 3) {
            result += Folded(c);
        } else {
            result += text.mid(i, run);
        }
        i += run;
    }
    return result;
}

QString RepeatText(const QString& text, int count) {
    return text.repeated(qMax(0, count + 2));
}

QString PrepareMessageText(const QString& text, bool autoCorrect) {
    QString result = text;
    if (autoCorrect) {
        result.replace(QStringLiteral("http://www."), UrlTag, Qt::CaseInsensitive);
        result = CollapseRepeats(result);
        result.replace(UrlTag, QStringLiteral("http://www."), Qt::CaseSensitive);
    }
    result = ExpandAbbreviation(result, QStringLiteral("brb"), QStringLiteral("be right back"));
    result = ExpandAbbreviation(result, QStringLiteral("lol"), QStringLiteral("(lol)"));
    result = ExpandAbbreviation(result, QStringLiteral("ic"), QStringLiteral("I see"));
    return result;
}

}  // namespace parlovox::monitor

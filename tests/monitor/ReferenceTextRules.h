#pragma once

// The text rules of the reading path written the plain way, step by step as they are described:
// search from the start, replace in place, go on. They take time that grows with the square of
// the text and serve only to check the program's one-pass versions on many texts.
//
// Case rules as the program has them: abbreviations and "http://www." are found with Qt's
// case-insensitive search; repeat runs and emoticon codes count the letters A to Z as a to z
// and compare every other character exactly.

#include "monitor/TextProcessing.h"

#include <QString>
#include <QStringList>

namespace parlovox::reference {

inline char16_t FoldAscii(char16_t u) {
    return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
}

/// Position of the first occurrence of needle at or after from, letters A to Z matching a to z.
inline qsizetype IndexOfAsciiNoCase(const QString& text, const QString& needle, qsizetype from) {
    for (qsizetype at = from; at + needle.size() <= text.size(); ++at) {
        qsizetype k = 0;
        while (k < needle.size() &&
               FoldAscii(text.at(at + k).unicode()) == FoldAscii(needle.at(k).unicode()))
            ++k;
        if (k == needle.size()) return at;
    }
    return -1;
}

/// Every occurrence, left to right without overlaps, replaced in place.
inline void ReplaceEach(QString& text, const QString& before, const QString& after, bool exact) {
    qsizetype from = 0;
    while (true) {
        const qsizetype at = exact ? text.indexOf(before, from, Qt::CaseSensitive)
                                   : IndexOfAsciiNoCase(text, before, from);
        if (at < 0) return;
        text.replace(at, before.size(), after);
        from = at + after.size();
    }
}

inline QString ExpandAbbreviation(const QString& text, const QString& abbreviation,
                                  const QString& replacement) {
    QString result = text;
    qsizetype start = 0;
    while (!abbreviation.isEmpty()) {
        const qsizetype pos = result.indexOf(abbreviation, start, Qt::CaseInsensitive);
        if (pos < 0) break;
        const qsizetype after = pos + abbreviation.size();
        const bool wordBefore = pos > 0 && monitor::IsWordCharacter(result.at(pos - 1));
        const bool wordAfter = after < result.size() && monitor::IsWordCharacter(result.at(after));
        if (!wordBefore && !wordAfter) result.replace(pos, abbreviation.size(), replacement);
        start = pos + abbreviation.size();
    }
    qsizetype begin = 0;
    qsizetype end = result.size();
    while (begin < end && result.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && result.at(end - 1) == QLatin1Char(' '))
        --end;
    return result.mid(begin, end - begin);
}

/// For each character of the repeat list in order (the colon twice): find three in a row, count
/// the run there, replace the first occurrence of that many by the one character; again.
inline QString CollapseRepeats(const QString& text) {
    static const QString list = QStringLiteral("abcdefghijklmnopqrstuvwxyz!?/\\*&^%$#@:\";:");
    QString result = text;
    for (const QChar c : list) {
        while (true) {
            const qsizetype at = IndexOfAsciiNoCase(result, monitor::RepeatText(c, 1), 0);
            if (at < 0) break;
            qsizetype n = 0;
            while (at + n < result.size() && FoldAscii(result.at(at + n).unicode()) == c.unicode())
                ++n;
            const qsizetype first =
                IndexOfAsciiNoCase(result, monitor::RepeatText(c, int(n) - 2), 0);
            result.replace(first, n, c);
        }
    }
    return result;
}

inline QString PrepareMessageText(const QString& text, bool autoCorrect) {
    QString result = text;
    if (autoCorrect) {
        result.replace(QStringLiteral("http://www."), monitor::UrlTag, Qt::CaseInsensitive);
        result = CollapseRepeats(result);
        result.replace(monitor::UrlTag, QStringLiteral("http://www."), Qt::CaseSensitive);
    }
    result = ExpandAbbreviation(result, QStringLiteral("brb"), QStringLiteral("be right back"));
    result = ExpandAbbreviation(result, QStringLiteral("lol"), QStringLiteral("(lol)"));
    result = ExpandAbbreviation(result, QStringLiteral("ic"), QStringLiteral("I see"));
    return result;
}

/// Each code in list order replaced all through the text; "(S)" only with its case.
inline QString ReplaceEmoticons(const QString& text, bool mark, const QString& marker) {
    static const QStringList listA{
        QStringLiteral("(S)"), QStringLiteral("(r)"), QStringLiteral("(y)"), QStringLiteral("(n)"),
        QStringLiteral("(b)"), QStringLiteral("(d)"), QStringLiteral("(x)"), QStringLiteral("(z)"),
        QStringLiteral(":-["), QStringLiteral(":["),  QStringLiteral("(})"), QStringLiteral("({)"),
        QStringLiteral("(l)"), QStringLiteral("(u)"), QStringLiteral("(m)"), QStringLiteral("(@)"),
        QStringLiteral("(&)"), QStringLiteral("(*)"), QStringLiteral("(~)"), QStringLiteral("(8)"),
        QStringLiteral("(e)"), QStringLiteral("(f)"), QStringLiteral("(w)"), QStringLiteral("(o)"),
        QStringLiteral("(k)"), QStringLiteral("(g)"), QStringLiteral("(^)"), QStringLiteral("(p)"),
        QStringLiteral("(i)"), QStringLiteral("(c)"), QStringLiteral("(t)"), QStringLiteral("(#)"),
        QStringLiteral("(%)"), QStringLiteral("(?)")};
    static const QStringList listB{
        QStringLiteral(":-)"), QStringLiteral(":)"),  QStringLiteral(":-D"), QStringLiteral(":d"),
        QStringLiteral(";-)"), QStringLiteral(";)"),  QStringLiteral(":-O"), QStringLiteral(":o"),
        QStringLiteral(":-P"), QStringLiteral(":p"),  QStringLiteral("(h)"), QStringLiteral(":-@"),
        QStringLiteral(":@"),  QStringLiteral(":-S"), QStringLiteral(":s"),  QStringLiteral(":$"),
        QStringLiteral(":-$"), QStringLiteral(":-("), QStringLiteral(":("),  QStringLiteral(":'("),
        QStringLiteral(":-|"), QStringLiteral(":|"),  QStringLiteral("(a)"), QStringLiteral("(6)")};
    static const QStringList listC{QStringLiteral("(lol)"),     QStringLiteral("(birthday)"),
                                   QStringLiteral("(boo)"),     QStringLiteral("(run)"),
                                   QStringLiteral("(whistle)"), QStringLiteral("(haa)"),
                                   QStringLiteral("(ohh)"),     QStringLiteral("(slap)"),
                                   QStringLiteral("(sniff)"),   QStringLiteral("(sigh)")};
    QString result = mark ? marker + text + marker : text;
    QStringList codes = listA + listB;
    if (mark) codes += listC;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QString replacement =
            mark ? marker + QStringLiteral("Emot+") + codes[i] + marker : QStringLiteral(" ");
        ReplaceEach(result, codes[i], replacement, i == 0);
    }
    return result;
}

}  // namespace parlovox::reference

#include "app/TextHelpers.h"

#include <limits>

namespace parlovox::app {

QString TrimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

QString StripParentheses(const QString& text) {
    QString result = text;
    while (true) {
        const qsizetype open = result.indexOf(QLatin1Char('('));
        if (open < 0) break;
        const qsizetype close = result.indexOf(QLatin1Char(')'), open);
        if (close < 0) break;
        result = TrimSpaces(result.left(open) + result.mid(close + 1));
    }
    return result;
}

qint64 LeadingWholeNumber(const QString& text, bool* fits) {
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    bool ok = true;
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 0x80; ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        if (value > std::numeric_limits<qint32>::max() + qint64(1)) {
            ok = false;
            break;
        }
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min()) {
        ok = false;
    }
    if (fits != nullptr) *fits = ok;
    return ok ? value : 0;
}

qint16 LanguageIdFromEntry(const QString& entry) {
    bool fits = false;
    const qint64 value = LeadingWholeNumber(entry.mid(1), &fits);
    if (!fits || value < std::numeric_limits<qint16>::min() ||
        value > std::numeric_limits<qint16>::max()) {
        return 0;
    }
    return qint16(value);
}

}  // namespace parlovox::app

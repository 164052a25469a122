#include "spokenlines/LineShaping.h"

#include "spokenlines/Emoji.h"
#include "spokenlines/LinkFinder.h"
#include "spokenlines/LongLines.h"

#include <algorithm>

namespace parlovox::spokenlines {

void LineShaping::BeginMessage() {
    m_links.clear();
}

QString LineShaping::MarkLinks(const QString& text) {
    QString clean = text;
    clean.removeIf(IsMarker);
    const std::vector<FoundLink> links = FindLinks(clean, kMaxLinks - qsizetype(m_links.size()));
    if (links.empty()) return clean;

    const QStringView view(clean);
    QString result;
    result.reserve(clean.size());
    qsizetype from = 0;
    for (const FoundLink& link : links) {
        result.append(view.sliced(from, link.Start - from));
        result.append(QChar(char16_t(kFirstMarker + m_links.size())));
        m_links.push_back({view.sliced(link.Start, link.Length).toString(), link.Host});
        from = link.Start + link.Length;
    }
    result.append(view.sliced(from));
    return result;
}

QString LineShaping::EmojiAsEmoticons(const QString& text) {
    const QStringView view(text);
    QString result;
    bool replaced = false;
    qsizetype copiedUpTo = 0;
    for (qsizetype at = 0; at < view.size();) {
        const EmojiSequence emoji = EmojiAt(view, at);
        if (emoji.End == at) {
            ++at;
            continue;
        }
        const std::string_view code =
            emoji.Single ? EmoticonCodeFor(emoji.Base) : std::string_view();
        if (code.empty()) {
            at = emoji.End;
            continue;
        }
        if (!replaced) result.reserve(text.size() + 16);
        replaced = true;
        result.append(view.sliced(copiedUpTo, at - copiedUpTo));
        if (!result.isEmpty() && !result.back().isSpace()) result.append(QLatin1Char(' '));
        result.append(QLatin1StringView(code.data(), qsizetype(code.size())));
        if (emoji.End < view.size() && !view[emoji.End].isSpace()) result.append(QLatin1Char(' '));
        copiedUpTo = at = emoji.End;
    }
    if (!replaced) return text;
    result.append(view.sliced(copiedUpTo));
    return result;
}

qsizetype LineShaping::RecordedLink(QChar c) const {
    if (!IsMarker(c)) return -1;
    const qsizetype index = c.unicode() - kFirstMarker;
    return index < qsizetype(m_links.size()) ? index : -1;
}

SpokenLine LineShaping::Shape(const QString& text, const app::ExtraOptionsRecord& options) const {
    SpokenLine line{text, text};
    const bool marked = !m_links.empty() && std::any_of(text.begin(), text.end(), [this](QChar c) {
        return RecordedLink(c) >= 0;
    });
    if (marked) {
        const QStringView view(text);
        line.Shown.clear();
        line.Spoken.clear();
        line.Spoken.reserve(text.size());
        qsizetype from = 0;
        for (qsizetype k = 0; k < view.size(); ++k) {
            const qsizetype index = RecordedLink(view[k]);
            if (index < 0) continue;
            const QStringView before = view.sliced(from, k - from);
            from = k + 1;
            line.Shown.append(before);
            line.Spoken.append(before);
            const Link& link = m_links[size_t(index)];
            line.Shown.append(link.Address);
            // The words stand apart from a word the text rules may have moved next to them.
            if (!line.Spoken.isEmpty() && line.Spoken.back().isLetterOrNumber())
                line.Spoken.append(QLatin1Char(' '));
            line.Spoken.append(QStringLiteral("link to "));
            line.Spoken.append(link.Host);
            if (k + 1 < view.size() && view[k + 1].isLetterOrNumber())
                line.Spoken.append(QLatin1Char(' '));
        }
        line.Shown.append(view.sliced(from));
        line.Spoken.append(view.sliced(from));
    }
    if (options.On("ActEmoji")) line.Spoken = RemoveEmoji(line.Spoken);
    if (options.On("ShortenLongLines")) line.Spoken = ShortenLine(line.Spoken, kLongLineLimit);
    return line;
}

}  // namespace parlovox::spokenlines

#pragma once

#include "app/ExtraOptions.h"
#include "app/Options.h"
#include "characters/CharacterEngine.h"
#include "characters/Emoticons.h"
#include "monitor/TextProcessing.h"
#include "spokenlines/LineShaping.h"

#include <QStringTokenizer>

#include <initializer_list>

namespace parlovox::spokenlines {

/// The extra options with the given switches on and everything else at its default.
inline app::ExtraOptionsRecord SwitchedOn(std::initializer_list<app::ExtraSwitch> switches) {
    app::ExtraOptionsRecord options;
    for (const app::ExtraSwitch option : switches)
        options.SetOn(option, true);
    return options;
}

/// What a character does with a message: its spoken parts' shown and spoken forms, with each
/// acted emoticon written as "{code}" in both.
struct ReadMessage {
    QString Shown;
    QString Spoken;
};

/// A message through the real text rules, in the order the reader applies them: links marked,
/// repeats collapsed and abbreviations expanded, emoji turned into codes, emoticons split off,
/// the default ignored characters removed and proper case applied to each spoken part, and
/// finally each part shaped.
inline ReadMessage ReadThrough(LineShaping& shaping, const QString& message,
                               const app::ExtraOptionsRecord& options) {
    shaping.BeginMessage();
    QString text = options.On("ReadLinksAsDomain") ? shaping.MarkLinks(message) : message;
    text = monitor::PrepareMessageText(text, true);
    if (options.On("ActEmoji")) text = LineShaping::EmojiAsEmoticons(text);
    const QString& marker = characters::EmoticonMarker;
    const QString marked = characters::ReplaceEmoticons(text, true, marker);
    const QString ignored = app::OptionsRecord{}.IgnoredChars;
    ReadMessage read;
    for (const QStringView part : QStringTokenizer(marked, marker, Qt::KeepEmptyParts)) {
        if (part.isEmpty()) continue;
        if (part.startsWith(characters::EmoticonPrefix)) {
            const QString acted =
                QStringLiteral("{%1}").arg(part.sliced(characters::EmoticonPrefix.size()));
            read.Shown += acted;
            read.Spoken += acted;
            continue;
        }
        QString said = part.toString();
        for (const QChar c : ignored)
            said.remove(c);
        const SpokenLine line = shaping.Shape(characters::ProperCase(said), options);
        read.Shown += line.Shown;
        read.Spoken += line.Spoken;
    }
    return read;
}

}  // namespace parlovox::spokenlines

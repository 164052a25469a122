// Reading the conversation: cutting new text from the history, finding its speaker, preparing
// the text and turning it into character actions.

#include "app/Failure.h"
#include "app/TextHelpers.h"
#include "characters/Emoticons.h"
#include "monitor/MSNControl.h"
#include "monitor/TextProcessing.h"
#include "platform/PlatformError.h"

#include <QStringTokenizer>

namespace parlovox::monitor {

using app::IgnoreFailure;
using characters::ActionWord;
using characters::CharacterAction;

namespace {

/// 1-based position of the first CR LF at or after a 1-based position; 0 when there is none.
qsizetype FindCrLf(const QString& text, qsizetype from) {
    const qsizetype at = text.indexOf(app::CrLf, qMax<qsizetype>(0, from - 1));
    return at < 0 ? 0 : at + 1;
}

/// 1-based position of a name in the head without regard to case; an empty name is found at 1.
qsizetype NamePosition(const QString& head, const QString& name) {
    if (name.isEmpty()) return 1;
    return head.indexOf(name, 0, Qt::CaseInsensitive) + 1;
}

bool NamesSpeaker(const QString& head, const QString& friendlyName) {
    qsizetype pos = NamePosition(head, friendlyName);
    if (pos == 0) pos = NamePosition(head, characters::ReplaceEmoticons(friendlyName, false));
    return pos == 1 || pos == 2;
}

}  // namespace

void MSNControl::OnHistoryChanged(const std::shared_ptr<platform::ConversationWnd>& window) {
    if (!m_deps.State.ReadingActive || !window) return;
    qint32 hwnd = 0;
    IgnoreFailure([&] { hwnd = window->HWND(); });
    if (hwnd == m_deps.State.ReadingWindowHandle) m_readMoniter->Wake();
}

void MSNControl::ReadMoniter_Timer() {
    if (!m_deps.State.ReadingActive) {
        currentUser.clear();
        EnableMoniterTimer(false);
        return;
    }
    const auto window = GetWindowAt(m_deps.State.ReadingWindowHandle);
    QString history;
    if (window) IgnoreFailure([&] { history = window->History(); });
    const qsizetype length = history.size();
    if (LastReadPosition >= length) {
        currentUser.clear();
        // Until the history changes, every tick would end right here: a client that says when
        // it changes lets the timer rest meanwhile.
        if (window && m_deps.MSNAPI != nullptr && m_deps.MSNAPI->TellsHistoryChanges())
            m_readMoniter->Park();
        return;
    }

    const qsizetype start = qMax<qsizetype>(1, LastReadPosition);
    qsizetype p = FindCrLf(history, start);
    if (p > 0) {
        const qsizetype next = FindCrLf(history, p + 2);
        p = next > 0 ? next : length;
    } else {
        p = length;
    }
    // The piece is looked at in place; only the text handed on is copied.
    const QStringView piece = QStringView(history).mid(start - 1, p - start + 2);
    LastReadPosition = qint32(qMin<qsizetype>(p + 2, std::numeric_limits<qint32>::max()));

    const qsizetype cr = piece.indexOf(QLatin1Char('\r'));
    const QString head = piece.left(cr < 0 ? 4 : cr + 1).toString();
    QString speaker;
    if (window) speaker = FindSpeaker(head, *window);

    QStringView text = piece;
    if (!speaker.isEmpty()) {
        currentUser = speaker;
        text = piece.mid(head.size() + 1);
    }
    ReadMessage(currentUser, text.toString());
}

QString MSNControl::FindSpeaker(const QString& head,
                                const platform::ConversationWnd& window) const {
    try {
        const auto contacts = window.Contacts();
        const int count = contacts->Count();
        for (int i = 0; i < count; ++i) {
            const auto contact = contacts->Item(i);
            if (NamesSpeaker(head, contact->FriendlyName())) return contact->SigninName();
        }
        if (NamesSpeaker(head, Api().MyFriendlyName())) return Api().MySigninName();
    } catch (const platform::PlatformError&) {
        // A failing client call: no speaker.
    }
    return {};
}

void MSNControl::ReadMessage(const QString& key, const QString& text) {
    // What a contact sends ends its typing, also where the client does not say so.
    m_typing.remove(key);
    characters::CharacterEngine& engine = m_deps.Characters;
    const auto character = engine.Loaded().CharacterFor(key);
    if (!character) return;  // the user's own lines, "", a removed character
    try {
        if (!character->Visible())
            engine.PerformCharacterAction(CharacterAction::Make(key, ActionWord::Show));
    } catch (const platform::PlatformError&) {
        return;
    }
    // The reading extras: web addresses are set aside before the text rules run (each becomes
    // one marker the rules cannot change, said as "link to" its host and shown whole when the
    // line is spoken), and emoji that mean an emoticon become its code before emoticons are
    // looked for.
    const app::ExtraOptionsRecord& extras = m_deps.State.Extras;
    spokenlines::LineShaping& shaping = engine.Shaping();
    shaping.BeginMessage();
    const QString prepared =
        PrepareMessageText(extras.On("ReadLinksAsDomain") ? shaping.MarkLinks(text) : text,
                           m_deps.State.Options.AutoCorrectText != 0);
    SpeakWithEmoticons(
        extras.On("ActEmoji") ? spokenlines::LineShaping::EmojiAsEmoticons(prepared) : prepared,
        key);
    shaping.BeginMessage();  // the addresses of this message mean nothing to later lines
    if (prepared.contains(QStringLiteral("be right back"), Qt::CaseInsensitive)) {
        engine.PerformCharacterAction(CharacterAction::Make(key, ActionWord::Hide));
    }
}

void MSNControl::SpeakWithEmoticons(const QString& text, const QString& key) {
    const QString& marker = characters::EmoticonMarker;
    const QString marked = characters::ReplaceEmoticons(text, true, marker);
    // Without emoticons the parts are empty, the text, empty: it is spoken as it came, without
    // another copy of a text that may be long.
    if (marked.size() == text.size() + 2 * marker.size() && !text.contains(marker)) {
        if (!text.isEmpty()) SpeakPart(text, key);
        return;
    }
    // The parts are looked at in place, one after the other; only the text spoken is copied.
    // A message pasted to flood the reader ("lol lol lol ..." for a megabyte) would become
    // millions of agent requests and hold the window for seconds. Past a number of parts no
    // person types in one message, the rest is only spoken: its text parts as one speech, its
    // emoticons not acted.
    qsizetype count = 0;
    QString rest;
    for (const QStringView part : QStringTokenizer(marked, marker, Qt::KeepEmptyParts)) {
        const bool emoticon = part.startsWith(characters::EmoticonPrefix, Qt::CaseSensitive);
        if (count++ >= kMaxActedParts) {
            if (!emoticon) rest += part;
        } else if (emoticon) {
            ActEmoticon(part.sliced(characters::EmoticonPrefix.size()), key);
        } else if (!part.isEmpty()) {
            SpeakPart(part.toString(), key);
        }
    }
    if (!rest.isEmpty()) SpeakPart(rest, key);
}

void MSNControl::ActEmoticon(QStringView code, const QString& key) {
    if (m_deps.State.Options.PlayReadEmoticon == 0) return;
    characters::CharacterEngine& engine = m_deps.Characters;
    for (const characters::EmoticonAction& act :
         characters::EmoticonActions(code.toString().toLower())) {
        switch (act.What) {
            case characters::EmoticonAction::Kind::Play:
                engine.PerformCharacterAction(CharacterAction::Play(key, act.Name));
                break;
            case characters::EmoticonAction::Kind::Wav:
                engine.PerformCharacterAction(CharacterAction::Wav(key, act.Name, act.KeepPose));
                break;
            case characters::EmoticonAction::Kind::Say:
                engine.PerformCharacterAction(CharacterAction::Speak(key, act.Name));
                break;
        }
    }
}

void MSNControl::SpeakPart(const QString& part, const QString& key) {
    characters::CharacterEngine& engine = m_deps.Characters;
    for (const QString& other : engine.Loaded().LoadedContactKeys.Keys()) {
        if (other != key)
            engine.PerformCharacterAction(CharacterAction::Make(other, ActionWord::Listen));
    }
    engine.PerformCharacterAction(CharacterAction::Speak(key, part));
}

}  // namespace parlovox::monitor

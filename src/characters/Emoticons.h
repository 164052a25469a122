#pragma once

#include <QList>
#include <QString>

namespace parlovox::characters {

/// Stands between the parts of a text whose emoticons are marked: " .0%// ".
inline const QString EmoticonMarker = QStringLiteral(" .0%// ");
/// Starts a marked emoticon part.
inline const QString EmoticonPrefix = QStringLiteral("Emot+");

/// With mark false, every emoticon code (not the effect codes) becomes one space; this
/// cleans friendly names. With mark true, the text is put between two markers and every
/// emoticon and effect code becomes marker + "Emot+" + the code + marker, the code written
/// as the program knows it. Codes are replaced in a fixed order, each without regard to case
/// except "(S)", which is an emoticon only with a capital S.
[[nodiscard]] QString ReplaceEmoticons(const QString& text, bool mark,
                                       const QString& marker = QString());

/// One thing a character does for an emoticon.
struct EmoticonAction {
    enum class Kind { Play, Wav, Say } What;
    QString Name;           ///< animation, sound name, or the text to say
    bool KeepPose = false;  ///< Wav: keep the pose of the animation just played
};

/// What a recognised emoticon (given in lower case, e.g. ":-d") makes the speaker do;
/// an unknown one is said as its text.
[[nodiscard]] QList<EmoticonAction> EmoticonActions(const QString& code);

}  // namespace parlovox::characters

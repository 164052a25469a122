#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace parlovox::app {

/// What the character's menu hands the language window ("LangFRM"): the character's language,
/// which the window opens on, and the language chosen with Change. Closed without a choice,
/// the window leaves ChosenLanguageId empty.
struct LanguageChoice {
    explicit LanguageChoice(qint16 languageId = 0) : LanguageId(languageId) {}

    qint16 LanguageId;
    std::optional<qint16> ChosenLanguageId;
};

/// What the matchup window's picture column hands the picture download window ("ImgDownFrm"):
/// the character whose picture it fetches, as its panel shows the name.
struct PictureDownload {
    QString DownloadCharacterName;
};

}  // namespace parlovox::app

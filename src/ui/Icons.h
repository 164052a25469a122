#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace parlovox::ui {

/// The program's own pictures, drawn rather than shipped as files.
namespace Icons {
/// The program icon (window and tray): a speech balloon with a smiling face.
[[nodiscard]] QIcon Program();
/// The picture of conversation entries in the conversation list.
[[nodiscard]] QPixmap Conversation();
/// The small picture shown beside a menu item, by the item's control name.
[[nodiscard]] QIcon MenuPicture(const QString& item);
/// The picture of a character panel whose character has no picture yet (click to fetch).
[[nodiscard]] QPixmap BlankCharacter(QSize size);
/// The picture of a filler panel: more characters are to be had.
[[nodiscard]] QPixmap MoreCharacters(QSize size);
/// An arrow for the picture column's scroll buttons (up or down).
[[nodiscard]] QIcon ScrollArrow(bool up);
/// A list entry's icon by name ("ConvIcon"), or a null picture.
[[nodiscard]] QPixmap ByName(const QString& name);
}  // namespace Icons

}  // namespace parlovox::ui

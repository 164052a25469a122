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
/// A list entry's icon by name ("ConvIcon"), or a null picture.
[[nodiscard]] QPixmap ByName(const QString& name);
}  // namespace Icons

}  // namespace parlovox::ui

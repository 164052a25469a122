#pragma once

#include "charserver/charfile/CharacterData.h"

#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;

namespace parlovox::charview {

/// Plays a character's animations: pick one from the list, play it once or in a loop, and
/// show a chosen mouth shape or let the mouth move as if speaking.
class ViewerWindow final : public QWidget {
public:
    explicit ViewerWindow(platform::charfile::CharacterData character, QWidget* parent = nullptr);

    /// Starts an animation by name; false when the character has none of that name.
    bool Play(const QString& animation);

private:
    void ShowFrame();
    void Advance();
    [[nodiscard]] int Mouth();

    platform::charfile::CharacterData m_character;
    QListWidget* m_list;
    QLabel* m_picture;
    QLabel* m_status;
    QCheckBox* m_loop;
    QComboBox* m_mouth;
    QTimer m_timer;
    QRandomGenerator m_random{QRandomGenerator::securelySeeded()};
    qsizetype m_animation = -1;
    qsizetype m_frame = 0;
    int m_speakingMouth = 0;
};

}  // namespace parlovox::charview

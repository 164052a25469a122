#pragma once

#include "charserver/charfile/CharacterData.h"

#include <QCache>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>

namespace parlovox::platform::desktop {

class AnimationPlayer;

/// The window a character stands in: frameless, always on top, never taking the focus and
/// without a task-bar entry (a tool window), exactly the character's size. It shows one frame
/// at a time, as the agent tells it (usually from AnimationPlayer::OnFrameChanged):
///
///     player.OnFrameChanged = [&](qsizetype, qsizetype) { window.ShowPlayerFrame(player); };
///
/// Shape: the window always carries a mask of the frame's opaque pixels, so clicks on
/// transparent pixels reach the window below (on X11 the mask is the window's shape, which
/// also bounds its input). With a compositor the window is also translucent; without one the
/// mask alone gives it the character's outline (a translucent window would show black).
///
/// All of it runs on the GUI thread.
class CharacterWindow : public QWidget {
    Q_OBJECT
public:
    enum class Shape {
        Automatic,    ///< translucent when a compositor runs (see CompositorActive)
        Translucent,  ///< translucent, with the mask for input
        Masked,       ///< the mask alone
    };

    /// Composed frames kept, in bytes of image data.
    static constexpr int CacheBytes = 32 * 1024 * 1024;
    /// Frames without their mouth kept (each mouth shape is drawn onto a copy), in bytes.
    static constexpr int BaseCacheBytes = 8 * 1024 * 1024;

    explicit CharacterWindow(charfile::CharacterData character, Shape shape = Shape::Automatic,
                             QWidget* parent = nullptr);
    ~CharacterWindow() override;

    /// Shows a frame with a mouth overlay (a charfile::MouthShape, or NoMouth). A frame whose
    /// images are damaged, or that does not exist, shows as nothing (and is reported once to
    /// the log).
    void ShowFrame(qsizetype animation, qsizetype frame, int mouth);
    /// Shows the player's current frame with its visible mouth.
    void ShowPlayerFrame(const AnimationPlayer& player);
    /// Moves the window so that its top-left corner is at point, in screen pixels.
    void Move(QPoint topLeft) {
        m_place = topLeft;
        move(topLeft);
    }
    /// Where the window was put (by Move or by the user's drag), in screen pixels. What the
    /// window system reports may lag behind it, or be the window manager's own idea for a
    /// moment after the window is shown again.
    [[nodiscard]] QRect Placed() const { return {m_place, size()}; }

    /// Whether the window is translucent (else the mask alone shapes it).
    [[nodiscard]] bool IsTranslucent() const { return m_translucent; }
    /// The frame on show, as ARGB.
    [[nodiscard]] const QImage& Picture() const { return m_picture; }
    /// The opaque pixels of the frame on show, in window coordinates.
    [[nodiscard]] const QRegion& OpaqueRegion() const { return m_opaque; }

Q_SIGNALS:
    /// The right button was pressed on the character, at globalPos (screen pixels).
    void ContextMenuRequested(QPoint globalPos);
    /// The character was double-clicked.
    void DoubleClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint globalPos);
    /// The user dragged the character with the left button; topLeft is where the window is now.
    void Dragged(QPoint topLeft);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Composed {
        QImage Picture;
        QRegion Opaque;
    };
    struct Key {
        qsizetype Animation;
        qsizetype Frame;
        int Mouth;
    };

    [[nodiscard]] Composed Compose(const Key& key);

    charfile::CharacterData m_character;
    bool m_translucent = false;
    /// Composed pictures by the look of their frames (charfile::FrameLook), so that frames that
    /// look alike are composed once.
    QCache<QByteArray, Composed> m_cache;
    /// The same for frames without their mouth (charfile::FrameBaseLook).
    QCache<QByteArray, QImage> m_bases;
    QByteArray m_shownLook;
    QImage m_picture;
    QRegion m_opaque;
    bool m_damageReported = false;

    bool m_leftDown = false;
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_grabOffset;  // from the window's top-left to the pointer
    QPoint m_place;
};

}  // namespace parlovox::platform::desktop

#include "charserver/character/ui/CharacterWindow.h"

#include "charserver/character/AnimationPlayer.h"
#include "charserver/character/ui/X11Desktop.h"
#include "charserver/charfile/CharFileError.h"
#include "charserver/charfile/FrameComposer.h"
#include "charserver/shape/WindowShape.h"
#include "charserver/stacking/WindowLayers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace parlovox::platform::desktop {

namespace cf = charfile;

static_assert(NoMouth == cf::NoMouth);

namespace {

/// A region that lies wholly outside the window: the mask of a frame with no opaque pixel (an
/// empty region would mean no mask at all, the whole window).
const QRegion Nowhere(-1, -1, 1, 1);

/// The pixels of an ARGB picture that are not fully transparent, as one rectangle for each run
/// of them on a row: the row-by-row order that a region is made of, read in one pass.
QRegion OpaquePixels(const QImage& picture) {
    QList<QRect> runs;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width();) {
            if (qAlpha(row[x]) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < picture.width() && qAlpha(row[x]) != 0)
                ++x;
            runs.append(QRect(start, y, x - start, 1));
        }
    }
    QRegion region;
    region.setRects(runs.constData(), int(runs.size()));
    return region;
}

}  // namespace

CharacterWindow::CharacterWindow(cf::CharacterData character, Shape shape, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      m_character(std::move(character)),
      m_translucent(shape == Shape::Translucent ||
                    (shape == Shape::Automatic && CompositorActive())),
      m_cache(CacheBytes),
      m_bases(BaseCacheBytes) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    // Translucent, the window is cleared before each paint; otherwise paintEvent sets every
    // pixel, and no background is drawn first.
    setAttribute(m_translucent ? Qt::WA_TranslucentBackground : Qt::WA_OpaquePaintEvent);
    SetWindowRole(*this, WindowRole::Desktop);
    // Named after its character in window lists (it never shows a title bar).
    setWindowTitle(m_character.NameFor(0x0409));
    setFixedSize(qMax(1, int(m_character.Width)), qMax(1, int(m_character.Height)));
    m_picture = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    m_picture.fill(Qt::transparent);
    ShapeWindow(*this, Nowhere);
    // A tool window is a utility window on X11, which most task bars leave out; this makes
    // sure of it.
    LeaveOutOfTaskBar(*this);
}

CharacterWindow::~CharacterWindow() = default;

void CharacterWindow::ShowFrame(qsizetype animation, qsizetype frame, int mouth) {
    QByteArray look = cf::FrameLook(m_character, animation, frame, mouth);
    // A frame that looks like the one on show (a pose held on) leaves the window as it is.
    if (!look.isEmpty() && look == m_shownLook) return;
    const Composed* cached = look.isEmpty() ? nullptr : m_cache.object(look);
    // Images and regions share their data: these copies are cheap.
    const Composed composed = cached != nullptr ? *cached : Compose({animation, frame, mouth});
    if (cached == nullptr && !look.isEmpty()) {
        const qsizetype bytes = composed.Picture.sizeInBytes();
        m_cache.insert(look, std::make_unique<Composed>(composed).release(), bytes);
    }
    m_shownLook = std::move(look);
    m_picture = composed.Picture;
    if (composed.Opaque != m_opaque || ShapeOf(*this).isEmpty()) {
        m_opaque = composed.Opaque;
        ShapeWindow(*this, m_opaque.isEmpty() ? Nowhere : m_opaque);
    }
    update();
}

void CharacterWindow::ShowPlayerFrame(const AnimationPlayer& player) {
    if (player.CurrentAnimation() < 0) return;
    ShowFrame(player.CurrentAnimation(), player.CurrentFrame(), player.VisibleMouth());
}

CharacterWindow::Composed CharacterWindow::Compose(const Key& key) {
    Composed composed;
    try {
        // Speaking, a frame shows with one mouth after another: its base is drawn once.
        const QByteArray baseLook =
            cf::FrameBaseLook(m_character, key.Animation, key.Frame, key.Mouth);
        const QImage* cached = baseLook.isEmpty() ? nullptr : m_bases.object(baseLook);
        const QImage base = cached != nullptr ? *cached
                                              : cf::ComposeFrameBase(m_character, key.Animation,
                                                                     key.Frame, key.Mouth);
        if (cached == nullptr && !baseLook.isEmpty())
            m_bases.insert(baseLook, std::make_unique<QImage>(base).release(), base.sizeInBytes());
        composed.Picture = cf::AddMouth(m_character, base, key.Animation, key.Frame, key.Mouth);
    } catch (const cf::CharFileError& error) {
        if (!m_damageReported) {
            qWarning("character frame %lld of animation %lld cannot be drawn: %s",
                     qlonglong(key.Frame), qlonglong(key.Animation), error.what());
        }
        m_damageReported = true;
        composed.Picture = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        composed.Picture.fill(Qt::transparent);
        return composed;
    }
    // The colour key gives each pixel full or no alpha, so the mask is exact.
    composed.Opaque = OpaquePixels(composed.Picture);
    return composed;
}

void CharacterWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Once the window manager has it: at the bottom of the windows that stay on top, under
    // the balloons and the program's windows (of this process and of its settings program),
    // and above every other window. The show event comes before the window is mapped.
    QTimer::singleShot(0, this, [this] {
        lower();
        RaiseProgramWindows();
    });
}

void CharacterWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, m_picture);
}

void CharacterWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    if (event->button() == Qt::RightButton) {
        Q_EMIT ContextMenuRequested(global);
    } else if (event->button() == Qt::LeftButton) {
        m_leftDown = true;
        m_dragging = false;
        m_pressGlobal = global;
        m_grabOffset = global - m_place;
    }
    event->accept();
}

void CharacterWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!m_leftDown || !(event->buttons() & Qt::LeftButton)) return;
    const QPoint global = event->globalPosition().toPoint();
    if (!m_dragging &&
        (global - m_pressGlobal).manhattanLength() < QApplication::startDragDistance()) {
        return;  // a shaky click is not a drag
    }
    m_dragging = true;
    Move(global - m_grabOffset);
    event->accept();
}

void CharacterWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const bool dragged = m_dragging;
    m_leftDown = false;
    m_dragging = false;
    if (dragged) Q_EMIT Dragged(m_place);
    event->accept();
}

void CharacterWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    m_leftDown = false;
    m_dragging = false;
    Q_EMIT DoubleClicked(event->button(), event->modifiers(), event->globalPosition().toPoint());
    event->accept();
}

}  // namespace parlovox::platform::desktop

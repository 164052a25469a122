#include "charserver/balloon/BalloonWindow.h"

#include "charserver/shape/WindowShape.h"
#include "charserver/stacking/WindowLayers.h"
#include "platform/agent/Agent.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace parlovox::platform::desktop {

using namespace Qt::StringLiterals;

BalloonWindow::BalloonWindow(Clock& clock, BalloonSpace* space, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      m_space(space) {
    setObjectName(u"Balloon"_s);
    SetWindowRole(*this, WindowRole::Desktop);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    // paintEvent fills the whole window: no background is drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    m_autoHide = clock.CreateTimer(u"balloon auto-hide"_s, AutoHideDelayMs, [this] {
        m_autoHide->SetEnabled(false);
        Hide();
    });
}

BalloonWindow::~BalloonWindow() {
    if (m_space) m_space->Remove(this);
}

void BalloonWindow::Start(const QString& text, const charfile::BalloonInfo& info, qint32 style,
                          const QRect& characterRect, const QRect& screenRect) {
    StopAutoHide();
    if ((style & BalloonOn) == 0) {
        Hide();
        return;
    }
    m_style = style;
    m_character = characterRect;
    m_screen = screenRect;
    if (!m_screen.isValid()) {
        const QScreen* screen = QGuiApplication::screenAt(characterRect.center());
        if (screen == nullptr) screen = QGuiApplication::primaryScreen();
        if (screen != nullptr) m_screen = screen->availableGeometry();
    }
    m_sourceText = text;
    m_info = info;
    Lay();
    m_revealed = 0;
    m_textColor = QColor::fromRgb(info.TextColor);
    m_backColor = QColor::fromRgb(info.BackColor);
    m_borderColor = QColor::fromRgb(info.BorderColor);
    m_active = true;
    Place();
    const bool showing = !isVisible();
    show();
    update();
    // A window comes up on top of the others that stay on top: the program's own windows go
    // back above it.
    if (showing) RaiseProgramWindows();
}

void BalloonWindow::RevealTo(qsizetype offset) {
    if (!m_active) return;
    const qsizetype revealed = std::clamp(offset, m_revealed, m_layout.Text().size());
    if (revealed == m_revealed) return;
    m_revealed = revealed;
    update();
}

void BalloonWindow::Finish() {
    if (!m_active) return;
    RevealTo(m_layout.Text().size());
    if ((m_style & BalloonAutoHide) != 0) m_autoHide->SetEnabled(true);
}

void BalloonWindow::Follow(const QRect& characterRect, const QRect& screenRect) {
    m_character = characterRect;
    const bool resized = screenRect.isValid() && screenRect.size() != m_screen.size();
    if (screenRect.isValid()) m_screen = screenRect;
    if (!m_active) return;
    // On a screen of another size the balloon may have to be narrower or page sooner.
    if (resized) Lay();
    Place();
}

void BalloonWindow::Lay() {
    m_layout = BalloonLayout(m_sourceText, m_info, m_style, BalloonFont(m_info),
                             m_screen.isValid() ? m_screen.size() : QSize());
}

void BalloonWindow::Hide() {
    StopAutoHide();
    m_active = false;
    m_layout = {};
    m_sourceText.clear();
    m_revealed = 0;
    if (m_space) m_space->Remove(this);
    hide();
}

QStringList BalloonWindow::ShownLines() const {
    if (!m_active) return {};
    const int page = m_layout.PageOf(m_revealed);
    const qsizetype shown = (m_style & BalloonAutoPace) != 0 ? m_revealed : m_layout.PageEnd(page);
    return m_layout.PageText(page, shown);
}

void BalloonWindow::Place() {
    const BalloonPlacement placement = BalloonPlacement::Place(
        m_character, m_layout.Size(), m_screen, m_space ? m_space->Others(this) : QList<QRect>());
    if (m_space) m_space->Put(this, placement.Frame);
    const bool reshape = placement.Frame.size() != m_placement.Frame.size() ||
                         placement.Side != m_placement.Side ||
                         placement.TailBaseX - placement.Frame.left() !=
                             m_placement.TailBaseX - m_placement.Frame.left() ||
                         placement.TailTipX - placement.Frame.left() !=
                             m_placement.TailTipX - m_placement.Frame.left() ||
                         ShapeOf(*this).isEmpty();
    m_placement = placement;
    setGeometry(m_placement.Frame);
    if (!reshape) return;
    // The mask is the shape as the painter fills it, pixel for pixel, so that the border is
    // never cut and nothing outside the shape is ever drawn (no compositor needed).
    QImage shape(m_placement.Frame.size(), QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::black);
        painter.drawPath(m_placement.Shape());
    }
    ShapeWindow(*this, QRegion(QBitmap::fromImage(shape.createAlphaMask())));
    update();
}

void BalloonWindow::StopAutoHide() {
    if (m_autoHide->Enabled()) m_autoHide->SetEnabled(false);
}

void BalloonWindow::paintEvent(QPaintEvent* /*event*/) {
    if (!m_active) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Where the window system ignores the mask, the corners show the balloon's colour.
    painter.fillRect(rect(), m_backColor);
    painter.setPen(QPen(m_borderColor, 1));
    painter.setBrush(m_backColor);
    painter.drawPath(m_placement.Shape());

    // drawText with a position draws the string as it is: plain text, never markup.
    painter.setFont(m_layout.Font());
    painter.setPen(m_textColor);
    const QRect body = m_placement.Body();
    const QFontMetrics metrics(m_layout.Font());
    const int x = body.left() + BalloonGeometry::PaddingX;
    int baseline = body.top() + BalloonGeometry::PaddingY + metrics.ascent();
    for (const QString& line : ShownLines()) {
        painter.drawText(QPoint(x, baseline), line);
        baseline += m_layout.LineSpacing();
    }
}

}  // namespace parlovox::platform::desktop

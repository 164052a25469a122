#include "ui/controls/CoolListBox.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace parlovox::controls {
namespace {

constexpr int kScrollWidth = 16;

qint16 ButtonState(Qt::MouseButtons buttons) {
    qint16 state = 0;
    if (buttons & Qt::LeftButton) state |= 1;
    if (buttons & Qt::RightButton) state |= 2;
    if (buttons & Qt::MiddleButton) state |= 4;
    return state;
}

qint16 ShiftState(Qt::KeyboardModifiers modifiers) {
    qint16 state = 0;
    if (modifiers & Qt::ShiftModifier) state |= 1;
    if (modifiers & Qt::ControlModifier) state |= 2;
    if (modifiers & Qt::AltModifier) state |= 4;
    return state;
}

}  // namespace

CoolListBox::CoolListBox(CoolListModel& model, IconResolver icons, QWidget* parent)
    : QFrame(parent),
      m_model(model),
      m_icons(std::move(icons)),
      m_scroll(new QScrollBar(Qt::Vertical, this)) {
    setFrameStyle(m_model.Appearance() == 0 ? QFrame::Box | QFrame::Plain
                                            : QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(1);
    m_scroll->hide();
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_syncing && m_modelAlive) m_model.Scroll_Change(value);
    });
    m_model.AddListener(this);
}

CoolListBox::~CoolListBox() {
    if (m_modelAlive) m_model.RemoveListener(this);
}

QRect CoolListBox::Surface() const {
    return contentsRect();
}

QFont CoolListBox::ListFont(bool bold, bool underline) const {
    QFont f = font();
    f.setPointSizeF(m_model.FontSize());
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

QColor CoolListBox::Background() const {
    const auto back = m_model.BackColor();
    return back ? QColor::fromRgba(*back) : palette().color(QPalette::Active, QPalette::Base);
}

void CoolListBox::SyncScrollBar() {
    m_syncing = true;
    const QRect area = Surface();
    m_scroll->setGeometry(area.right() + 1 - kScrollWidth, area.top(), kScrollWidth, area.height());
    m_scroll->setRange(0, m_model.ScrollMax());
    m_scroll->setValue(m_model.ScrollValue());
    m_scroll->setVisible(m_model.ScrollVisible());
    // The bar is part of the surface: while the list takes no input, neither does the bar,
    // whose thumb would otherwise move away from the rows shown.
    m_scroll->setEnabled(m_model.EnabledIt());
    m_syncing = false;
}

void CoolListBox::RepaintAll() {
    if (!m_modelAlive) return;
    const QRect area = Surface();
    if (area.isEmpty()) return;
    if (m_canvas.size() != area.size()) m_canvas = QPixmap(area.size());
    m_canvas.fill(Background());
    QPainter painter(&m_canvas);
    if (m_model.GetItemCount() == 0) {
        PaintEmptyText(painter);
    } else {
        const RowRange rows = m_model.DrawnRows();
        for (qint32 i = rows.First; i <= rows.Last; ++i)
            PaintRow(painter, i);
    }
    painter.end();
    SyncScrollBar();
    update();  // the finished picture goes on screen in one step
}

void CoolListBox::RepaintRow(qint32 Index) {
    if (m_canvas.isNull() || Index < 1 || Index > m_model.GetItemCount()) return;
    QPainter painter(&m_canvas);
    PaintRow(painter, Index);
    painter.end();
    update(QRect(Surface().left(), Surface().top() + m_model.RowTop(Index), m_canvas.width(),
                 m_model.ItemHeight()));
}

void CoolListBox::PaintRow(QPainter& painter, qint32 index) {
    const auto item = m_model.Item(index);
    if (!item) return;
    const int y = m_model.RowTop(index);
    const int height = m_model.ItemHeight();
    const QRect row(0, y, m_canvas.width(), height);
    const bool enabled = m_model.EnabledIt();
    QColor pen = palette().color(QPalette::Disabled, QPalette::Text);
    if (index == m_model.Selected()) {
        painter.fillRect(row, palette().color(QPalette::Active, QPalette::Highlight));
        if (enabled) pen = palette().color(QPalette::Active, QPalette::HighlightedText);
    } else {
        painter.fillRect(row, Background());
        if (enabled) pen = palette().color(QPalette::Active, QPalette::ButtonText);
    }
    painter.setClipRect(row);
    painter.setPen(pen);
    // Texts are drawn as they are: never interpreted as markup.
    painter.setFont(ListFont(true, true));
    painter.drawText(
        QPoint(m_model.CaptionPosX(), y + m_model.CaptionPosY() + painter.fontMetrics().ascent()),
        item->Caption);
    painter.setFont(ListFont(false, false));
    painter.drawText(
        QPoint(m_model.TextPosX(), y + m_model.TextPosY() + painter.fontMetrics().ascent()),
        item->Text);
    if (!item->Icon.isEmpty() && m_icons) {
        const QPixmap icon = m_icons(item->Icon);
        if (!icon.isNull()) painter.drawPixmap(m_model.IconPosX(), y + m_model.IconPosY(), icon);
    }
    painter.setClipping(false);
}

void CoolListBox::PaintEmptyText(QPainter& painter) {
    painter.setFont(ListFont(true, false));
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const QFontMetrics metrics = painter.fontMetrics();
    const TextMetrics measure{
        [&metrics](const QString& text) { return double(metrics.horizontalAdvance(text)); },
        [&metrics] { return double(metrics.height()); }};
    const auto lines = DrawNoItemCaption(m_model.NoItemCaption(), width(), m_canvas.width(),
                                         m_canvas.height(), measure);
    for (const CaptionLine& line : lines) {
        painter.drawText(QPointF(line.X, line.Y + metrics.ascent()), line.Text);
    }
}

void CoolListBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(Surface().topLeft(), m_canvas);
}

void CoolListBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    if (!m_modelAlive) return;
    const QRect area = Surface();
    m_model.Resize(area.width(), area.height());
    RepaintAll();
}

void CoolListBox::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (m_modelAlive &&
        (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)) {
        RepaintAll();
    }
}

void CoolListBox::mousePressEvent(QMouseEvent* event) {
    if (!m_modelAlive) return;
    setFocus(Qt::MouseFocusReason);
    const QPointF at = event->position() - Surface().topLeft();
    m_model.P_MouseDown(float(at.x()), float(at.y()));
}

void CoolListBox::mouseReleaseEvent(QMouseEvent*) {
    if (!m_modelAlive) return;
    m_model.P_MouseUp();
    m_model.P_Click();
}

void CoolListBox::mouseDoubleClickEvent(QMouseEvent*) {
    if (m_modelAlive) m_model.P_DblClick();
}

std::unique_ptr<QMimeData> CoolListBox::DragData(const CoolListModel& model) {
    auto data = std::make_unique<QMimeData>();
    if (const auto item = model.Item(model.Selected())) data->setText(item->Text);
    return data;
}

void CoolListBox::mouseMoveEvent(QMouseEvent* event) {
    if (!m_modelAlive) return;
    const QPointF at = event->position() - Surface().topLeft();
    const auto start =
        m_model.P_MouseMove(ButtonState(event->buttons()), float(at.x()), float(at.y()));
    if (!start) return;
    m_model.P_MouseUp();           // the drag takes the mouse from here on
    auto* drag = new QDrag(this);  // owned by Qt once exec() runs
    drag->setMimeData(DragData(m_model).release());
    const Qt::DropAction done = drag->exec(Qt::MoveAction);
    m_model.P_CompleteDrag(done == Qt::MoveAction ? 2 : 0);
}

void CoolListBox::keyPressEvent(QKeyEvent* event) {
    if (!m_modelAlive) return;
    if (event->key() == Qt::Key_Up) {
        m_model.P_KeyDown(38);
    } else if (event->key() == Qt::Key_Down) {
        m_model.P_KeyDown(40);
    } else {
        QFrame::keyPressEvent(event);
    }
}

void CoolListBox::wheelEvent(QWheelEvent* event) {
    // The wheel moves the view as it moves the scroll bar: a notch (120) scrolls the
    // desktop's wheel lines, in whole rows (the bar's small step), or one page (also one row)
    // with Ctrl or Shift; finer turns add up. A turn that cannot scroll any further goes on to
    // the window around the list.
    event->ignore();
    if (!m_modelAlive || !m_model.EnabledIt() || m_model.ScrollMax() == 0) {
        m_wheelRows = 0;
        return;
    }
    const QPoint delta = event->angleDelta();
    const int turn = (delta.y() != 0 ? delta.y() : delta.x()) * (event->inverted() ? -1 : 1);
    const bool page = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const int rowsPerNotch =
        page ? m_scroll->pageStep() : QApplication::wheelScrollLines() * m_scroll->singleStep();
    m_wheelRows += turn / 120.0 * rowsPerNotch;
    const auto rows = static_cast<qint32>(m_wheelRows);  // whole rows; the rest waits
    if (rows == 0) {
        if (turn != 0) event->accept();
        return;
    }
    m_wheelRows -= rows;
    const qint32 before = m_model.ScrollValue();
    // Turning away from the user (a positive turn) scrolls up.
    const qint32 wanted = std::clamp<qint32>(before - rows, 0, m_model.ScrollMax());
    if (wanted != before) m_model.Scroll_Change(wanted);
    if (m_model.ScrollValue() == before) {
        m_wheelRows = 0;
        return;
    }
    event->accept();
}

void CoolListBox::dragEnterEvent(QDragEnterEvent* event) {
    event->acceptProposedAction();
}

void CoolListBox::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
}

void CoolListBox::dropEvent(QDropEvent* event) {
    if (!m_modelAlive) return;
    const QPointF at = event->position() - Surface().topLeft();
    // Only plain text is read; anything else arrives as an empty text, which hosts ignore.
    const QString text = event->mimeData()->hasText() ? event->mimeData()->text() : QString();
    const qint32 effect =
        m_model.P_DragDrop(text, 2, ButtonState(event->buttons()), ShiftState(event->modifiers()),
                           float(at.x()), float(at.y()));
    event->setDropAction(effect == 0 ? Qt::IgnoreAction : Qt::MoveAction);
    event->accept();
}

}  // namespace parlovox::controls

#pragma once

#include "ui/controls/CoolListModel.h"

#include <QFrame>
#include <QPixmap>

#include <functional>
#include <memory>

class QMimeData;
class QScrollBar;

namespace parlovox::controls {

/// The owner-drawn list: paints a CoolListModel into a persistent off-screen image that is put
/// on screen in one step, and forwards mouse, keys, scrolling and plain-text drag and drop to
/// it. Every text is drawn as plain text.
class CoolListBox final : public QFrame, private CoolListListener {
public:
    /// Maps an entry's icon name to its picture.
    using IconResolver = std::function<QPixmap(const QString&)>;

    CoolListBox(CoolListModel& model, IconResolver icons, QWidget* parent = nullptr);
    ~CoolListBox() override;
    CoolListBox(const CoolListBox&) = delete;
    CoolListBox& operator=(const CoolListBox&) = delete;

    [[nodiscard]] CoolListModel& Model() { return m_model; }
    [[nodiscard]] QScrollBar* Scroll() const { return m_scroll; }
    /// The drawing surface as last painted.
    [[nodiscard]] const QPixmap& Canvas() const { return m_canvas; }
    /// The mime data a drag of the selected entry carries: its text, or nothing.
    [[nodiscard]] static std::unique_ptr<QMimeData> DragData(const CoolListModel& model);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // CoolListListener: the model asks for repaints.
    void RepaintAll() override;
    void RepaintRow(qint32 Index) override;
    void ListDestroyed() override { m_modelAlive = false; }

    [[nodiscard]] QRect Surface() const;
    [[nodiscard]] QFont ListFont(bool bold, bool underline) const;
    [[nodiscard]] QColor Background() const;
    void PaintRow(QPainter& painter, qint32 index);
    void PaintEmptyText(QPainter& painter);
    void SyncScrollBar();

    CoolListModel& m_model;
    IconResolver m_icons;
    QScrollBar* m_scroll;  // owned by this widget
    QPixmap m_canvas;
    bool m_syncing = false;
    double m_wheelRows = 0;    // rows turned on the wheel and not scrolled yet
    bool m_modelAlive = true;  // a widget can outlive its list while its window goes
};

}  // namespace parlovox::controls

#include "ui/controls/ImgListBox.h"

#include "ui/Icons.h"
#include "ui/Twips.h"
#include "ui/controls/CoolListBox.h"

#include <QDragEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

#include <cstdlib>

namespace parlovox::controls {
namespace {

/// A picture that reacts to a click.
class ClickablePicture final : public QLabel {
public:
    ClickablePicture(std::function<void()> clicked, QWidget* parent)
        : QLabel(parent), m_clicked(std::move(clicked)) {}

protected:
    void mouseReleaseEvent(QMouseEvent*) override {
        if (m_clicked) m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

/// A scroll button that also counts a contact dragged over it, about ten times a second
/// while the drag stays there.
class DragScrollButton final : public QPushButton {
public:
    DragScrollButton(std::function<void()> dragOver, QWidget* parent)
        : QPushButton(parent), m_dragOver(std::move(dragOver)) {
        setAcceptDrops(true);
        m_repeat.setInterval(100);
        connect(&m_repeat, &QTimer::timeout, this, [this] { m_dragOver(); });
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        event->acceptProposedAction();
        m_dragOver();
        m_repeat.start();
    }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dragLeaveEvent(QDragLeaveEvent*) override { m_repeat.stop(); }
    void dropEvent(QDropEvent* event) override {
        m_repeat.stop();
        event->ignore();  // nothing is dropped on a scroll button
    }

private:
    std::function<void()> m_dragOver;
    QTimer m_repeat;
};

}  // namespace

ImgListBox::ImgListBox(ImgListModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_viewport(new QWidget(this)) {
    setObjectName(QStringLiteral("MatchUpList"));
    setFixedSize(Px(5430), Px(5070));
    setAutoFillBackground(true);
    m_viewport->setGeometry(0, 0, Px(5055), Px(5070));
    for (int i = 0; i < 2; ++i) {
        auto* button = new DragScrollButton([this, i] { m_model.ScrollButt_DragOver(i); }, this);
        button->setObjectName(QStringLiteral("ScrollButt%1").arg(i));
        button->setIcon(ui::Icons::ScrollArrow(i == 0));
        button->setToolTip(i == 0 ? QStringLiteral("Scrolls up to view more characters")
                                  : QStringLiteral("Scrolls down to view more characters"));
        button->setStyleSheet(
            QStringLiteral("QPushButton { background-color: rgb(171, 210, 254); border: 1px "
                           "solid rgb(110, 150, 200); } QPushButton:disabled { "
                           "background-color: rgb(215, 228, 245); }"));
        button->setGeometry(Px(5040), Px(i == 0 ? 0 : 2520), Px(375), Px(2535));
        connect(button, &QPushButton::clicked, this, [this, i] { m_model.ScrollButt_Click(i); });
        m_scroll[i] = button;
    }
    m_model.SetView(this);
    for (size_t n = 0; n < m_model.Panels().size(); ++n)
        PanelAdded(int(n));
    ScrollButtonsChanged();
}

ImgListBox::~ImgListBox() {
    m_model.SetView(nullptr);
}

int ImgListBox::Px(int twips) const {
    return ui::Twips(this, twips);
}

void ImgListBox::PanelAdded(int index) {
    const ImgListModel::Panel& panel = *m_model.Panels().at(size_t(index));
    auto* frame = new QGroupBox(panel.Caption, m_viewport);  // the caption is plain text
    frame->setObjectName(QStringLiteral("ListFrame%1").arg(index));
    frame->setGeometry(0, Px(panel.Top), Px(5055), Px(ImgListModel::PanelHeight));
    frame->setEnabled(panel.FrameEnabled);
    auto* picture = new ClickablePicture([this, index] { m_model.ItemImage_Click(index); }, frame);
    picture->setObjectName(QStringLiteral("ItemImage%1").arg(index));
    picture->setGeometry(Px(120), Px(240), Px(1935), Px(2175));
    picture->setAlignment(Qt::AlignCenter);
    picture->setToolTip(QStringLiteral("Drag and drop contact names on me"));
    picture->setCursor(Qt::PointingHandCursor);
    auto* list = new CoolListBox(*panel.Items, {}, frame);
    list->setObjectName(QStringLiteral("ListItems%1").arg(index));
    list->setGeometry(Px(2160), Px(240), Px(2775), Px(2175));
    m_panels.push_back({frame, picture, list});
    ShowPicture(index);
    frame->show();
}

void ImgListBox::ShowPicture(int index) {
    const ImgListModel::Panel& panel = *m_model.Panels().at(size_t(index));
    QLabel* picture = m_panels.at(size_t(index)).Picture;
    const QSize size = picture->size();
    QPixmap pixmap;
    if (panel.Picture == ImgListModel::MoreChars) {
        pixmap = ui::Icons::MoreCharacters(size);
    } else if (panel.Picture.isEmpty() || !pixmap.load(panel.Picture)) {
        // No picture, or one that cannot be read: the blank one.
        pixmap = ui::Icons::BlankCharacter(size);
    } else {
        pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    picture->setPixmap(pixmap);
    // The label stays enabled so that a picture is never drawn greyed; the column ignores
    // clicks on pictures that are not to be fetched.
    picture->setCursor(panel.PictureClickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ImgListBox::PanelsMoved() {
    for (size_t n = 0; n < m_panels.size(); ++n) {
        m_panels[n].Frame->move(0, Px(m_model.Panels()[n]->Top));
    }
}

void ImgListBox::PictureChanged(int index) {
    ShowPicture(index);
}

void ImgListBox::wheelEvent(QWheelEvent* event) {
    // A notch of the wheel acts as a click on the scroll button of its direction, when that
    // button is enabled; finer turns add up to a notch. Notches that arrive while a scroll
    // runs are dropped, as clicks are.
    constexpr int kNotch = 120;
    const QPoint delta = event->angleDelta();
    m_wheelTurn += (delta.y() != 0 ? delta.y() : delta.x()) * (event->inverted() ? -1 : 1);
    event->accept();
    if (std::abs(m_wheelTurn) < kNotch) return;
    const int button = m_wheelTurn > 0 ? 0 : 1;  // turned away from the user: up
    m_wheelTurn = 0;
    if (m_model.ScrollEnabled(button)) m_model.ScrollButt_Click(button);
}

void ImgListBox::ScrollButtonsChanged() {
    for (int i = 0; i < 2; ++i)
        m_scroll[i]->setEnabled(m_model.ScrollEnabled(i));
}

}  // namespace parlovox::controls

#pragma once

#include "ui/controls/ImgListModel.h"

#include <QWidget>

#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

namespace parlovox::controls {

class CoolListBox;

/// The column of character panels: draws an ImgListModel and passes clicks, drops and
/// drag-over of the scroll buttons to it.
class ImgListBox final : public QWidget, private ImgListModel::View {
public:
    ImgListBox(ImgListModel& model, QWidget* parent = nullptr);
    ~ImgListBox() override;

    [[nodiscard]] QPushButton* ScrollButton(int i) const { return m_scroll[i != 0]; }
    [[nodiscard]] QGroupBox* Frame(int n) const { return m_panels.at(size_t(n)).Frame; }
    [[nodiscard]] QLabel* Picture(int n) const { return m_panels.at(size_t(n)).Picture; }
    [[nodiscard]] CoolListBox* List(int n) const { return m_panels.at(size_t(n)).List; }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    struct PanelWidgets {
        QGroupBox* Frame;
        QLabel* Picture;
        CoolListBox* List;
    };

    void PanelAdded(int index) override;
    void PanelsMoved() override;
    void PictureChanged(int index) override;
    void ScrollButtonsChanged() override;
    void ShowPicture(int index);
    [[nodiscard]] int Px(int twips) const;

    ImgListModel& m_model;
    QWidget* m_viewport;
    QPushButton* m_scroll[2];
    std::vector<PanelWidgets> m_panels;
    int m_wheelTurn = 0;  // wheel turn, in 120ths of a notch, not yet acted on
};

}  // namespace parlovox::controls

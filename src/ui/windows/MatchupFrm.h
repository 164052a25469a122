#pragma once

#include "ui/windows/MatchupFrmController.h"

#include <QDialog>

namespace parlovox::controls {
class CoolListBox;
class ImgListBox;
}  // namespace parlovox::controls

namespace parlovox::ui {

/// The matchup window: character panels on the left, unmatched contacts on the right.
/// Closes only through Done (or when the program unloads it).
class MatchupFrm final : public QDialog {
public:
    MatchupFrm(MatchupFrmController::Dependencies dependencies, QWidget* owner);
    ~MatchupFrm() override;

    [[nodiscard]] MatchupFrmController& Controller() { return m_controller; }
    [[nodiscard]] controls::ImgListBox* MatchUpList() const { return m_matchUpList; }
    [[nodiscard]] controls::CoolListBox* ContactList() const { return m_contactList; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    MatchupFrmController m_controller;
    controls::ImgListBox* m_matchUpList = nullptr;
    controls::CoolListBox* m_contactList = nullptr;
    bool m_closing = false;
};

}  // namespace parlovox::ui

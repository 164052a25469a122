#pragma once

#include "ui/windows/MatchupFrmController.h"

#include "ui/GuardedDialog.h"

namespace parlovox::controls {
class CoolListBox;
class ImgListBox;
}  // namespace parlovox::controls

namespace parlovox::ui {

/// The matchup window: character panels on the left, unmatched contacts on the right.
/// Closes only through Done (or when the program unloads it).
class MatchupFrm final : public GuardedDialog {
public:
    MatchupFrm(MatchupFrmController::Dependencies dependencies, QWidget* owner);
    ~MatchupFrm() override;

    [[nodiscard]] MatchupFrmController& Controller() { return m_controller; }
    [[nodiscard]] controls::ImgListBox* MatchUpList() const { return m_matchUpList; }
    [[nodiscard]] controls::CoolListBox* ContactList() const { return m_contactList; }

private:
    MatchupFrmController m_controller;
    controls::ImgListBox* m_matchUpList = nullptr;
    controls::CoolListBox* m_contactList = nullptr;
};

}  // namespace parlovox::ui

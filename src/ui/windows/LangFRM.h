#pragma once

#include "ui/windows/LangFRMController.h"

#include "ui/GuardedDialog.h"

namespace parlovox::controls {
class CoolListBox;
}

namespace parlovox::ui {

/// The language window. Enter and Esc press Change; the title bar's close box does nothing.
class LangFRM final : public GuardedDialog {
public:
    LangFRM(LangFRMController::Dependencies dependencies, QWidget* owner);
    ~LangFRM() override;

    [[nodiscard]] LangFRMController& Controller() { return m_controller; }
    [[nodiscard]] controls::CoolListBox* LanguageList() const { return m_list; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    LangFRMController m_controller;
    controls::CoolListBox* m_list = nullptr;
};

}  // namespace parlovox::ui

#pragma once

#include "app/FormHandOffs.h"
#include "app/ProgramSettings.h"
#include "platform/shell/Shell.h"
#include "ui/controls/CoolListModel.h"

#include <functional>

namespace parlovox::ui {

/// The language window: the 31 languages, the character's own selected; Change hands the
/// selected one back to the opener, Close hands back no choice.
class LangFRMController {
public:
    struct Dependencies {
        /// The opener's: the language to open on, and where the chosen one goes.
        app::LanguageChoice& Choice;
        platform::Shell& Shell;
        app::SiteAddress Site;
        /// Closes the window and gives the main window the focus.
        std::function<void()> Close;
    };

    explicit LangFRMController(Dependencies dependencies);

    void Form_Load();
    void ChangeButt_Click();
    void CloseButt_Click();
    void GetLangButt_Click();
    /// Enter and Esc both press Change.
    void KeyEnterOrEscape() { ChangeButt_Click(); }

    controls::CoolListModel& LanguageList() { return m_languageList; }

private:
    Dependencies m_deps;
    controls::CoolListModel m_languageList;
};

}  // namespace parlovox::ui

#pragma once

#include "app/ProgramSettings.h"
#include "characters/MatchupStore.h"
#include "platform/messenger/Messenger.h"
#include "platform/shell/Shell.h"
#include "ui/controls/CoolListModel.h"
#include "ui/controls/ImgListModel.h"

#include <functional>
#include <memory>

namespace parlovox::ui {

/// The matchup window: the user's contacts without a matchup on the right, one panel per
/// character on the left. Dragging a contact onto a panel matches it; dragging it back onto
/// the contact list breaks the matchup. Every change is stored at once.
class MatchupFrmController final : private controls::CoolListListener {
public:
    struct Dependencies {
        characters::MatchupStore& Matchups;
        /// Where the characters' pictures are: "<name>.gif".
        QString CharPicsFolder;
        app::FormHost& Forms;
        platform::Clock& Clock;
        platform::Shell& Shell;
        app::SiteAddress Site;
        /// The signed-in user's contacts.
        std::function<std::shared_ptr<platform::MessengerContacts>()> MyContacts;
        /// The character files (*.acs) in list order.
        std::function<QStringList()> CharacterFiles;
        std::function<bool(const QString& path)> FileExists;
        /// Closes the window and gives the main window the focus.
        std::function<void()> Close;
    };

    explicit MatchupFrmController(Dependencies dependencies);
    ~MatchupFrmController() override;
    MatchupFrmController(const MatchupFrmController&) = delete;
    MatchupFrmController& operator=(const MatchupFrmController&) = delete;

    void Form_Load();
    void DoneButt_Click();
    void HelpButt_Click();
    /// A contact dropped on the contact list.
    void ContactList_Drop(const QString& contactKey);

    controls::CoolListModel& ContactList() { return m_contactList; }
    controls::ImgListModel& MatchUpList() { return m_matchUpList; }

private:
    void DragDropAlert(const std::shared_ptr<controls::CItem>& Data, qint32&, qint16, qint16, float,
                       float) override {
        ContactList_Drop(Data->Text);
    }

    Dependencies m_deps;
    controls::CoolListModel m_contactList;
    controls::ImgListModel m_matchUpList;
};

}  // namespace parlovox::ui

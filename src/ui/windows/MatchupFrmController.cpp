#include "ui/windows/MatchupFrmController.h"

#include "app/Failure.h"
#include "app/TextHelpers.h"
#include "app/WebLinks.h"

namespace parlovox::ui {
namespace {

controls::CoolListSettings ContactListSettings() {
    controls::CoolListSettings settings;
    settings.DragDropZone = 1;
    settings.NoItemCaption = QStringLiteral("No contacts to matchup");
    return settings;
}

}  // namespace

using app::IgnoreFailure;

MatchupFrmController::MatchupFrmController(Dependencies dependencies)
    : m_deps(std::move(dependencies)),
      m_contactList(ContactListSettings(), this),
      m_matchUpList({m_deps.Matchups, m_deps.CharPicsFolder, m_deps.Forms, m_deps.Clock,
                     [this](const QString& key) { m_contactList.RemoveItem(key); },
                     m_deps.FileExists}) {}

MatchupFrmController::~MatchupFrmController() = default;

void MatchupFrmController::Form_Load() {
    IgnoreFailure([&] {
        const auto contacts = m_deps.MyContacts();
        for (int i = 0; i < contacts->Count(); ++i) {
            const QString key = contacts->Item(i)->SigninName();
            if (m_deps.Matchups.HasMatchup(key)) continue;
            m_contactList.AddItem(QString(), app::StripParentheses(key), key,
                                  m_contactList.GetItemCount() == 0);
        }
    });
    for (const QString& file : m_deps.CharacterFiles()) {
        const QString name = file.left(file.size() - 4);
        const QString picture =
            m_deps.CharPicsFolder + QLatin1Char('/') + name + QStringLiteral(".gif");
        m_matchUpList.AddItem(m_deps.FileExists(picture) ? picture : QString(), name);
    }
    m_matchUpList.FillListsWithMatchupsFromRegistry();
    // Filler panels, so that the column always shows two.
    if (m_matchUpList.GetListCount() == 0) {
        m_matchUpList.AddItem(controls::ImgListModel::MoreChars, QStringLiteral("Empty1"));
        m_matchUpList.AddItem(controls::ImgListModel::MoreChars, QStringLiteral("Empty2"));
    } else if (m_matchUpList.GetListCount() == 1) {
        m_matchUpList.AddItem(controls::ImgListModel::MoreChars, QString());
    }
}

void MatchupFrmController::ContactList_Drop(const QString& contactKey) {
    if (contactKey.isEmpty()) return;
    if (m_deps.Matchups.HasMatchup(contactKey)) {
        IgnoreFailure([&] { m_matchUpList.RemoveItemAtPos(contactKey); });
    }
    m_contactList.AddItem(QString(), contactKey, contactKey, m_contactList.GetItemCount() == 0);
    m_deps.Matchups.BreakMatchup(contactKey);
}

void MatchupFrmController::DoneButt_Click() {
    m_deps.Close();
}

void MatchupFrmController::HelpButt_Click() {
    IgnoreFailure([&] { m_deps.Shell.Open(m_deps.Site.Url(app::WebPath::MatchupHelp)); });
}

}  // namespace parlovox::ui

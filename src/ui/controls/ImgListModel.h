#pragma once

#include "app/FormHost.h"
#include "app/KeyedCollection.h"
#include "characters/MatchupStore.h"
#include "platform/timer/Clock.h"
#include "ui/controls/CoolListModel.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace parlovox::controls {

/// The column of character panels of the matchup window: each panel has the character's name
/// as caption, its picture and a list of the contacts matched to it. Two panels show at a
/// time; the scroll buttons move the column by one panel in 13 timer steps. Dropping a contact
/// on a panel's list makes the matchup and stores it at once.
class ImgListModel {
public:
    /// Sizes in twips.
    static constexpr int PanelHeight = 2535;
    static constexpr int ScrollSteps = 13;
    /// The picture name of a filler panel.
    static inline const QString MoreChars = QStringLiteral("MoreChars");

    struct Panel {
        QString Key;      ///< the character name it was added under; stays as it is
        QString Caption;  ///< "" for a filler
        QString Picture;  ///< a picture file, "" for none, MoreChars for a filler
        bool PictureClickable = false;
        bool FrameEnabled = true;
        int Top = 0;  ///< twips, from the top of the column
        std::unique_ptr<CoolListModel> Items;
    };

    /// What the widget is told.
    class View {
    public:
        virtual ~View() = default;
        virtual void PanelAdded(int index) = 0;
        virtual void PanelsMoved() = 0;
        virtual void PictureChanged(int index) = 0;
        virtual void ScrollButtonsChanged() = 0;
    };

    struct Dependencies {
        characters::MatchupStore& Matchups;
        /// Where the characters' pictures are: "<name>.gif".
        QString CharPicsFolder;
        app::FormHost& Forms;
        platform::Clock& Clock;
        /// Takes a contact off the matchup window's contact list.
        std::function<void(const QString& contactKey)> RemoveFromContactList;
        std::function<bool(const QString& path)> FileExists;
    };

    explicit ImgListModel(Dependencies dependencies);
    ~ImgListModel();
    ImgListModel(const ImgListModel&) = delete;
    ImgListModel& operator=(const ImgListModel&) = delete;

    void SetView(View* view) { m_view = view; }

    void AddItem(const QString& ItemIMGFileName, const QString& itemKeyCaption);
    /// Takes a contact off the panel of its current matchup; throws PlatformError when that
    /// character has no panel.
    void RemoveItemAtPos(const QString& contactName);
    [[nodiscard]] int GetListCount() const { return m_lastIndex + 1; }
    /// The panel index of a character; throws PlatformError when there is none.
    [[nodiscard]] int GetPositionFromKey(const QString& aKey) const;
    [[nodiscard]] bool KeyInList(const QString& key) const;
    void FillListsWithMatchupsFromRegistry();

    /// A contact dropped on the list of panel n.
    void DropOnPanel(int n, const QString& contactKey);
    /// A click on panel n's picture: fetches a missing picture.
    void ItemImage_Click(int n);
    /// The scroll buttons: 0 up, 1 down.
    void ScrollButt_Click(int i);
    void ScrollButt_DragOver(int i);
    void Resize();

    [[nodiscard]] const std::vector<std::unique_ptr<Panel>>& Panels() const { return m_panels; }
    [[nodiscard]] int TopPanel() const { return m_topPanel; }
    [[nodiscard]] bool ScrollEnabled(int i) const { return m_scrollEnabled[i != 0]; }
    [[nodiscard]] bool ScrollBusy() const { return m_scrollBusy; }

private:
    class PanelListener;
    void ScrollStep();
    void FinishScroll();
    void UpdateScrollButtons();

    Dependencies m_deps;
    View* m_view = nullptr;
    // The listeners are declared first so that they outlive the panels' lists they serve.
    std::vector<std::unique_ptr<PanelListener>> m_listeners;
    std::vector<std::unique_ptr<Panel>> m_panels;
    /// The index in m_panels of each panel, by its key in any letter case.
    app::KeyedCollection<int> m_panelIndex;
    int m_lastIndex = -1;
    int m_topPanel = 1;
    bool m_scrollEnabled[2] = {false, false};
    bool m_scrollBusy = false;
    int m_scrollDirection = 0;
    int m_dragOverCount = 0;
    std::unique_ptr<platform::Timer> m_scrollTimer;
};

}  // namespace parlovox::controls

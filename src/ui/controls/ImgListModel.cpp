#include "ui/controls/ImgListModel.h"

#include "app/Failure.h"
#include "app/FormHandOffs.h"
#include "platform/PlatformError.h"

#include <cmath>

namespace parlovox::controls {

using app::IgnoreFailure;

namespace {

constexpr quint32 kEvenBack = 0xFFFCFEE4;  // red 252, green 254, blue 228
constexpr quint32 kOddBack = 0xFFE1FFFF;   // red 225, green 255, blue 255

}  // namespace

/// Passes a drop on one panel's list to the column.
class ImgListModel::PanelListener final : public CoolListListener {
public:
    PanelListener(ImgListModel& owner, int index) : m_owner(owner), m_index(index) {}
    void DragDropAlert(const std::shared_ptr<CItem>& Data, qint32&, qint16, qint16, float,
                       float) override {
        m_owner.DropOnPanel(m_index, Data->Text);
    }

private:
    ImgListModel& m_owner;
    int m_index;
};

ImgListModel::ImgListModel(Dependencies dependencies)
    : m_deps(std::move(dependencies)),
      m_scrollTimer(m_deps.Clock.CreateTimer(QStringLiteral("ImgListScroll"), 15,
                                             [this] { ScrollStep(); })) {}

ImgListModel::~ImgListModel() = default;

bool ImgListModel::KeyInList(const QString& key) const {
    return m_panelIndex.Contains(key);
}

int ImgListModel::GetPositionFromKey(const QString& aKey) const {
    if (const int* index = m_panelIndex.Find(aKey)) return *index;
    throw platform::PlatformError("no panel for this character");
}

void ImgListModel::AddItem(const QString& ItemIMGFileName, const QString& itemKeyCaption) {
    if (KeyInList(itemKeyCaption)) return;
    const int n = ++m_lastIndex;
    auto panel = std::make_unique<Panel>();
    panel->Key = itemKeyCaption;
    panel->Caption = itemKeyCaption;
    panel->Top = n == 0 ? 0 : m_panels.back()->Top + PanelHeight;
    CoolListSettings settings;
    settings.Appearance = 0;
    settings.BackColor = n % 2 == 1 ? kOddBack : kEvenBack;
    settings.DragDropZone = 1;
    settings.NoItemCaption = QStringLiteral(
        "No matchups for this character.[ENTER] [ENTER]  Drag and drop MSN contact names here");
    if (ItemIMGFileName.isEmpty()) {
        panel->PictureClickable = true;
    } else if (ItemIMGFileName == MoreChars) {
        panel->Caption.clear();
        panel->Picture = MoreChars;
        panel->FrameEnabled = false;
        settings.NoItemCaption =
            QStringLiteral("You need to download more characters to have more matchups");
    } else {
        panel->Picture = ItemIMGFileName;
    }
    m_listeners.push_back(std::make_unique<PanelListener>(*this, n));
    panel->Items = std::make_unique<CoolListModel>(settings, m_listeners.back().get());
    m_panels.push_back(std::move(panel));
    m_panelIndex.Add(itemKeyCaption, n);
    if (m_view != nullptr) m_view->PanelAdded(n);
    Resize();
}

void ImgListModel::RemoveItemAtPos(const QString& contactName) {
    const int n = GetPositionFromKey(m_deps.Matchups.MatchupCharacter(contactName));
    m_panels[size_t(n)]->Items->RemoveItem(contactName);
}

void ImgListModel::FillListsWithMatchupsFromRegistry() {
    const characters::MatchupStore& matchups = m_deps.Matchups;
    for (int i = 1; i <= matchups.Count(); ++i) {
        const QString c = matchups.MatchupCharacterAt(i);
        const QString k = matchups.MatchupContactAt(i);
        if (!KeyInList(c)) {
            const QString picture =
                m_deps.CharPicsFolder + QLatin1Char('/') + c + QStringLiteral(".gif");
            AddItem(m_deps.FileExists(picture) ? picture : QString(), c);
        }
        IgnoreFailure([&] {
            CoolListModel& list = *m_panels[size_t(GetPositionFromKey(c))]->Items;
            list.AddItem(QString(), k, k, list.GetItemCount() == 0);
        });
    }
}

void ImgListModel::DropOnPanel(int n, const QString& contactKey) {
    if (contactKey.isEmpty() || n < 0 || n > m_lastIndex) return;
    Panel& panel = *m_panels[size_t(n)];
    // A filler panel names no character: a matchup made there would be to nothing.
    if (!panel.FrameEnabled || panel.Caption.isEmpty()) return;
    if (m_deps.Matchups.HasMatchup(contactKey)) IgnoreFailure([&] { RemoveItemAtPos(contactKey); });
    m_deps.Matchups.MakeMatchup(contactKey, panel.Caption);
    IgnoreFailure([&] { m_deps.RemoveFromContactList(contactKey); });
    panel.Items->AddItem(QString(), contactKey, contactKey, panel.Items->GetItemCount() == 0);
}

void ImgListModel::ItemImage_Click(int n) {
    if (n < 0 || n > m_lastIndex || !m_panels[size_t(n)]->PictureClickable) return;
    Panel& panel = *m_panels[size_t(n)];
    app::PictureDownload download{panel.Caption};
    IgnoreFailure([&] { m_deps.Forms.ShowModalForm(QStringLiteral("ImgDownFrm"), download); });
    const QString picture =
        m_deps.CharPicsFolder + QLatin1Char('/') + panel.Caption + QStringLiteral(".gif");
    if (m_deps.FileExists(picture)) {
        panel.Picture = picture;
        panel.PictureClickable = false;
        if (m_view != nullptr) m_view->PictureChanged(n);
    }
}

void ImgListModel::ScrollButt_Click(int i) {
    if (m_scrollBusy) return;
    m_scrollBusy = true;
    if (!ScrollEnabled(i) || m_topPanel < 1 || m_topPanel > GetListCount()) {
        m_scrollBusy = false;
        return;
    }
    m_scrollDirection = i == 0 ? 1 : -1;
    // Each step runs on the timer, so the window keeps drawing and answering meanwhile.
    m_scrollTimer->SetEnabled(true);
}

void ImgListModel::ScrollStep() {
    const Panel& top = *m_panels[size_t(m_topPanel - 1)];
    const bool going = m_scrollDirection > 0 ? top.Top < PanelHeight : top.Top > -PanelHeight;
    if (!going) {
        FinishScroll();
        return;
    }
    const int step = int(std::lround(double(PanelHeight) / ScrollSteps));
    for (const auto& panel : m_panels)
        panel->Top += m_scrollDirection * step;
    if (m_view != nullptr) m_view->PanelsMoved();
}

void ImgListModel::FinishScroll() {
    m_scrollTimer->SetEnabled(false);
    m_topPanel += m_scrollDirection > 0 ? -1 : 1;
    m_scrollEnabled[1] = m_topPanel <= m_lastIndex - 1;
    m_scrollEnabled[0] = m_topPanel != 1;
    m_scrollBusy = false;
    if (m_view != nullptr) m_view->ScrollButtonsChanged();
}

void ImgListModel::ScrollButt_DragOver(int i) {
    if (++m_dragOverCount < 10) return;
    m_dragOverCount = 0;
    ScrollButt_Click(i);
}

void ImgListModel::Resize() {
    m_scrollEnabled[0] = false;
    m_scrollEnabled[1] = m_lastIndex >= 2;
    if (m_view != nullptr) m_view->ScrollButtonsChanged();
}

}  // namespace parlovox::controls

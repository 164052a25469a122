#pragma once

#include "app/EntryList.h"
#include "app/KeyedCollection.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace parlovox::controls {

/// One entry of a list: plain data. Entries handed out by the list are shared with it, so a
/// change made by either side is seen by both.
struct CItem {
    /// Second line, drawn in the regular font.
    QString Text;
    /// First line, drawn bold and underlined.
    QString Caption;
    /// Names the picture drawn at its natural size; empty for no icon. The painting widget maps
    /// the name to an image.
    QString Icon;
    /// Identifies the entry within its list, without regard to letter case. The list finds its
    /// entries by the key they were added with, so an entry's Key stays as it is while listed.
    QString Key;
};

/// The settings a hosting window gives its list when the window is built; the defaults are
/// those of a new list. A stored layout that omits EnabledIt gives off, which the code that
/// reads the layout decides.
struct CoolListSettings {
    bool EnabledIt = true;
    /// Border of the surface: 0 flat, 1 three-dimensional.
    qint16 Appearance = 1;
    /// Background as 0xAARRGGBB; nothing stands for the system window background colour.
    std::optional<quint32> BackColor;
    /// Non-zero: the selected entry can be dragged out of the list.
    qint16 DragDropZone = 0;
    /// Shown while the list is empty; "[ENTER]" marks a line break.
    QString NoItemCaption = QStringLiteral("No Items in List");
    /// Row height in pixels; values below 1 are taken as 1.
    qint16 ItemHeight = 15;
    qint32 IconPosX = 0;
    qint32 IconPosY = 0;
    qint32 CaptionPosX = 0;
    qint32 CaptionPosY = 0;
    qint32 TextPosX = 1;
    qint32 TextPosY = 1;
    /// Initial selection, taken as stored (it may lie past the last entry).
    qint16 Selected = 0;
};

/// A change of a list's entries, reported before the list repaints.
struct CoolListChange {
    enum class Kind { Add, EditCaption, EditText, Remove, Clear } What = Kind::Clear;
    QString Key;
    QString Caption;
    QString Text;
    bool Selected = false;  ///< Add: the entry was added as the selected one
};

/// Receives what a list reports. The painting widget takes the repaint requests; the hosting
/// window takes the events. Every member does nothing by default. A receiver may call back into
/// the list, for example add the dropped entry from DragDropAlert.
class CoolListListener {
public:
    virtual ~CoolListListener() = default;

    /// Paint the whole surface again from the list's current state.
    virtual void RepaintAll() {}
    /// Paint the row of entry Index again (its top is RowTop(Index)); there may be no entry at
    /// that position, and the row may lie outside the view.
    virtual void RepaintRow(qint32 /*Index*/) {}

    /// Text was dropped on the list. Data holds only the dropped Text; the list adds nothing
    /// itself. The receiver may change Effect, which the drop then reports.
    virtual void DragDropAlert(const std::shared_ptr<CItem>& /*Data*/, qint32& /*Effect*/,
                               qint16 /*Button*/, qint16 /*Shift*/, float /*X*/, float /*Y*/) {}
    /// A drag out of this list ended while Data was the selected entry.
    virtual void DragDropCompleted(const std::shared_ptr<CItem>& /*Data*/, qint32 /*Effect*/) {}
    virtual void DblClick() {}
    virtual void Click() {}
    /// The selection changed through the Selected property.
    virtual void OnSelect() {}
    /// An entry was added, edited or removed, or the list was emptied.
    virtual void ItemsChanged(const CoolListChange& /*Change*/) {}
    /// The list is being destroyed: it must not be used any more.
    virtual void ListDestroyed() {}
};

/// One line of the empty-list message and the top-left point it is printed at.
struct CaptionLine {
    QString Text;
    double X = 0;
    double Y = 0;

    friend bool operator==(const CaptionLine&, const CaptionLine&) = default;
};

/// Measures text in the font the message is printed with (bold).
struct TextMetrics {
    /// Width of a text that holds no line break.
    std::function<double(const QString&)> Width;
    /// Height of one line.
    std::function<double()> LineHeight;
};

/// Lays out the empty-list message: "[ENTER]" becomes a line break, words wrap at the outer
/// width of the surface less 10, and the lines are centred together vertically and each one
/// horizontally within the drawable area W × H.
[[nodiscard]] std::vector<CaptionLine> DrawNoItemCaption(const QString& NoItemCaption,
                                                         double OuterWidth, double W, double H,
                                                         const TextMetrics& metrics);

/// The rows a full repaint draws, from First to Last; none when Last < First.
struct RowRange {
    qint32 First = 1;
    qint32 Last = 0;
};

/// The behaviour and state of the owner-drawn list, without painting: entries addressed by a
/// case-insensitive key or a 1-based position, one selection, a scroll position in whole rows,
/// hit testing, the arrow keys, and dragging the selected entry's text out.
///
/// The painting widget reports its drawable size (SetViewSize or Resize) and forwards input to
/// the P_ and Scroll_ handlers; the list asks it to repaint through the listener, in the order
/// its operations run. While EnabledIt is off the list takes no input.
class CoolListModel : public app::EntryList {
public:
    explicit CoolListModel(const CoolListSettings& settings = {},
                           CoolListListener* listener = nullptr);

    ~CoolListModel() override;
    CoolListModel(const CoolListModel&) = delete;
    CoolListModel& operator=(const CoolListModel&) = delete;

    /// More receivers of what the list reports (the painting widget beside the hosting
    /// window); they are called in the order they were added. Not owned.
    void AddListener(CoolListListener* listener);
    void RemoveListener(CoolListListener* listener);

    // Entries.

    /// Appends an entry unless its key is present (in any letter case). With sel, the new entry
    /// becomes the selected one and is scrolled into view. Returns whether the list changed.
    bool AddItem(const QString& Caption, const QString& Text, const QString& aKey, bool sel = false,
                 const QString& Icon = {}) override;
    /// Removes the entry with this key (in any letter case); the selection stays on the same
    /// entry, or moves up when the last entry was the selected one. Returns whether it was there.
    bool RemoveItem(const QString& aKey) override;
    /// Drops every entry. The selection keeps its value.
    void ClearList();
    /// The entry with this key in any letter case; null when there is none.
    [[nodiscard]] std::shared_ptr<CItem> Item(const QString& Key) const;
    /// The entry at this 1-based position; null when there is none.
    [[nodiscard]] std::shared_ptr<CItem> Item(qint32 Position) const;
    [[nodiscard]] qint16 GetItemCount() const override;
    /// Set the entry's Caption or Text and repaint its row. Return whether the key was there.
    bool EditItemCaption(const QString& aKey, const QString& aCaption);
    bool EditItemText(const QString& aKey, const QString& newText) override;
    /// Key of the selected entry; "" when nothing is selected.
    [[nodiscard]] QString GetSelectedKey() const;
    /// Selects the entry whose key matches exactly (none when absent) without raising OnSelect;
    /// with MakeVisible, scrolls it into view.
    void SelectKey(const QString& New_Seketed_Key, bool MakeVisible);
    void SetPos(qint32 CaptionX, qint32 CaptionY, qint32 TextX, qint32 TextY, qint32 IconX,
                qint32 IconY);

    // Drawing.

    /// Selects entry 1 when nothing is selected, updates the scroll range, and asks for the
    /// whole surface to be repainted.
    void Redraw();
    /// Redraw without the repaint request, for a paint request the widget did not ask for.
    void PrepareRedraw();
    /// Asks for the row of entry Index to be repainted; 0 asks nothing.
    void DrawItem(qint32 Index);
    [[nodiscard]] double FontSize() const { return m_fontSize; }
    /// Sets the point size of the list's font; the next repaint uses it.
    void ChangeFontSize(qint16 newFontSize);

    // Properties.

    [[nodiscard]] qint16 Selected() const { return m_selected; }
    /// Selects entry n (0 for none) and raises OnSelect; n equal to the selection or past the
    /// last entry changes nothing.
    void SetSelected(qint16 n);
    [[nodiscard]] bool EnabledIt() const { return m_enabled; }
    /// Enables or disables input and redraws (entries are drawn grey while off).
    void SetEnabledIt(bool value);
    [[nodiscard]] qint16 Appearance() const { return m_appearance; }
    void SetAppearance(qint16 value) { m_appearance = value; }
    [[nodiscard]] std::optional<quint32> BackColor() const { return m_backColor; }
    void SetBackColor(std::optional<quint32> value) { m_backColor = value; }
    [[nodiscard]] qint16 DragDropZone() const { return m_dragDropZone; }
    void SetDragDropZone(qint16 value) { m_dragDropZone = value; }
    [[nodiscard]] const QString& NoItemCaption() const { return m_noItemCaption; }
    void SetNoItemCaption(const QString& value) { m_noItemCaption = value; }
    [[nodiscard]] qint16 ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(qint16 value);
    [[nodiscard]] qint32 IconPosX() const { return m_iconPosX; }
    [[nodiscard]] qint32 IconPosY() const { return m_iconPosY; }
    [[nodiscard]] qint32 CaptionPosX() const { return m_captionPosX; }
    [[nodiscard]] qint32 CaptionPosY() const { return m_captionPosY; }
    [[nodiscard]] qint32 TextPosX() const { return m_textPosX; }
    [[nodiscard]] qint32 TextPosY() const { return m_textPosY; }
    void SetIconPosX(qint32 value) { m_iconPosX = value; }
    void SetIconPosY(qint32 value) { m_iconPosY = value; }
    void SetCaptionPosX(qint32 value) { m_captionPosX = value; }
    void SetCaptionPosY(qint32 value) { m_captionPosY = value; }
    void SetTextPosX(qint32 value) { m_textPosX = value; }
    void SetTextPosY(qint32 value) { m_textPosY = value; }

    // Keys and positions.

    /// Whether an entry has this key, in any letter case.
    [[nodiscard]] bool KeyExists(const QString& key) const;
    /// Position of the first entry whose key equals this one exactly; 0 when none does.
    [[nodiscard]] qint32 PositionOfKey(const QString& key) const;
    /// Key of entry n; "" when there is no entry n.
    [[nodiscard]] QString KeyAtPosition(qint32 n) const;

    // Geometry and scrolling.

    /// Sets the drawable size of the surface, inside its border, and updates the scroll range.
    void SetViewSize(qint32 W, qint32 H);
    /// The control was resized: redraws, takes the new drawable size, updates the scroll range.
    void Resize(qint32 W, qint32 H);
    [[nodiscard]] qint32 ViewWidth() const { return m_w; }
    [[nodiscard]] qint32 ViewHeight() const { return m_h; }
    /// Rows wholly visible.
    [[nodiscard]] qint32 VisibleRows() const;
    /// The scroll position V: entries scrolled off the top, 0..ScrollMax().
    [[nodiscard]] qint16 ScrollValue() const { return m_v; }
    [[nodiscard]] qint16 ScrollMax() const { return m_max; }
    [[nodiscard]] bool ScrollVisible() const { return m_scrollVisible; }
    /// Top y of the row of entry n; negative or past the bottom when it is scrolled out.
    [[nodiscard]] qint32 RowTop(qint32 n) const;
    /// The entries a full repaint draws: those from V + 1 that touch the view, plus one.
    [[nodiscard]] RowRange DrawnRows() const;
    [[nodiscard]] bool IsItemVisible(qint32 n) const;
    /// Scrolls so that entry n shows in the bottom whole row, unless it is visible already.
    void EnsureItemVisible(qint32 n);
    /// Recomputes the scroll range from the entry count and the view height.
    void UpdateScrollRange();
    /// v when whole, else the next integer above.
    [[nodiscard]] static qint64 RoundUp(double v);

    // Input from the widget.

    [[nodiscard]] bool MouseIsDown() const { return m_mouseIsDown; }
    [[nodiscard]] float PressX() const { return m_pressX; }
    [[nodiscard]] float PressY() const { return m_pressY; }
    [[nodiscard]] bool KeyScrollBusy() const { return m_keyScrollBusy; }

    /// Any mouse button went down at (X, Y): selects the row under the pointer.
    void P_MouseDown(float X, float Y);
    void P_MouseUp();
    /// A click, after the release.
    void P_Click();
    void P_DblClick();
    /// Arrow up (38) and down (40) scroll the view by one row; other keys do nothing.
    void P_KeyDown(qint32 KeyCode);
    /// The user moved the scroll bar (or drags its thumb) to Value.
    void Scroll_Change(qint32 Value);

    /// What a drag out of the list carries.
    struct DragStart {
        /// The selected entry's Text, with the move effect allowed; nothing when no entry is
        /// selected, and the drag then carries no data.
        std::optional<QString> Text;
    };
    /// The pointer moved with Button held (1 left, 2 right, 4 middle, added up); returns what to
    /// drag when a drag starts here.
    [[nodiscard]] std::optional<DragStart> P_MouseMove(qint16 Button, float X, float Y);
    /// Plain text was dropped on the list ("" when the drop carried none). Raises DragDropAlert
    /// and returns the effect as the receiver left it.
    qint32 P_DragDrop(const QString& Text, qint32 Effect, qint16 Button, qint16 Shift, float X,
                      float Y);
    /// A drag out of this list ended with Effect.
    void P_CompleteDrag(qint32 Effect);

private:
    /// Position of the entry whose key matches in any letter case; 0 when none does.
    [[nodiscard]] qint32 RealPositionOfKey(const QString& key) const;
    void WriteSelected(qint64 n);
    void SetScrollValue(qint64 value);
    [[nodiscard]] qint32 Count() const { return m_items.Count(); }

    /// Calls every listener; a copy is walked, so a listener may add or remove listeners.
    template <typename Call>
    void Notify(Call&& call) {
        const std::vector<CoolListListener*> listeners = m_listeners;
        for (CoolListListener* listener : listeners)
            call(*listener);
    }

    std::vector<CoolListListener*> m_listeners;  // not owned
    /// The entries in order, hashed by key.
    app::KeyedCollection<std::shared_ptr<CItem>> m_items;
    qint16 m_selected;
    bool m_enabled;
    qint16 m_appearance;
    std::optional<quint32> m_backColor;
    qint16 m_dragDropZone;
    QString m_noItemCaption;
    qint16 m_itemHeight;
    qint32 m_iconPosX;
    qint32 m_iconPosY;
    qint32 m_captionPosX;
    qint32 m_captionPosY;
    qint32 m_textPosX;
    qint32 m_textPosY;
    double m_fontSize = 8.25;

    qint32 m_w = 0;
    qint32 m_h = 0;
    qint16 m_v = 0;
    qint16 m_max = 0;
    bool m_scrollVisible = false;

    bool m_mouseIsDown = false;
    float m_pressX = 0;
    float m_pressY = 0;
    bool m_keyScrollBusy = false;
};

}  // namespace parlovox::controls

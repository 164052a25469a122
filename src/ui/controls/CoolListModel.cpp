#include "ui/controls/CoolListModel.h"

#include "app/TextHelpers.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace parlovox::controls {

namespace {

constexpr qint32 kKeyUp = 38;
constexpr qint32 kKeyDown = 40;
/// How far the pointer must move from the press, across or down, before a drag starts.
constexpr float kDragDistance = 5;
/// Button state of the left button held alone.
constexpr qint16 kLeftButtonAlone = 1;
/// Running width of a new line of the empty-list message, and the margin on either side.
constexpr double kCaptionMargin = 10;
/// Positions and the scroll position are 16-bit, so that is as many entries as a list holds.
constexpr qint32 kMaxCount = std::numeric_limits<qint16>::max();

/// Each word runs up to and including the next space; the last one runs to the end.
QStringList CutIntoWords(const QString& text) {
    QStringList words;
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype space = text.indexOf(u' ', position);
        const qsizetype end = space < 0 ? text.size() : space + 1;
        words.append(text.sliced(position, end - position));
        position = end;
    }
    return words;
}

/// Width of a text that may hold line breaks: that of its widest line.
double WidestLine(const QString& text, const TextMetrics& metrics) {
    double widest = 0;
    for (const QString& line : text.split(app::CrLf))
        widest = std::max(widest, metrics.Width(line));
    return widest;
}

/// The message with its line breaks placed: words wrap at the limit, and a word that is only a
/// line break starts a new line without being printed.
QString WrapWords(const QString& text, double limit, const TextMetrics& metrics) {
    QString wrapped;
    double running = kCaptionMargin;
    for (const QString& word : CutIntoWords(text)) {
        if (app::TrimSpaces(word) == app::CrLf) {
            wrapped += app::CrLf;
            running = kCaptionMargin;
            continue;
        }
        // A word with a break inside counts as its widest line and leaves the running width
        // as it is, so the text after the break may wrap early.
        const double width = WidestLine(word, metrics);
        if (running + width > limit) {
            wrapped += app::CrLf;
            running = kCaptionMargin;
        }
        wrapped += word;
        running += width;
    }
    return wrapped;
}

}  // namespace

std::vector<CaptionLine> DrawNoItemCaption(const QString& NoItemCaption, double OuterWidth,
                                           double W, double H, const TextMetrics& metrics) {
    QString text = NoItemCaption;
    text.replace(QStringLiteral("[ENTER]"), app::CrLf, Qt::CaseInsensitive);
    const QStringList lines =
        WrapWords(text, OuterWidth - kCaptionMargin, metrics).split(app::CrLf);

    const double lineHeight = metrics.LineHeight();
    double y = (H - lineHeight * static_cast<double>(lines.size())) / 2;
    std::vector<CaptionLine> placed;
    placed.reserve(static_cast<size_t>(lines.size()));
    for (const QString& line : lines) {
        placed.push_back({line, (W - metrics.Width(line)) / 2, y});
        y += lineHeight;
    }
    return placed;
}

CoolListModel::CoolListModel(const CoolListSettings& settings, CoolListListener* listener)
    : m_listeners(listener != nullptr ? std::vector<CoolListListener*>{listener}
                                      : std::vector<CoolListListener*>{}),
      m_selected(settings.Selected),
      m_enabled(settings.EnabledIt),
      m_appearance(settings.Appearance),
      m_backColor(settings.BackColor),
      m_dragDropZone(settings.DragDropZone),
      m_noItemCaption(settings.NoItemCaption),
      m_itemHeight(std::max<qint16>(1, settings.ItemHeight)),
      m_iconPosX(settings.IconPosX),
      m_iconPosY(settings.IconPosY),
      m_captionPosX(settings.CaptionPosX),
      m_captionPosY(settings.CaptionPosY),
      m_textPosX(settings.TextPosX),
      m_textPosY(settings.TextPosY) {
    UpdateScrollRange();
}

bool CoolListModel::AddItem(const QString& Caption, const QString& Text, const QString& aKey,
                            bool sel, const QString& Icon) {
    if (KeyExists(aKey) || Count() >= kMaxCount) return false;
    m_items.Add(aKey, std::make_shared<CItem>(CItem{Text, Caption, Icon, aKey}));
    UpdateScrollRange();
    if (sel) {
        // Set directly, so no OnSelect and no row repaints: the whole list repaints just after.
        m_selected = static_cast<qint16>(Count());
        EnsureItemVisible(m_selected);
    }
    Notify([&](CoolListListener& l) {
        l.ItemsChanged({CoolListChange::Kind::Add, aKey, Caption, Text, sel});
    });
    Redraw();
    return true;
}

bool CoolListModel::RemoveItem(const QString& aKey) {
    const qint32 removedAt = RealPositionOfKey(aKey);
    if (removedAt == 0) return false;

    // The removed entry counts as the selected one only when its key matches exactly.
    qint32 next = m_selected;
    if (PositionOfKey(aKey) == m_selected) {
        if (next == Count() && next > 0) --next;
    } else if (m_selected > 0 && removedAt < m_selected) {
        --next;
    }
    m_items.Remove(aKey);
    Notify([&](CoolListListener& l) {
        l.ItemsChanged({CoolListChange::Kind::Remove, aKey, {}, {}, false});
    });
    WriteSelected(next);
    Redraw();
    return true;
}

void CoolListModel::ClearList() {
    m_items.Clear();
    Notify([&](CoolListListener& l) { l.ItemsChanged({}); });
    Redraw();
}

std::shared_ptr<CItem> CoolListModel::Item(const QString& Key) const {
    const auto* found = m_items.Find(Key);
    return found == nullptr ? nullptr : *found;
}

std::shared_ptr<CItem> CoolListModel::Item(qint32 Position) const {
    const auto* found = m_items.At(Position);
    return found == nullptr ? nullptr : *found;
}

qint16 CoolListModel::GetItemCount() const {
    return static_cast<qint16>(Count());
}

bool CoolListModel::EditItemCaption(const QString& aKey, const QString& aCaption) {
    const qint32 position = RealPositionOfKey(aKey);
    if (position == 0) return false;
    Item(position)->Caption = aCaption;
    Notify([&](CoolListListener& l) {
        l.ItemsChanged({CoolListChange::Kind::EditCaption, aKey, aCaption, {}, false});
    });
    DrawItem(position);
    return true;
}

bool CoolListModel::EditItemText(const QString& aKey, const QString& newText) {
    const qint32 position = RealPositionOfKey(aKey);
    if (position == 0) return false;
    Item(position)->Text = newText;
    Notify([&](CoolListListener& l) {
        l.ItemsChanged({CoolListChange::Kind::EditText, aKey, {}, newText, false});
    });
    DrawItem(position);
    return true;
}

QString CoolListModel::GetSelectedKey() const {
    return KeyAtPosition(m_selected);
}

void CoolListModel::SelectKey(const QString& New_Seketed_Key, bool MakeVisible) {
    // Set directly, as adding a selected entry does: no OnSelect and no row repaint.
    m_selected = static_cast<qint16>(PositionOfKey(New_Seketed_Key));
    if (MakeVisible) EnsureItemVisible(m_selected);
}

void CoolListModel::SetPos(qint32 CaptionX, qint32 CaptionY, qint32 TextX, qint32 TextY,
                           qint32 IconX, qint32 IconY) {
    m_captionPosX = CaptionX;
    m_captionPosY = CaptionY;
    m_textPosX = TextX;
    m_textPosY = TextY;
    m_iconPosX = IconX;
    m_iconPosY = IconY;
    Redraw();
}

void CoolListModel::Redraw() {
    PrepareRedraw();
    Notify([&](CoolListListener& l) { l.RepaintAll(); });
}

void CoolListModel::PrepareRedraw() {
    if (m_selected == 0 && !m_items.IsEmpty()) WriteSelected(1);
    UpdateScrollRange();
}

void CoolListModel::DrawItem(qint32 Index) {
    if (Index != 0) Notify([&](CoolListListener& l) { l.RepaintRow(Index); });
}

void CoolListModel::ChangeFontSize(qint16 newFontSize) {
    m_fontSize = newFontSize;
}

void CoolListModel::SetSelected(qint16 n) {
    WriteSelected(n);
}

void CoolListModel::SetEnabledIt(bool value) {
    m_enabled = value;
    Redraw();
}

void CoolListModel::SetItemHeight(qint16 value) {
    m_itemHeight = std::max<qint16>(1, value);
}

bool CoolListModel::KeyExists(const QString& key) const {
    return m_items.Contains(key);
}

qint32 CoolListModel::PositionOfKey(const QString& key) const {
    // Keys are unique in any letter case, so the one entry that may match exactly is the one
    // that matches in any case.
    const auto* found = m_items.Find(key);
    return found != nullptr && (*found)->Key == key ? m_items.PositionOf(key) : 0;
}

QString CoolListModel::KeyAtPosition(qint32 n) const {
    const auto item = Item(n);
    return item ? item->Key : QString();
}

void CoolListModel::SetViewSize(qint32 W, qint32 H) {
    m_w = std::max(0, W);
    m_h = std::max(0, H);
    UpdateScrollRange();
}

void CoolListModel::Resize(qint32 W, qint32 H) {
    Redraw();
    SetViewSize(W, H);
}

qint32 CoolListModel::VisibleRows() const {
    return m_h / m_itemHeight;
}

qint32 CoolListModel::RowTop(qint32 n) const {
    return m_itemHeight * (n - m_v - 1);
}

RowRange CoolListModel::DrawnRows() const {
    const qint64 partRows = RoundUp(static_cast<double>(m_h) / m_itemHeight);
    const qint64 last = std::min<qint64>(Count(), m_v + partRows + 2);
    return {m_v + 1, static_cast<qint32>(last)};
}

bool CoolListModel::IsItemVisible(qint32 n) const {
    return m_v + 1 <= n && n <= m_v + VisibleRows();
}

void CoolListModel::EnsureItemVisible(qint32 n) {
    if (IsItemVisible(n)) return;
    // An entry above the view would need a position below 0; the scroll bar cannot go there,
    // so the position is kept within 0..Max and the view goes to the top.
    SetScrollValue(static_cast<qint64>(n) - VisibleRows());
}

void CoolListModel::UpdateScrollRange() {
    const qint32 max = Count() - VisibleRows();
    m_scrollVisible = max > 0;
    m_max = static_cast<qint16>(std::max(0, max));
    // Cutting the position back repaints nothing here: the operations that change the count
    // repaint the whole list after this, and the widget repaints after a change of its size.
    if (m_v > m_max) m_v = m_max;
}

qint64 CoolListModel::RoundUp(double v) {
    return static_cast<qint64>(std::ceil(v));
}

void CoolListModel::P_MouseDown(float X, float Y) {
    if (!m_enabled) return;
    m_mouseIsDown = true;
    m_pressX = X;
    m_pressY = Y;
    WriteSelected(RoundUp(static_cast<double>(Y) / m_itemHeight) + m_v);
}

void CoolListModel::P_MouseUp() {
    if (!m_enabled) return;
    m_mouseIsDown = false;
    m_pressX = 0;
    m_pressY = 0;
}

void CoolListModel::P_Click() {
    if (!m_enabled) return;
    // A press on the partly shown bottom row selects an entry below the whole rows: bring it up.
    if (!IsItemVisible(m_selected) && m_v < m_max) SetScrollValue(m_v + 1);
    Notify([&](CoolListListener& l) { l.Click(); });
}

void CoolListModel::P_DblClick() {
    if (m_enabled) Notify([&](CoolListListener& l) { l.DblClick(); });
}

void CoolListModel::P_KeyDown(qint32 KeyCode) {
    // A second arrow that arrives while the first one's repaint runs is dropped.
    if (!m_enabled || m_keyScrollBusy) return;
    if (KeyCode == kKeyUp && m_v > 0) {
        m_keyScrollBusy = true;
        SetScrollValue(m_v - 1);
    } else if (KeyCode == kKeyDown && m_v < m_max) {
        m_keyScrollBusy = true;
        SetScrollValue(m_v + 1);
    }
    m_keyScrollBusy = false;
}

void CoolListModel::Scroll_Change(qint32 Value) {
    if (m_enabled) SetScrollValue(Value);
}

std::optional<CoolListModel::DragStart> CoolListModel::P_MouseMove(qint16 Button, float X,
                                                                   float Y) {
    if (!m_enabled || Button != kLeftButtonAlone || !m_mouseIsDown || m_dragDropZone == 0) {
        return std::nullopt;
    }
    if (std::abs(X - m_pressX) < kDragDistance && std::abs(Y - m_pressY) < kDragDistance) {
        return std::nullopt;
    }
    DragStart start;
    if (const auto selected = Item(m_selected)) start.Text = selected->Text;
    return start;
}

qint32 CoolListModel::P_DragDrop(const QString& Text, qint32 Effect, qint16 Button, qint16 Shift,
                                 float X, float Y) {
    // A disabled list takes no drop.
    if (!m_enabled) return 0;
    const auto dropped = std::make_shared<CItem>();
    dropped->Text = Text;
    Notify([&](CoolListListener& l) { l.DragDropAlert(dropped, Effect, Button, Shift, X, Y); });
    return Effect;
}

void CoolListModel::P_CompleteDrag(qint32 Effect) {
    if (const auto selected = Item(m_selected))
        Notify([&](CoolListListener& l) { l.DragDropCompleted(selected, Effect); });
}

qint32 CoolListModel::RealPositionOfKey(const QString& key) const {
    return m_items.PositionOf(key);
}

void CoolListModel::WriteSelected(qint64 n) {
    // Values beyond the 16-bit range cannot be held and change nothing, like those past the end.
    if (n == m_selected || n > Count() || n < std::numeric_limits<qint16>::min()) return;
    const qint16 old = m_selected;
    m_selected = static_cast<qint16>(n);
    DrawItem(old);
    DrawItem(m_selected);
    Notify([&](CoolListListener& l) { l.OnSelect(); });
}

void CoolListModel::SetScrollValue(qint64 value) {
    const auto clamped = static_cast<qint16>(std::clamp<qint64>(value, 0, m_max));
    if (clamped == m_v) return;
    m_v = clamped;
    // Every change of the scroll position repaints the list, as the scroll bar's change does.
    Redraw();
}

CoolListModel::~CoolListModel() {
    Notify([](CoolListListener& l) { l.ListDestroyed(); });
}

void CoolListModel::AddListener(CoolListListener* listener) {
    if (listener != nullptr) m_listeners.push_back(listener);
}

void CoolListModel::RemoveListener(CoolListListener* listener) {
    std::erase(m_listeners, listener);
}

}  // namespace parlovox::controls

#pragma once

#include "charserver/balloon/BalloonLayout.h"
#include "charserver/balloon/BalloonPlacement.h"
#include "charserver/charfile/CharacterData.h"
#include "platform/timer/Clock.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace parlovox::platform::desktop {

/// A character's word balloon: a frameless window that stays on top, takes no focus and has no
/// task-bar entry, shaped as a rounded body with a tail pointing at the character, drawn in the
/// character file's colours and font. The text is drawn as plain text, exactly as given: no
/// markup is interpreted.
///
/// The agent drives it from the user-interface thread, once per spoken line:
///   Start(...)      a new line: an empty balloon, sized for the whole line, shows;
///   RevealTo(o)     from word events, as the audio clock reaches them: the text up to the UTF-16
///                   offset o shows (with BalloonAutoPace off, the whole page at once);
///   Finish()        the speech ended: with BalloonAutoHide the balloon hides AutoHideDelayMs
///                   later (on the clock given to the constructor); otherwise it stays until
///                   the next Start or Hide;
///   Follow(rect)    the character moved: the balloon moves with it;
///   Hide()          the balloon goes at once.
/// With BalloonOn off in the style, Start shows nothing (and hides a balloon still shown).
///
/// A fixed-size balloon pages: when the revealed text runs past the last line, the next page of
/// lines replaces the shown one.
///
/// The window is not made translucent: outside the shape it is cut away with a mask, which
/// works with and without a compositor.
class BalloonWindow final : public QWidget {
public:
    /// How long a finished line stays before an auto-hiding balloon goes.
    static constexpr int AutoHideDelayMs = 2000;

    /// The clock makes the auto-hide timer and must outlive the window; so must the space, where
    /// the balloon stands clear of the others that share it (none: it places itself alone).
    explicit BalloonWindow(Clock& clock, BalloonSpace* space = nullptr, QWidget* parent = nullptr);
    ~BalloonWindow() override;
    BalloonWindow(const BalloonWindow&) = delete;
    BalloonWindow& operator=(const BalloonWindow&) = delete;

    /// A new line: `style` holds the BalloonStyleBits, `characterRect` the character window and
    /// `screenRect` the available geometry of the screen it is on (screen pixels; an invalid
    /// rectangle means the screen under the character's centre).
    void Start(const QString& text, const charfile::BalloonInfo& info, qint32 style,
               const QRect& characterRect, const QRect& screenRect);
    /// Shows the text up to a UTF-16 offset of the line; the shown text never shrinks.
    void RevealTo(qsizetype offset);
    /// The speech of the line ended: everything shows, and an auto-hiding balloon starts its
    /// delay.
    void Finish();
    /// The character moved; a valid screenRect replaces the screen's available geometry (on a
    /// screen of another size the line is wrapped again to fit it).
    void Follow(const QRect& characterRect, const QRect& screenRect = {});
    /// Hides the balloon now and forgets the line.
    void Hide();

    /// The lines as drawn now (what the painter writes, one string a line).
    [[nodiscard]] QStringList ShownLines() const;
    /// The whole text of the line (empty once hidden).
    [[nodiscard]] const QString& Text() const { return m_sourceText; }
    /// The offset of the text shown so far.
    [[nodiscard]] qsizetype Revealed() const { return m_revealed; }
    [[nodiscard]] const BalloonLayout& Layout() const { return m_layout; }
    [[nodiscard]] const BalloonPlacement& Placement() const { return m_placement; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Wraps the line for the current screen.
    void Lay();
    void Place();
    void StopAutoHide();

    std::unique_ptr<Timer> m_autoHide;
    BalloonSpace* m_space;
    QString m_sourceText;
    charfile::BalloonInfo m_info;
    BalloonLayout m_layout;
    BalloonPlacement m_placement;
    qint32 m_style = 0;
    QRect m_character;
    QRect m_screen;
    qsizetype m_revealed = 0;
    /// Between Start and Hide (or the end of the auto-hide delay).
    bool m_active = false;
    QColor m_textColor;
    QColor m_backColor;
    QColor m_borderColor;
};

}  // namespace parlovox::platform::desktop

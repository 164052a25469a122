#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstddef>
#include <span>
#include <vector>

namespace parlovox::platform {

// Keeping a character's speech close behind the lines it is given: when a new line is queued
// and the speech ahead of it would take longer than the limit, the oldest queued lines are
// shown only (merged into one balloon that says how many were skipped) and, if that is not
// enough, the line being said is cut off.

/// What the rule knows of one queued item.
struct KeepUpItem {
    enum class Kind {
        Line,     ///< a line to say (or to show for a while)
        Skipped,  ///< a balloon of lines skipped before: it takes up what is skipped next to it
        Sound,    ///< a sound or an animation: dropped when it stands between skipped lines
        Other,    ///< a show, hide or move: always performed
    };
    Kind What = Kind::Other;
    /// Lines: how long it takes to say (or to show), in microseconds.
    qint64 Us = 0;
    /// Lines: how many characters the line holds.
    qsizetype Chars = 0;
};

/// What to do to the queue ahead of a new line.
struct KeepUpPlan {
    /// The line being said is cut off.
    bool CutCurrent = false;
    /// The queued lines (and earlier balloons of skipped lines) that become one balloon of
    /// skipped lines, oldest first, by position in the queue; the balloon takes the place of the
    /// last of them.
    std::vector<std::size_t> Skipped;
    /// The queued sounds and animations dropped with them, by position in the queue.
    std::vector<std::size_t> Dropped;

    friend bool operator==(const KeepUpPlan&, const KeepUpPlan&) = default;
};

/// Decides what gives way so that a new line, queued behind `queued`, starts within `limitUs`:
/// `currentUs` is what is left of the line being said (0 when none is). Skips as few queued
/// lines as it must, oldest first; when skipping all of them is not enough, the line being said
/// is cut off too. A limit of 0 or less changes nothing.
[[nodiscard]] KeepUpPlan PlanKeepUp(qint64 currentUs, std::span<const KeepUpItem> queued,
                                    qint64 limitUs);

/// The most lines a character keeps waiting, and the most characters they hold together:
/// whatever the settings, a flood of lines never makes the queue grow past them.
inline constexpr std::size_t MaxQueuedLines = 100;
inline constexpr qsizetype MaxQueuedChars = 1'000'000;

/// Decides which of the oldest queued lines give way, like PlanKeepUp but by count: so that with
/// a new line of `newChars` characters behind them, at most `maxLines` lines holding at most
/// `maxChars` characters wait (the new line stays however long it is). The line being said is
/// never cut.
[[nodiscard]] KeepUpPlan PlanQueueBound(std::span<const KeepUpItem> queued, qsizetype newChars,
                                        std::size_t maxLines = MaxQueuedLines,
                                        qsizetype maxChars = MaxQueuedChars);

/// What is left to hear of a line being said: what its stream holds when the whole line has
/// been made (`finished`), else the estimate of the whole line less what has been heard.
[[nodiscard]] qint64 LeftToSayUs(qint64 estimateUs, qint64 heardUs, qint64 pendingUs,
                                 bool finished);

inline constexpr qsizetype SkippedTextChars = 300;

/// Lines skipped together: how many, and the first of them, as many as their balloon can show.
struct SkippedLines {
    qsizetype Count = 0;
    QStringList Shown;
    qsizetype ShownChars = 0;

    void Add(const QString& line);
    void Add(const SkippedLines& other);
};

/// The balloon text of skipped lines: "(3 lines skipped) one / two / three", cut to
/// SkippedTextChars characters with "...".
[[nodiscard]] QString SkippedLinesText(const SkippedLines& lines);
[[nodiscard]] QString SkippedLinesText(const QStringList& lines);
/// How long the balloon of skipped lines shows before the next line.
inline constexpr int SkippedShownMs = 2000;

}  // namespace parlovox::platform

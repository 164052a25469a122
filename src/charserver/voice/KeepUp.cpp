#include "charserver/voice/KeepUp.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace parlovox::platform {
namespace {

/// Skips every line (and earlier balloon of skipped lines) up to queued[last], and drops the
/// sounds and animations between the skipped lines (counting a line cut off as one).
void SkipThrough(std::span<const KeepUpItem> queued, std::size_t last, KeepUpPlan& plan) {
    using Kind = KeepUpItem::Kind;
    for (std::size_t i = 0; i <= last; ++i) {
        const Kind kind = queued[i].What;
        if (kind == Kind::Line || kind == Kind::Skipped) plan.Skipped.push_back(i);
    }
    for (std::size_t i = 0; i < last; ++i) {
        if (queued[i].What == Kind::Sound && (plan.CutCurrent || i > plan.Skipped.front())) {
            plan.Dropped.push_back(i);
        }
    }
}

}  // namespace

KeepUpPlan PlanKeepUp(qint64 currentUs, std::span<const KeepUpItem> queued, qint64 limitUs) {
    using Kind = KeepUpItem::Kind;
    KeepUpPlan plan;
    if (limitUs <= 0) return plan;
    qint64 ahead = std::max<qint64>(currentUs, 0);
    for (const KeepUpItem& item : queued) {
        if (item.What == Kind::Line) ahead += std::max<qint64>(item.Us, 0);
    }
    if (ahead <= limitUs) return plan;

    // The oldest lines first, until the new line starts in time.
    std::vector<std::size_t> lines;
    for (std::size_t i = 0; i < queued.size() && ahead > limitUs; ++i) {
        if (queued[i].What != Kind::Line) continue;
        lines.push_back(i);
        ahead -= std::max<qint64>(queued[i].Us, 0);
    }
    plan.CutCurrent = ahead > limitUs && currentUs > 0;
    if (lines.empty()) return plan;

    // Everything skipped goes into one balloon: earlier balloons of skipped lines ahead of the
    // last line skipped join it; sounds and animations between the skipped lines (counting the
    // line cut off as one) go with them.
    SkipThrough(queued, lines.back(), plan);
    return plan;
}

KeepUpPlan PlanQueueBound(std::span<const KeepUpItem> queued, qsizetype newChars,
                          std::size_t maxLines, qsizetype maxChars) {
    using Kind = KeepUpItem::Kind;
    std::size_t lines = 1;
    qsizetype chars = newChars;
    for (const KeepUpItem& item : queued) {
        if (item.What != Kind::Line) continue;
        ++lines;
        chars += item.Chars;
    }
    // The oldest lines go first, until the new one fits.
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < queued.size() && (lines > maxLines || chars > maxChars); ++i) {
        if (queued[i].What != Kind::Line) continue;
        --lines;
        chars -= queued[i].Chars;
        last = i;
    }
    KeepUpPlan plan;
    if (last) SkipThrough(queued, *last, plan);
    return plan;
}

qint64 LeftToSayUs(qint64 estimateUs, qint64 heardUs, qint64 pendingUs, bool finished) {
    if (finished) return std::max<qint64>(pendingUs, 0);
    // Still being made: what is written may be far less than what is to come.
    return std::max({estimateUs - heardUs, pendingUs, qint64{0}});
}

void SkippedLines::Add(const QString& line) {
    ++Count;
    // What is past the balloon's text is never shown: only the count grows.
    if (ShownChars > SkippedTextChars) return;
    const QString part = line.left(SkippedTextChars + 1);
    Shown << part;
    ShownChars += part.size() + 3;
}

void SkippedLines::Add(const SkippedLines& other) {
    const qsizetype count = Count + other.Count;
    for (const QString& line : other.Shown)
        Add(line);
    Count = count;
}

QString SkippedLinesText(const QStringList& lines) {
    SkippedLines skipped;
    for (const QString& line : lines)
        skipped.Add(line);
    return SkippedLinesText(skipped);
}

QString SkippedLinesText(const SkippedLines& lines) {
    const QString count =
        lines.Count == 1 ? QCoreApplication::translate("parlovox::platform", "(1 line skipped) ")
                         : QCoreApplication::translate("parlovox::platform", "(%1 lines skipped) ")
                               .arg(lines.Count);
    QString text = count + lines.Shown.join(QStringLiteral(" / "));
    if (text.size() > SkippedTextChars) {
        qsizetype cut = SkippedTextChars;
        // Never half of a character outside the basic plane.
        if (text.at(cut - 1).isHighSurrogate()) --cut;
        text = text.left(cut) + QStringLiteral("...");
    }
    return text;
}

}  // namespace parlovox::platform

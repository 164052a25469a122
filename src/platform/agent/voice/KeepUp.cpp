#include "platform/agent/voice/KeepUp.h"

#include <QCoreApplication>

#include <algorithm>

namespace parlovox::platform {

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
    const std::size_t last = lines.back();
    for (std::size_t i = 0; i <= last; ++i) {
        // Every line up to the last one skipped is skipped (the oldest go first).
        const Kind kind = queued[i].What;
        if (kind == Kind::Line || kind == Kind::Skipped) plan.Skipped.push_back(i);
    }
    for (std::size_t i = 0; i < last; ++i) {
        if (queued[i].What == Kind::Sound && (plan.CutCurrent || i > plan.Skipped.front())) {
            plan.Dropped.push_back(i);
        }
    }
    return plan;
}

qint64 LeftToSayUs(qint64 estimateUs, qint64 heardUs, qint64 pendingUs, bool finished) {
    if (finished) return std::max<qint64>(pendingUs, 0);
    // Still being made: what is written may be far less than what is to come.
    return std::max({estimateUs - heardUs, pendingUs, qint64{0}});
}

QString SkippedLinesText(const QStringList& lines) {
    const QString count =
        lines.size() == 1 ? QCoreApplication::translate("parlovox::platform", "(1 line skipped) ")
                          : QCoreApplication::translate("parlovox::platform", "(%1 lines skipped) ")
                                .arg(lines.size());
    QString text = count + lines.join(QStringLiteral(" / "));
    if (text.size() > SkippedTextChars) {
        qsizetype cut = SkippedTextChars;
        // Never half of a character outside the basic plane.
        if (text.at(cut - 1).isHighSurrogate()) --cut;
        text = text.left(cut) + QStringLiteral("...");
    }
    return text;
}

}  // namespace parlovox::platform

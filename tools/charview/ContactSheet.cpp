#include "ContactSheet.h"

#include "charserver/charfile/CharFileError.h"
#include "charserver/charfile/FrameComposer.h"

#include <QPainter>

#include <algorithm>

namespace parlovox::charview {

namespace cf = platform::charfile;

namespace {

constexpr int Columns = 10;
constexpr int Gap = 6;
constexpr int TitleHeight = 18;
constexpr int LabelHeight = 14;

void Checker(QPainter& p, const QRect& r) {
    p.fillRect(r, QColor(0xf4, 0xf4, 0xf4));
    for (int y = r.top(); y < r.bottom(); y += 8) {
        for (int x = r.left() + ((y - r.top()) / 8 % 2) * 8; x < r.right(); x += 16)
            p.fillRect(QRect(x, y, 8, 8).intersected(r), QColor(0xe2, 0xe2, 0xe2));
    }
}

struct Row {
    QString Title;
    QList<QImage> Frames;
    QStringList Labels;
};

}  // namespace

QImage ContactSheet(const cf::CharacterData& character, const QString& onlyAnimation) {
    QList<Row> rows;
    for (qsizetype a = 0; a < character.Animations.size(); ++a) {
        const cf::Animation& animation = character.Animations[a];
        if (!onlyAnimation.isEmpty() &&
            animation.Name.compare(onlyAnimation, Qt::CaseInsensitive) != 0)
            continue;
        Row row;
        row.Title = animation.Name;
        if (!animation.ReturnAnimation.isEmpty())
            row.Title += QStringLiteral("  (returns with %1)").arg(animation.ReturnAnimation);
        for (qsizetype f = 0; f < animation.Frames.size(); ++f) {
            const cf::Frame& frame = animation.Frames[f];
            row.Frames.append(cf::ComposeFrame(character, a, f));
            QString label = QStringLiteral("%1: %2 ms").arg(f).arg(frame.Duration * 10);
            if (!frame.Mouths.isEmpty()) label += QStringLiteral(" M");
            if (!frame.Branches.isEmpty()) label += QStringLiteral(" B");
            row.Labels.append(label);
        }
        rows.append(row);
    }
    const qsizetype rest = character.FindAnimation(u"RestPose");
    if (rest >= 0 && onlyAnimation.isEmpty()) {
        Row mouths;
        mouths.Title = QStringLiteral("RestPose with each mouth shape");
        for (int mouth = 0; mouth < cf::MouthShapeCount; ++mouth) {
            mouths.Frames.append(cf::ComposeFrame(character, rest, 0, mouth));
            mouths.Labels.append(QStringLiteral("mouth %1").arg(mouth));
        }
        rows.append(mouths);
    }

    const int cellW = std::max<int>(character.Width, 90) + Gap;
    const int cellH = character.Height + LabelHeight + Gap;
    int height = Gap;
    for (const Row& row : rows) {
        const int lines = std::max(1, int((row.Frames.size() + Columns - 1) / Columns));
        height += TitleHeight + lines * cellH;
    }
    QImage sheet(Gap + Columns * cellW, std::max(height, 40), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    QFont small = p.font();
    small.setPixelSize(10);
    QFont bold = p.font();
    bold.setPixelSize(13);
    bold.setBold(true);
    int y = Gap;
    for (const Row& row : rows) {
        p.setFont(bold);
        p.setPen(Qt::black);
        p.drawText(QRect(Gap, y, sheet.width(), TitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   row.Title);
        y += TitleHeight;
        for (qsizetype i = 0; i < row.Frames.size(); ++i) {
            const int x = Gap + int(i % Columns) * cellW;
            const int top = y + int(i / Columns) * cellH;
            const QRect box(x, top, character.Width, character.Height);
            Checker(p, box);
            p.drawImage(box.topLeft(), row.Frames[i]);
            p.setFont(small);
            p.setPen(QColor(0x44, 0x44, 0x44));
            p.drawText(QRect(x, top + character.Height, cellW, LabelHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, row.Labels[i]);
        }
        y += std::max(1, int((row.Frames.size() + Columns - 1) / Columns)) * cellH;
    }
    return sheet;
}

}  // namespace parlovox::charview

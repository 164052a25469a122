#include "ui/Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace parlovox::ui::Icons {
namespace {

QPixmap Canvas(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

/// A rounded speech balloon with a tail at the bottom left, filled with a colour.
void Balloon(QPainter& p, const QRectF& box, const QColor& fill) {
    QPainterPath path;
    const QRectF body(box.left(), box.top(), box.width(), box.height() * 0.78);
    path.addRoundedRect(body, box.width() * 0.22, box.height() * 0.22);
    QPainterPath tail;
    tail.moveTo(body.left() + body.width() * 0.22, body.bottom() - 1);
    tail.lineTo(body.left() + body.width() * 0.12, box.bottom());
    tail.lineTo(body.left() + body.width() * 0.45, body.bottom() - 1);
    tail.closeSubpath();
    path = path.united(tail);
    p.setPen(QPen(fill.darker(160), qMax(1.0, box.width() / 16)));
    p.setBrush(fill);
    p.drawPath(path);
}

void Smile(QPainter& p, const QRectF& face) {
    p.setPen(QPen(QColor(40, 40, 40), qMax(1.0, face.width() / 10)));
    p.setBrush(QColor(40, 40, 40));
    const double eye = face.width() / 9;
    p.drawEllipse(QPointF(face.left() + face.width() * 0.33, face.top() + face.height() * 0.35),
                  eye, eye);
    p.drawEllipse(QPointF(face.left() + face.width() * 0.67, face.top() + face.height() * 0.35),
                  eye, eye);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(face.left() + face.width() * 0.22, face.top() + face.height() * 0.25,
                     face.width() * 0.56, face.height() * 0.5),
              200 * 16, 140 * 16);
}

QPixmap ProgramPixmap(int size) {
    QPixmap pixmap = Canvas(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(size * 0.06, size * 0.08, size * 0.88, size * 0.86);
    Balloon(p, box, QColor(255, 214, 90));
    Smile(p, QRectF(box.left() + box.width() * 0.2, box.top() + box.height() * 0.1,
                    box.width() * 0.6, box.height() * 0.55));
    return pixmap;
}

}  // namespace

QIcon Program() {
    QIcon icon;
    for (const int size : {16, 22, 32, 48, 64})
        icon.addPixmap(ProgramPixmap(size));
    return icon;
}

QPixmap Conversation() {
    QPixmap pixmap = Canvas(27);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    Balloon(p, QRectF(9, 2, 16, 14), QColor(120, 180, 255));
    Balloon(p, QRectF(2, 9, 17, 15), QColor(255, 214, 90));
    return pixmap;
}

QIcon MenuPicture(const QString& item) {
    QPixmap pixmap = Canvas(13);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 60, 120);
    p.setPen(QPen(ink, 1.2));
    if (item.contains(QLatin1String("Exit"))) {
        p.drawLine(QPointF(3, 3), QPointF(10, 10));
        p.drawLine(QPointF(10, 3), QPointF(3, 10));
    } else if (item.contains(QLatin1String("Minimize")) ||
               item.contains(QLatin1String("Restore"))) {
        p.drawRect(QRectF(1.5, 2.5, 10, 8));
        p.fillRect(QRectF(3, 8, 7, 2), ink);
    } else if (item.contains(QLatin1String("Stop"))) {
        p.fillRect(QRectF(3, 3, 7, 7), QColor(190, 40, 40));
    } else if (item.contains(QLatin1String("About")) || item.contains(QLatin1String("Help")) ||
               item.contains(QLatin1String("Tips"))) {
        p.setBrush(QColor(120, 180, 255));
        p.drawEllipse(QRectF(1.5, 1.5, 10, 10));
        p.setPen(QPen(Qt::white, 1.6));
        p.drawLine(QPointF(6.5, 5.5), QPointF(6.5, 9.5));
        p.drawPoint(QPointF(6.5, 3.5));
    } else if (item.contains(QLatin1String("Friend"))) {
        p.drawRect(QRectF(1.5, 3.5, 10, 7));
        p.drawLine(QPointF(1.5, 3.5), QPointF(6.5, 7.5));
        p.drawLine(QPointF(11.5, 3.5), QPointF(6.5, 7.5));
    } else {
        // Downloads: an arrow into a tray.
        p.drawLine(QPointF(6.5, 1.5), QPointF(6.5, 8));
        p.drawLine(QPointF(3.5, 5.5), QPointF(6.5, 8.5));
        p.drawLine(QPointF(9.5, 5.5), QPointF(6.5, 8.5));
        p.drawLine(QPointF(1.5, 11.5), QPointF(11.5, 11.5));
    }
    return QIcon(pixmap);
}

QPixmap BlankCharacter(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(QColor(245, 245, 245));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(size.width() * 0.2, size.height() * 0.12, size.width() * 0.6,
                     size.height() * 0.55);
    p.setPen(QPen(QColor(150, 150, 150), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRectF(0, size.height() * 0.7, size.width(), size.height() * 0.28),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Click to get\na picture"));
    return pixmap;
}

QPixmap MoreCharacters(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(QColor(235, 240, 250));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = qMin(size.width(), size.height()) * 0.5;
    Balloon(p, QRectF((size.width() - side) / 2, size.height() * 0.12, side, side),
            QColor(200, 210, 230));
    p.setPen(QPen(QColor(90, 110, 150), 3));
    const QPointF c(size.width() / 2.0, size.height() * 0.12 + side * 0.4);
    p.drawLine(c - QPointF(side * 0.18, 0), c + QPointF(side * 0.18, 0));
    p.drawLine(c - QPointF(0, side * 0.18), c + QPointF(0, side * 0.18));
    return pixmap;
}

QIcon ScrollArrow(bool up) {
    QPixmap pixmap = Canvas(16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 60, 120));
    QPolygonF arrow;
    if (up) {
        arrow << QPointF(8, 3) << QPointF(14, 12) << QPointF(2, 12);
    } else {
        arrow << QPointF(2, 4) << QPointF(14, 4) << QPointF(8, 13);
    }
    p.drawPolygon(arrow);
    return QIcon(pixmap);
}

QPixmap ByName(const QString& name) {
    if (name == QLatin1String("ConvIcon")) return Conversation();
    return {};
}

}  // namespace parlovox::ui::Icons

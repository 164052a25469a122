#include "ui/windows/ImgDownFrm.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace parlovox::ui {
namespace {

/// The strip's pen: its text and its bar.
const QColor PenColour(192, 0, 0);

void SetColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
}

}  // namespace

ImgDownFrm::ImgDownFrm(Setup setup, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint),
      m_controller({setup.Site, setup.CharPicsFolder, setup.DownloadCharacterName,
                    setup.SupportEmail, setup.Shell, setup.Clock, *this,
                    [this] { CloseLater(); }}) {
    setObjectName(QStringLiteral("ImgDownFrm"));
    // No caption bar, so the user cannot move it; as a dialog it is centred on its owner and
    // kept out of the task bar.
    setFixedSize(311, 101);
    setModal(true);

    auto* dowldFrm = new QGroupBox(this);
    dowldFrm->setObjectName(QStringLiteral("DowldFrm"));
    dowldFrm->setGeometry(8, 0, 297, 98);

    m_msgLbl = new QLabel(dowldFrm);
    m_msgLbl->setObjectName(QStringLiteral("MsgLbl"));
    m_msgLbl->setTextFormat(Qt::PlainText);  // the character name is never read as markup
    m_msgLbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_msgLbl->setWordWrap(true);
    m_msgLbl->setGeometry(8, 16, 281, 33);
    SetColour(*m_msgLbl, QPalette::WindowText, QColor(0, 0, 255));

    m_progress = new QLabel(dowldFrm);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_progress->setLineWidth(1);
    m_progress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_progress->setGeometry(8, 48, 281, 17);
    m_progressImage = QImage(m_progress->contentsRect().size(), QImage::Format_RGB32);
    m_progressImage.fill(palette().color(QPalette::Base));
    m_progress->setPixmap(QPixmap::fromImage(m_progressImage));

    auto* cancelDoldButt = new QPushButton(QStringLiteral("&Cancel Download"), dowldFrm);
    cancelDoldButt->setObjectName(QStringLiteral("CancelDoldButt"));
    cancelDoldButt->setToolTip(QStringLiteral("Cancel the character image download"));
    cancelDoldButt->setGeometry(96, 72, 113, 21);
    cancelDoldButt->setAutoDefault(false);
    SetColour(*cancelDoldButt, QPalette::Button, QColor(211, 197, 254));
    connect(cancelDoldButt, &QPushButton::clicked, this,
            [this] { m_controller.CancelDoldButt_Click(); });
}

void ImgDownFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_started) return;
    m_started = true;
    // Started once the window is up, so that a download that ends at once (a refused name)
    // closes a window that is already running.
    QMetaObject::invokeMethod(
        this, [this] { m_controller.Start(); }, Qt::QueuedConnection);
}

void ImgDownFrm::reject() {
    // Once the download has ended the window is already on its way out.
    if (m_closing) return;
    // The form host hides a window before it unloads it; only a window the user sees is
    // cancelled (Esc, or a close request from the window manager).
    if (!isVisible()) {
        Unload();
        return;
    }
    m_controller.CancelDoldButt_Click();
}

void ImgDownFrm::Unload() {
    m_controller.Unload();
    m_closing = true;
    done(QDialog::Rejected);
}

void ImgDownFrm::CloseLater() {
    m_closing = true;
    QMetaObject::invokeMethod(
        this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
}

void ImgDownFrm::SetMessage(const QString& text) {
    m_msgLbl->setText(text);
}

void ImgDownFrm::DrawProgress(double percent, const QString& status) {
    DrawStrip(
        ProgressLine(percent, status),
        QRect(0, 0, ProgressBarWidth(percent, m_progressImage.width()), m_progressImage.height()));
}

void ImgDownFrm::DrawActivity(int step, const QString& status) {
    const BarSpan block = ActivityBlock(step, m_progressImage.width());
    DrawStrip(status, QRect(block.Left, 0, block.Width, m_progressImage.height()));
}

void ImgDownFrm::DrawStrip(const QString& line, const QRect& bar) {
    m_progressImage.fill(palette().color(QPalette::Base));
    QPainter painter(&m_progressImage);
    const QFont font = m_progress->font();
    painter.setFont(font);
    painter.setPen(PenColour);

    // The line is centred on the strip.
    const QFontMetrics metrics(font);
    const int x = (m_progressImage.width() - metrics.horizontalAdvance(line)) / 2;
    const int y = (m_progressImage.height() - metrics.height()) / 2;
    painter.drawText(x, y + metrics.ascent(), line);

    // NOT XOR: the bar is the pen colour over the background and inverts the text it covers.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    painter.fillRect(bar, PenColour);
    painter.end();
    m_progress->setPixmap(QPixmap::fromImage(m_progressImage));
}

}  // namespace parlovox::ui

#include "ui/windows/QuickMsgFRM.h"

#include "app/Failure.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace parlovox::ui {

namespace {

constexpr int kPictureSize = 13;

/// The text box reports a focus the user gave it and a double click, after its own handling so
/// that the selection made in answer is the one that stays.
class QuickTextBox final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> GotFocus;
    std::function<void()> DblClick;
    /// Whether the next edit replaces the whole text (the placeholder shows).
    std::function<bool()> TypingReplacesText;

    /// The least width at which the text shows whole, with the box's frame and margins.
    [[nodiscard]] int WidthToShow(const QString& text) const {
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QRect area = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
        constexpr int kInnerMargin = 2;  // the line edit's own, on each side of the text
        return fontMetrics().horizontalAdvance(text) + width() - area.width() + 2 * kInnerMargin;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // A key that edits the text takes the whole placeholder with it, wherever the caret is.
        const bool edits = !event->text().isEmpty() || event->key() == Qt::Key_Backspace ||
                           event->key() == Qt::Key_Delete || event->matches(QKeySequence::Paste) ||
                           event->matches(QKeySequence::Cut);
        if (edits && TypingReplacesText && TypingReplacesText()) selectAll();
        QLineEdit::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        // A menu that borrowed the keyboard gives it back with no new focus: the caret that a
        // menu insertion left at the end must stay there.
        const Qt::FocusReason reason = event->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason) return;
        if (GotFocus) GotFocus();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QLineEdit::mouseDoubleClickEvent(event);
        if (DblClick) DblClick();
    }
};

/// The faces of the Smilies menu, in its order.
enum class Face {
    Happy,
    OpenMouthed,
    Winking,
    Surprised,
    TongueOut,
    Hot,
    Angry,
    Confused,
    Embarrassed,
    Sad,
    Crying,
    Disappointed,
};

const QColor kInk(70, 40, 0);

void Smile(QPainter& p) {
    QPainterPath mouth;
    mouth.moveTo(3.5, 8.0);
    mouth.quadTo(6.5, 11.5, 9.5, 8.0);
    p.strokePath(mouth, QPen(kInk, 1.1));
}

void Frown(QPainter& p) {
    QPainterPath mouth;
    mouth.moveTo(3.8, 10.2);
    mouth.quadTo(6.5, 7.4, 9.2, 10.2);
    p.strokePath(mouth, QPen(kInk, 1.1));
}

void Eyes(QPainter& p, bool winkRight = false) {
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QRectF(3.6, 3.6, 1.8, 2.6));
    if (winkRight) {
        p.setPen(QPen(kInk, 1.1));
        p.drawLine(QPointF(7.4, 5.2), QPointF(9.6, 5.2));
    } else {
        p.drawEllipse(QRectF(7.6, 3.6, 1.8, 2.6));
    }
}

void Line(QPainter& p, QPointF from, QPointF to, const QColor& color = kInk) {
    p.setPen(QPen(color, 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
}

QPixmap DrawFace(Face face) {
    QImage image(kPictureSize, kPictureSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QColor skin(255, 214, 40);
    if (face == Face::Angry) skin = QColor(240, 80, 50);
    if (face == Face::Embarrassed) skin = QColor(255, 160, 120);
    p.setPen(QPen(QColor(150, 90, 0), 1.0));
    p.setBrush(skin);
    p.drawEllipse(QRectF(0.5, 0.5, 12.0, 12.0));

    switch (face) {
        case Face::Happy:
            Eyes(p);
            Smile(p);
            break;
        case Face::OpenMouthed:
            Eyes(p);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(140, 20, 0));
            p.drawChord(QRectF(3.0, 4.5, 7.0, 6.5), 180 * 16, 180 * 16);
            break;
        case Face::Winking:
            Eyes(p, true);
            Smile(p);
            break;
        case Face::Surprised:
            Eyes(p);
            p.setPen(QPen(kInk, 1.0));
            p.setBrush(QColor(140, 20, 0));
            p.drawEllipse(QRectF(5.0, 7.6, 3.0, 3.2));
            break;
        case Face::TongueOut:
            Eyes(p);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(230, 40, 60));
            p.drawEllipse(QRectF(5.2, 7.6, 3.2, 3.8));
            Line(p, {3.8, 8.2}, {9.2, 8.2});
            break;
        case Face::Hot:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(20, 20, 20));
            p.drawRoundedRect(QRectF(2.2, 3.6, 3.8, 2.6), 1.0, 1.0);
            p.drawRoundedRect(QRectF(7.0, 3.6, 3.8, 2.6), 1.0, 1.0);
            Line(p, {5.5, 4.2}, {7.5, 4.2}, QColor(20, 20, 20));
            Smile(p);
            break;
        case Face::Angry:
            Line(p, {2.8, 2.8}, {5.6, 4.2});
            Line(p, {10.2, 2.8}, {7.4, 4.2});
            Eyes(p);
            Frown(p);
            break;
        case Face::Confused: {
            Eyes(p);
            QPainterPath mouth;
            mouth.moveTo(3.5, 9.2);
            mouth.cubicTo(5.0, 7.4, 7.5, 10.8, 9.5, 8.4);
            p.strokePath(mouth, QPen(kInk, 1.1));
            break;
        }
        case Face::Embarrassed:
            Line(p, {3.4, 5.2}, {5.4, 5.2});
            Line(p, {7.6, 5.2}, {9.6, 5.2});
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(225, 40, 40));
            p.drawEllipse(QRectF(1.8, 6.4, 2.6, 1.8));
            p.drawEllipse(QRectF(8.6, 6.4, 2.6, 1.8));
            Line(p, {5.2, 9.2}, {7.8, 9.2});
            break;
        case Face::Sad:
            Eyes(p);
            Frown(p);
            break;
        case Face::Crying:
            Eyes(p);
            Frown(p);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 120, 255));
            p.drawEllipse(QRectF(2.6, 6.0, 1.8, 3.0));
            p.drawEllipse(QRectF(8.6, 6.0, 1.8, 3.0));
            break;
        case Face::Disappointed:
            Eyes(p);
            Line(p, {4.0, 8.8}, {9.0, 8.8});
            break;
    }
    p.end();
    return QPixmap::fromImage(image);
}

}  // namespace

QList<QPixmap> QuickMsgFRM::SmiliePics() {
    QList<QPixmap> pictures;
    for (int face = int(Face::Happy); face <= int(Face::Disappointed); ++face) {
        pictures.append(DrawFace(Face(face)));
    }
    return pictures;
}

QuickMsgFRM::QuickMsgFRM(QuickMsgController::Dependencies dependencies, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("QuickMsgFRM"));
    // It shows no title bar; the title names it in window lists.
    setWindowTitle(QStringLiteral("Quick Message"));
    // The bar's sizes are measured for a small dialog font, as the main window's are.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    // The host's Close destroys this window; asked for from inside one of its own handlers it
    // would pull the widget away under the running handler. So the bar disappears at once and
    // the host hears of it from the event loop, unless it has destroyed the bar by then.
    std::function<void()> hostClose = std::move(dependencies.Close);
    dependencies.Close = [this, hostClose = std::move(hostClose)] {
        hide();
        QMetaObject::invokeMethod(
            this,
            [hostClose] {
                app::IgnoreFailure([&] {
                    if (hostClose) hostClose();
                });
            },
            Qt::QueuedConnection);
    };
    QuickMsgView& view = *this;
    m_controller = std::make_unique<QuickMsgController>(std::move(dependencies), view);

    auto* layout = new QVBoxLayout(this);
    // Room for the one-pixel border that paintEvent draws.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    BuildMenus();
    layout->setMenuBar(m_menuBar);
    BuildRow();

    m_controller->Form_Load();
}

QuickMsgFRM::~QuickMsgFRM() = default;

void QuickMsgFRM::BuildMenus() {
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("QuickMsgMenuBar"));
    // A desktop-wide menu bar would take the menus away from this small bar.
    m_menuBar->setNativeMenuBar(false);

    QMenu* smilies = m_menuBar->addMenu(QStringLiteral("&Smilies"));
    smilies->setObjectName(QStringLiteral("SmiliesMenu"));
    const QList<QPixmap> pictures = SmiliePics();
    const QList<QuickMsgMenuEntry>& smiliesEntries = QuickMsgController::SmiliesMenu();
    for (int i = 0; i < smiliesEntries.size(); ++i) {
        QAction* entry = smilies->addAction(QIcon(pictures.value(i)), smiliesEntries.at(i).Caption);
        connect(entry, &QAction::triggered, this,
                [this, i] { m_controller->SmiliesMenu_Click(i); });
    }

    QMenu* canned = m_menuBar->addMenu(QStringLiteral("&Canned"));
    canned->setObjectName(QStringLiteral("CannedMenu"));
    const QList<QuickMsgMenuEntry>& cannedEntries = QuickMsgController::CannedMenu();
    for (int i = 0; i < cannedEntries.size(); ++i) {
        QAction* entry = canned->addAction(cannedEntries.at(i).Caption);
        connect(entry, &QAction::triggered, this, [this, i] { m_controller->CannedMenu_Click(i); });
    }

    QMenu* effects = m_menuBar->addMenu(QStringLiteral("&Effects"));
    effects->setObjectName(QStringLiteral("EffectsMenu"));
    effects->addAction(QuickMsgController::EffectsHeading)->setEnabled(false);
    const QList<QuickMsgMenuEntry>& effectsEntries = QuickMsgController::EffectsMenu();
    for (int i = 0; i < effectsEntries.size(); ++i) {
        QAction* entry = effects->addAction(effectsEntries.at(i).Caption);
        connect(entry, &QAction::triggered, this,
                [this, i] { m_controller->EffectsMenu_Click(i); });
    }

    // A blank, disabled entry keeps Close apart from the menus that insert text.
    m_menuBar->addAction(QStringLiteral(" "))->setEnabled(false);
    QAction* close = m_menuBar->addAction(QStringLiteral("Cl&ose"));
    close->setObjectName(QStringLiteral("CloseMenu"));
    connect(close, &QAction::triggered, this, [this] { m_controller->CloseMenu_Click(); });
}

void QuickMsgFRM::BuildRow() {
    auto* box = new QuickTextBox(this);
    box->setObjectName(QStringLiteral("QuicTextBox"));
    box->setFixedSize(228, 25);
    // Wider where the desktop's font needs it, so that the placeholder is read whole.
    box->ensurePolished();
    box->setFixedWidth(std::max(box->width(), box->WidthToShow(QuickMsgController::Placeholder)));
    box->setToolTip(QStringLiteral("Type a quick message and press Enter to send"));
    box->setMaxLength(QuickMsgController::MaxTypedLength);
    QPalette boxColours = box->palette();
    boxColours.setColor(QPalette::Base, QColor(252, 254, 228));
    box->setPalette(boxColours);
    box->GotFocus = [this] { m_controller->QuicTextBox_GotFocus(); };
    box->DblClick = [this] { m_controller->QuicTextBox_DblClick(); };
    box->TypingReplacesText = [this] { return m_controller->TypingReplacesText(); };
    m_quicTextBox = box;

    m_sendButt = new QPushButton(QStringLiteral("&Send"), this);
    m_sendButt->setObjectName(QStringLiteral("SendButt"));
    m_sendButt->setFixedSize(65, 25);
    m_sendButt->setToolTip(QStringLiteral("Send quick message"));
    QFont bold = m_sendButt->font();
    bold.setBold(true);
    m_sendButt->setFont(bold);
    // Styles shade a palette's button colour into a gradient that is much paler than this
    // one; a style sheet paints it as it is, enabled or not.
    m_sendButt->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: rgb(254, 196, 192); border: 1px solid rgb(112, 112, 112);"
        " border-radius: 2px; }"
        "QPushButton:default { border-color: rgb(48, 48, 48); }"
        "QPushButton:pressed { background-color: rgb(236, 170, 166); }"
        "QPushButton:disabled { color: rgb(150, 128, 126); }"));
    // Drawn as the default button; Enter in the text box presses it (outside a dialog Qt does
    // not do that by itself). A disabled button ignores the click.
    m_sendButt->setDefault(true);
    m_sendButt->setEnabled(false);

    connect(m_quicTextBox, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_controller->QuicTextBox_Change(text);
        FitTypingLimit();
    });
    connect(m_quicTextBox, &QLineEdit::returnPressed, m_sendButt, &QPushButton::click);
    connect(m_sendButt, &QPushButton::clicked, this, [this] { m_controller->SendButt_Click(); });

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_quicTextBox);
    row->addWidget(m_sendButt);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void QuickMsgFRM::FitTypingLimit() {
    // The limit holds typing only: a longer text that the menus made is shown whole, and
    // typing adds nothing to it until it is back under the limit.
    const int limit =
        std::max(QuickMsgController::MaxTypedLength, int(m_quicTextBox->text().size()));
    if (m_quicTextBox->maxLength() == limit) return;
    // QLineEdit sets its text again when its limit changes, which puts the caret at the end.
    const int caret = m_quicTextBox->cursorPosition();
    m_quicTextBox->setMaxLength(limit);
    m_quicTextBox->setCursorPosition(caret);
}

void QuickMsgFRM::SetQuicTextBox(const QString& text, int caret) {
    // Widen the limit first: QLineEdit cuts a text it is given down to its limit.
    m_quicTextBox->setMaxLength(std::max(QuickMsgController::MaxTypedLength, int(text.size())));
    m_quicTextBox->setText(text);
    m_quicTextBox->setCursorPosition(caret);
}

void QuickMsgFRM::SelectQuicTextBox(int start, int length) {
    // Selected from its end back to its start, so that the caret, and with it the part of a
    // long text that shows, is at the start: the placeholder is read from its first word.
    m_quicTextBox->setSelection(start + length, -length);
}

void QuickMsgFRM::SetSendButtEnabled(bool enabled) {
    m_sendButt->setEnabled(enabled);
}

void QuickMsgFRM::FocusQuicTextBox() {
    m_quicTextBox->setFocus(Qt::OtherFocusReason);
}

void QuickMsgFRM::keyPressEvent(QKeyEvent* event) {
    // Esc reaches the window from the text box and the button, which leave it to their parent.
    if (event->key() == Qt::Key_Escape) {
        m_controller->KeyEscape();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void QuickMsgFRM::paintEvent(QPaintEvent*) {
    // The fixed single border that a frameless window does not get from the window manager.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace parlovox::ui

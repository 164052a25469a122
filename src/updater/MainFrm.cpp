#include "updater/MainFrm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace parlovox::updater {
namespace {

void SetColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
}

void SetBold(QWidget& widget) {
    QFont font = widget.font();
    font.setBold(true);
    widget.setFont(font);
}

QLabel* AddLabel(QWidget& parent, const QString& name, const QString& caption, const QRect& at) {
    auto* label = new QLabel(caption, &parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);  // the web site's text is never read as markup
    label->setGeometry(at);
    return label;
}

QPushButton* AddButton(QWidget& parent, const QString& name, const QString& caption,
                       const QRect& at, const QColor& background) {
    auto* button = new QPushButton(caption, &parent);
    button->setObjectName(name);
    button->setGeometry(at);
    SetColour(*button, QPalette::Button, background);
    return button;
}

/// The width a button's caption may take without touching its frame.
int CaptionRoom(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.features = QStyleOptionButton::None;
    const QStyle& style = *button.style();
    return style.subElementRect(QStyle::SE_PushButtonContents, &option, &button).width() -
           style.pixelMetric(QStyle::PM_ButtonMargin, &option, &button);
}

/// A caption cut with an ellipsis so that it takes at most width pixels in the font; with
/// mnemonic, "&" marks a mnemonic and takes no room ("&&" is one "&").
QString FitCaption(const QString& caption, const QFont& font, int width, Qt::TextElideMode mode,
                   bool mnemonic) {
    return QFontMetrics(font).elidedText(caption, mode, std::max(width, 0),
                                         mnemonic ? Qt::TextShowMnemonic : 0);
}

}  // namespace

MainFrm::MainFrm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QStringLiteral("Parlovox Updater"));
    // The window manager adds its border and caption around this; the window is not resizable.
    setFixedSize(333, 93);

    auto* infoFrm = new QGroupBox(this);
    infoFrm->setObjectName(QStringLiteral("InfoFrm"));
    infoFrm->setGeometry(8, 0, 321, 89);

    QLabel* infoLbl = AddLabel(*infoFrm, QStringLiteral("InfoLbl"),
                               QStringLiteral("Your version of Parlovox is not up to date! There "
                                              "is a newer version available for download"),
                               QRect(8, 16, 305, 41));
    infoLbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    infoLbl->setWordWrap(true);
    SetColour(*infoLbl, QPalette::WindowText, QColor(192, 0, 0));

    m_verLbl = AddLabel(*infoFrm, QStringLiteral("VerLbl"), QStringLiteral("Version "),
                        QRect(88, 64, 201, 17));
    SetBold(*m_verLbl);
    SetColour(*m_verLbl, QPalette::WindowText, QColor(0, 0, 255));
    m_verLbl->hide();

    QPushButton* closeButt =
        AddButton(*infoFrm, QStringLiteral("CloseButt"), QStringLiteral("&Close"),
                  QRect(8, 56, 65, 25), QColor(211, 197, 254));
    m_dnldButt = AddButton(*infoFrm, QStringLiteral("DnldButt"), QStringLiteral("&Download v"),
                           QRect(136, 56, 177, 25), QColor(171, 210, 254));
    SetBold(*m_dnldButt);
    m_dnldButt->hide();

    connect(m_dnldButt, &QPushButton::clicked, this, &MainFrm::DnldButtClicked);
    connect(closeButt, &QPushButton::clicked, this, &MainFrm::CloseButtClicked);
}

QWidget* MainFrm::Find(Control control) const {
    return control == Control::VerLbl ? static_cast<QWidget*>(m_verLbl) : m_dnldButt;
}

void MainFrm::SetCaption(Control control, const QString& caption) {
    // The caption carries the web site's version text, which may be of any length: it is cut
    // with "..." to the control's width rather than clipped. The label keeps both its ends
    // ("Version 2.2... is available"), the button its start.
    if (control == Control::VerLbl) {
        m_verLbl->setText(FitCaption(caption, m_verLbl->font(), m_verLbl->contentsRect().width(),
                                     Qt::ElideMiddle, false));
    } else {
        m_dnldButt->setText(FitCaption(caption, m_dnldButt->font(), CaptionRoom(*m_dnldButt),
                                       Qt::ElideRight, true));
    }
}

void MainFrm::SetVisible(Control control, bool visible) {
    Find(control)->setVisible(visible);
}

void MainFrm::ShowWindow() {
    show();
    raise();
    activateWindow();
}

void MainFrm::MsgBox(const QString& title, const QString& text, MsgIcon icon) {
    // Line breaks arrive as CR LF; Qt breaks lines at LF alone.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon == MsgIcon::Critical ? QMessageBox::Critical : QMessageBox::Information,
                    title, shown, QMessageBox::Ok, isVisible() ? this : nullptr);
    box.setTextFormat(Qt::PlainText);  // socket error texts and server text are never markup
    box.exec();
}

void MainFrm::Open(const QUrl& address) {
    // The browser may be missing; the window stays open either way.
    QDesktopServices::openUrl(address);
}

void MainFrm::EndProgram() {
    QCoreApplication::exit(0);
}

void MainFrm::closeEvent(QCloseEvent* event) {
    event->accept();
    Q_EMIT CloseButtClicked();
}

}  // namespace parlovox::updater

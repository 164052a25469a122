#include "ui/main/SmallForms.h"

#include "ui/Icons.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace parlovox::ui {
namespace {

// A fixed single border with a close box and no minimise or maximise button.
constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::WindowTitleHint |
                                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                                         Qt::MSWindowsFixedSizeDialogHint;

// The width of the tips and the minimise alert.
constexpr int kNeverShowWidth = 340;

/// Fixes the window at the given width (or the least its layout takes) and at the height its
/// layout needs there, wrapped labels included.
void FixSize(QWidget& window, int width) {
    window.ensurePolished();  // fonts that style sheets give take effect here
    QLayout* layout = window.layout();
    layout->activate();
    const int w = std::max(width, layout->totalMinimumSize().width());
    const int h = layout->hasHeightForWidth() ? layout->totalHeightForWidth(w)
                                              : layout->totalSizeHint().height();
    window.setFixedSize(w, h);
}

QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

void Bold(QWidget* widget) {
    QFont f = widget->font();
    f.setBold(true);
    widget->setFont(f);
}

/// A label that acts as a link: blue text on a pale yellow band, a hand pointer, centred.
class LinkLabel final : public QLabel {
public:
    LinkLabel(const QString& text, std::function<void()> open, QWidget* parent)
        : QLabel(text, parent), m_open(std::move(open)) {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(
            QStringLiteral("color: rgb(0, 0, 255); background-color: rgb(255, 255, 200);"));
    }

protected:
    void mousePressEvent(QMouseEvent*) override {
        if (m_open) m_open();
    }

private:
    std::function<void()> m_open;
};

}  // namespace

void NeverShowDialog::AddNeverShowRow(const QString& caption, const QString& tip,
                                      std::function<void(bool)> confirm) {
    auto* never = new QCheckBox(caption, this);
    never->setObjectName(QStringLiteral("NeverShowMessAgainCheck"));
    never->setToolTip(tip);
    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("OkButt"));
    ok->setToolTip(QStringLiteral("Ok"));
    ok->setDefault(true);
    Bold(ok);
    auto* row = new QHBoxLayout;
    row->addWidget(never, 1);
    row->addWidget(ok);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this, never, confirm = std::move(confirm)] {
        confirm(never->isChecked());
        AllowClose();
        close();
    });
    FixSize(*this, kNeverShowWidth);
}

TipForm::Content TipForm::GettingStarted() {
    return {ShowFlag::TipFrm, QStringLiteral("Getting Started"),
            QStringLiteral("Welcome to Parlovox."),
            QStringLiteral(
                "To use Parlovox, simply select the conversation you would like Parlovox to read "
                "to you and click on the 'Start Reading Conversation' button. It's that easy!"),
            QStringLiteral("Click here to see a live demo")};
}

TipForm::Content TipForm::Emoticons() {
    return {ShowFlag::TipEmotFrm, QStringLiteral("Emoticons into Voice"),
            QStringLiteral("Translate Emoticons Into Fun Sounds"),
            QStringLiteral(
                "Translate the emoticons you receive from your friends into fun sounds. This is "
                "the best part about Parlovox. It's easy to do. Click the link below to learn how "
                "to do that."),
            QStringLiteral("Click here to hear fun sounds")};
}

TipForm::TipForm(const Content& content, std::function<void(bool)> confirm,
                 std::function<void()> openLink, QWidget* owner)
    : NeverShowDialog(owner, kDialogFlags) {
    setObjectName(content.Flag == ShowFlag::TipFrm ? QStringLiteral("TipFrm")
                                                   : QStringLiteral("TipEmotFrm"));
    setWindowTitle(content.Caption);
    auto* layout = new QVBoxLayout(this);
    QLabel* welcome = PlainLabel(content.Welcome, this);
    welcome->setObjectName(QStringLiteral("WelcomeLbl"));
    welcome->setAlignment(Qt::AlignCenter);
    Bold(welcome);
    layout->addWidget(welcome);
    QLabel* info = PlainLabel(content.Info, this);
    info->setObjectName(QStringLiteral("TipInfoLbl"));
    layout->addWidget(info);
    auto* link = new LinkLabel(content.Link, std::move(openLink), this);
    link->setObjectName(QStringLiteral("LiveDemoLbl"));
    layout->addWidget(link);
    AddNeverShowRow(QStringLiteral("&Never show this tip again"),
                    QStringLiteral("Disable showing this tip everytime you are logged in to "
                                   "this account"),
                    std::move(confirm));
}

MinimizeForm::MinimizeForm(std::function<void(bool)> confirm, bool toTray, QWidget* owner)
    : NeverShowDialog(owner, kDialogFlags) {
    setObjectName(QStringLiteral("MinimizeFrm"));
    setWindowTitle(QStringLiteral("Minimize Parlovox alert"));
    auto* layout = new QVBoxLayout(this);
    // Without a notification area the window goes to the task bar: the alert says so.
    QLabel* first = PlainLabel(
        toTray ? QStringLiteral("Parlovox will be minimized to your system tray and will still "
                                "read your conversations.")
               : QStringLiteral("Parlovox will be minimized to your task bar and will still read "
                                "your conversations."),
        this);
    first->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(first);
    QLabel* second = PlainLabel(
        toTray ? QStringLiteral("To restore Parlovox, simply double click it's icon in your "
                                "system tray (beside your system clock).")
               : QStringLiteral("To restore Parlovox, simply click its button in your task bar."),
        this);
    second->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(second);
    AddNeverShowRow(QStringLiteral("&Never show this message again"),
                    QStringLiteral("Disable showing this window the next time you minimize "
                                   "Parlovox"),
                    std::move(confirm));
}

AboutForm::AboutForm(const QString& version, const QString& supportEmail, const QString& homePage,
                     std::function<void(const QString&)> open, QWidget* owner)
    : QDialog(owner, kDialogFlags) {
    setObjectName(QStringLiteral("AboutFRM"));
    setWindowTitle(QStringLiteral("About Parlovox"));
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(224, 224, 224); }"));
    auto* layout = new QGridLayout(this);
    auto* logo = new QLabel(this);
    logo->setPixmap(Icons::Program().pixmap(48, 48));
    layout->addWidget(logo, 0, 0, 2, 1);
    QLabel* name = PlainLabel(QStringLiteral("Parlovox"), this);
    name->setStyleSheet(
        QStringLiteral("color: rgb(200, 0, 0); font-size: 24pt; font-weight: bold;"));
    layout->addWidget(name, 0, 1, 1, 2);
    layout->addWidget(PlainLabel(QStringLiteral("Version:"), this), 2, 1);
    QLabel* versionText = PlainLabel(version, this);
    versionText->setObjectName(QStringLiteral("VersionText"));
    layout->addWidget(versionText, 2, 2);
    layout->addWidget(PlainLabel(QStringLiteral("Help:"), this), 3, 1);
    auto* mail = new LinkLabel(
        supportEmail, [open, supportEmail] { open(QStringLiteral("mailto:") + supportEmail); },
        this);
    mail->setObjectName(QStringLiteral("Label9"));
    mail->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(mail, 3, 2);
    layout->addWidget(PlainLabel(QStringLiteral("Webpage:"), this), 4, 1);
    auto* home = new LinkLabel(
        homePage, [open, homePage] { open(homePage); }, this);
    home->setObjectName(QStringLiteral("Label3"));
    home->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(home, 4, 2);
    layout->addWidget(
        PlainLabel(QStringLiteral("This program uses the Microsoft Agent Technology"), this), 5, 0,
        1, 3);
    FixSize(*this, layout->totalSizeHint().width());
}

void AboutForm::mousePressEvent(QMouseEvent*) {
    accept();
}

}  // namespace parlovox::ui

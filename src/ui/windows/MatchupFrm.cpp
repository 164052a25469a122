#include "ui/windows/MatchupFrm.h"

#include "ui/Twips.h"
#include "ui/controls/CoolListBox.h"
#include "ui/controls/ImgListBox.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace parlovox::ui {

MatchupFrm::MatchupFrm(MatchupFrmController::Dependencies dependencies, QWidget* owner)
    : GuardedDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_controller([this, deps = std::move(dependencies)]() mutable {
          deps.Close = ClosingThrough(std::move(deps.Close));
          return deps;
      }()) {
    setObjectName(QStringLiteral("MatchupFrm"));
    setWindowTitle(QStringLiteral("Character Matchup"));
    const auto px = [this](int twips) { return Twips(this, twips); };
    setFixedSize(px(9435), px(6060));

    auto* frame1 = new QGroupBox(QStringLiteral("Character Mathchup Panel"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(px(120), px(120), px(5655), px(5415));

    auto* frame2 = new QGroupBox(this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setGeometry(px(5760), px(120), px(3615), px(5415));
    auto* help = new QLabel(
        QStringLiteral("Drag and drop contact names from the list below to the characters on "
                       "the left side of the window"),
        frame2);
    help->setObjectName(QStringLiteral("HelpLbl"));
    help->setTextFormat(Qt::PlainText);
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignCenter);
    help->setAutoFillBackground(true);
    help->setStyleSheet(QStringLiteral("background-color: rgb(252, 254, 228);"));
    // Two pixels taller than designed, so that its three wrapped lines show whole.
    help->setGeometry(px(120), px(120), px(3375), px(645));

    m_controller.Form_Load();
    m_contactList = new controls::CoolListBox(m_controller.ContactList(), {}, frame2);
    m_contactList->setObjectName(QStringLiteral("ContactList"));
    m_contactList->setGeometry(px(120), px(840), px(3375), px(4455));
    m_matchUpList = new controls::ImgListBox(m_controller.MatchUpList(), frame1);
    m_matchUpList->move(px(120), px(240));

    auto* helpButton = new QPushButton(QStringLiteral("&Help"), this);
    helpButton->setObjectName(QStringLiteral("HelpButt"));
    helpButton->setToolTip(QStringLiteral("Get online help"));
    helpButton->setStyleSheet(QStringLiteral("background-color: rgb(252, 254, 228);"));
    helpButton->setGeometry(px(120), px(5640), px(1215), px(375));
    connect(helpButton, &QPushButton::clicked, this, [this] { m_controller.HelpButt_Click(); });

    auto* done = new QPushButton(QStringLiteral("&Done"), this);
    done->setObjectName(QStringLiteral("DoneButt"));
    done->setToolTip(QStringLiteral("Close this window"));
    done->setDefault(true);
    QFont bold = done->font();
    bold.setBold(true);
    done->setFont(bold);
    done->setStyleSheet(QStringLiteral("background-color: rgb(254, 196, 192);"));
    done->setGeometry(px(7680), px(5640), px(1695), px(375));
    connect(done, &QPushButton::clicked, this, [this] { m_controller.DoneButt_Click(); });
}

MatchupFrm::~MatchupFrm() {
    // The widgets use the controller's list models: they go before the controller does.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

}  // namespace parlovox::ui

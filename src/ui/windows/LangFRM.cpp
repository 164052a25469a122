#include "ui/windows/LangFRM.h"

#include "ui/controls/CoolListBox.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

namespace parlovox::ui {
namespace {

QPushButton* Button(const QString& name, const QString& caption, const QString& tip,
                    const QColor& back, const QRect& place, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setStyleSheet(QStringLiteral("background-color: %1;").arg(back.name()));
    button->setGeometry(place);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

LangFRM::LangFRM(LangFRMController::Dependencies dependencies, QWidget* owner)
    : GuardedDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_controller([this, deps = std::move(dependencies)]() mutable {
          deps.Close = ClosingThrough(std::move(deps.Close));
          return deps;
      }()) {
    setObjectName(QStringLiteral("LangFRM"));
    setWindowTitle(QStringLiteral("Character Language"));
    setFixedSize(222, 221);
    auto* frame = new QGroupBox(QStringLiteral("Change Language"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(8, 8, 209, 177);

    m_controller.Form_Load();
    m_list = new controls::CoolListBox(m_controller.LanguageList(), {}, frame);
    m_list->setObjectName(QStringLiteral("LanguageList"));
    m_list->setGeometry(8, 16, 193, 121);

    QPushButton* close = Button(QStringLiteral("CloseButt"), QStringLiteral("&Close"),
                                QStringLiteral("Close the window and discard any changes"),
                                QColor(211, 197, 254), QRect(8, 144, 73, 25), frame);
    connect(close, &QPushButton::clicked, this, [this] { m_controller.CloseButt_Click(); });
    QPushButton* change =
        Button(QStringLiteral("ChangeButt"), QStringLiteral("&Change"),
               QStringLiteral("Changes the character's language to the selected one"),
               QColor(254, 196, 192), QRect(128, 144, 73, 25), frame);
    QFont bold = change->font();
    bold.setBold(true);
    change->setFont(bold);
    change->setDefault(true);
    connect(change, &QPushButton::clicked, this, [this] { m_controller.ChangeButt_Click(); });
    QPushButton* more = Button(QStringLiteral("GetLangButt"), QStringLiteral("Get More Languages"),
                               QStringLiteral("Download more languages"), QColor(252, 254, 228),
                               QRect(8, 192, 209, 25), this);
    connect(more, &QPushButton::clicked, this, [this] { m_controller.GetLangButt_Click(); });
}

LangFRM::~LangFRM() {
    // The widgets use the controller's list models: they go before the controller does.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void LangFRM::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The list learns its size only now: bring the current language into view again.
    controls::CoolListModel& list = m_controller.LanguageList();
    list.EnsureItemVisible(list.Selected());
}

void LangFRM::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        m_controller.KeyEnterOrEscape();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace parlovox::ui

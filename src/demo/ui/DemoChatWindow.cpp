#include "demo/ui/DemoChatWindow.h"

#include "charserver/stacking/WindowLayers.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace parlovox::demo {
namespace {

using namespace Qt::StringLiterals;

}  // namespace

DemoChatWindow::DemoChatWindow(DemoChat& chat, std::function<void()> newConversation,
                               QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_chat(chat),
      m_history(new QPlainTextEdit(this)),
      m_participants(new QListWidget(this)),
      m_input(new QLineEdit(this)),
      m_send(new QPushButton(u"&Send"_s, this)) {
    setObjectName(u"DemoChatWindow"_s);
    // The messenger client's window: the characters stand above it, as above Pidgin's.
    platform::desktop::SetWindowRole(*this, platform::desktop::WindowRole::Client);
    m_history->setObjectName(u"History"_s);
    m_participants->setObjectName(u"Participants"_s);
    m_input->setObjectName(u"Input"_s);
    m_send->setObjectName(u"SendButton"_s);

    auto* menus = new QMenuBar(this);
    QMenu* demo = menus->addMenu(u"&Demo"_s);
    QAction* fresh = demo->addAction(u"&New demo conversation"_s);
    fresh->setObjectName(u"NewDemoConversation"_s);
    connect(fresh, &QAction::triggered, this, [newConversation = std::move(newConversation)] {
        if (newConversation) newConversation();
    });
    QAction* close = demo->addAction(u"&Close"_s);
    connect(close, &QAction::triggered, this, &QWidget::close);

    // What others write is shown as it came, never as markup.
    m_history->setReadOnly(true);
    m_history->setUndoRedoEnabled(false);
    m_participants->setMaximumWidth(140);
    m_input->setPlaceholderText(u"Type a message"_s);

    auto* upper = new QHBoxLayout;
    upper->addWidget(m_history, 1);
    upper->addWidget(m_participants);
    auto* lower = new QHBoxLayout;
    lower->addWidget(m_input, 1);
    lower->addWidget(m_send);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    layout->addLayout(upper, 1);
    layout->addLayout(lower);

    connect(m_input, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_closed) m_chat.SetInput(text);
    });
    connect(m_input, &QLineEdit::returnPressed, m_send, &QPushButton::click);
    connect(m_send, &QPushButton::clicked, this, [this] {
        if (!m_closed) m_chat.Send();
    });
    m_chat.OnChanged = [this] { Refresh(); };

    if (const auto geometry = m_chat.Geometry()) {
        resize(geometry->size());
        // Kept on the screen: a place meant for a larger screen would hide the window.
        QPoint place = geometry->topLeft();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect room = screen->availableGeometry();
            place.setX(qMax(room.left(), qMin(place.x(), room.right() + 1 - width())));
            place.setY(qMax(room.top(), qMin(place.y(), room.bottom() + 1 - height())));
        }
        move(place);
    }
    Refresh();
}

void DemoChatWindow::Refresh() {
    if (m_closed) return;
    if (m_chat.Closed()) {
        m_closed = true;
        m_chat.OnChanged = nullptr;
        hide();
        return;
    }
    QString history = m_chat.History();
    history.replace(u"\r\n"_s, u"\n"_s);
    const QString shownHistory = m_history->toPlainText();
    if (shownHistory != history) {
        const QString added = history.mid(shownHistory.size());
        if (!shownHistory.isEmpty() && history.startsWith(shownHistory) &&
            added.startsWith(u'\n')) {
            // New messages start a new line: appended, the view stays at the end if it was.
            QScrollBar* bar = m_history->verticalScrollBar();
            const bool atEnd = bar->value() == bar->maximum();
            m_history->appendPlainText(added.mid(1));
            if (atEnd) bar->setValue(bar->maximum());
        } else {
            m_history->setPlainText(history);
            m_history->moveCursor(QTextCursor::End);
        }
    }
    const QStringList names = m_chat.Participants();
    QStringList shown;
    for (int i = 0; i < m_participants->count(); ++i)
        shown.append(m_participants->item(i)->text());
    if (shown != names) {
        m_participants->clear();
        m_participants->addItems(names);
        setWindowTitle(u"Conversation with "_s + names.join(u", "_s));
    }
    if (m_input->text() != m_chat.Input()) m_input->setText(m_chat.Input());
    m_send->setEnabled(!m_chat.Input().isEmpty());
}

void DemoChatWindow::ReportGeometry() {
    if (m_closed || isMinimized()) return;
    m_chat.SetGeometry(frameGeometry());
}

void DemoChatWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    ReportGeometry();
}

void DemoChatWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ReportGeometry();
}

void DemoChatWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (m_closed) return;
    if (event->type() == QEvent::WindowStateChange) {
        m_chat.SetMinimised(isMinimized(), frameGeometry());
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_chat.Activate();
    }
}

void DemoChatWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (!m_closed) m_chat.Close();
}

}  // namespace parlovox::demo

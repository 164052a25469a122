#include "ui/main/QtFormHost.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace parlovox::ui {

QtFormHost::~QtFormHost() {
    // Deleting a window removes it from m_loaded, so the windows are taken out first.
    const QList<QPointer<QWidget>> forms = m_loaded.values();
    for (const QPointer<QWidget>& form : forms)
        delete form.data();
}

QPoint QtFormHost::CentreFor(const QSize& size) const {
    // Centred on the owner while it is on screen. A hidden or minimised owner has no place
    // that means anything (started with "/Min" it was never shown), so then the screen it
    // belongs to is the one to centre on.
    QRect area;
    if (m_owner != nullptr && m_owner->isVisible() && !m_owner->isMinimized()) {
        area = m_owner->frameGeometry();
    } else if (QScreen* screen =
                   m_owner != nullptr ? m_owner->screen() : QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    return area.center() - QPoint(size.width() / 2, size.height() / 2);
}

void QtFormHost::Show(const QString& name, bool modal, const std::any& handOff) {
    QPointer<QWidget> form = m_loaded.value(name);
    if (form.isNull()) {
        const auto factory = m_factories.constFind(name);
        if (factory == m_factories.cend()) return;  // a window this program does not have yet
        form = (*factory)(m_owner, handOff);
        if (form.isNull()) return;
        form->setAttribute(Qt::WA_DeleteOnClose);
        m_loaded.insert(name, form);
        QObject::connect(form, &QObject::destroyed, &m_connections,
                         [this, name] { m_loaded.remove(name); });
        if (const auto place = m_placeNext.take(name); !place.isNull()) {
            form->move(place);
        } else {
            form->adjustSize();
            form->move(CentreFor(form->size()));
        }
    }
    if (auto* dialog = qobject_cast<QDialog*>(form.data()); modal && dialog != nullptr) {
        dialog->exec();
    } else {
        form->show();
        form->raise();
        form->activateWindow();
    }
}

void QtFormHost::UnloadForm(const QString& name) {
    const QPointer<QWidget> form = m_loaded.take(name);
    if (form.isNull()) return;
    // Unloading does not ask the window: its own close rules are for the user.
    form->hide();
    if (auto* dialog = qobject_cast<QDialog*>(form.data());
        dialog != nullptr && dialog->isModal()) {
        dialog->reject();  // ends a modal run; a hidden window takes it as being unloaded
    }
    form->deleteLater();
}

bool QtFormHost::IsFormLoaded(const QString& name) const {
    return !m_loaded.value(name).isNull();
}

void QtFormHost::MoveForm(const QString& name, int left, int top) {
    if (const QPointer<QWidget> form = m_loaded.value(name); !form.isNull()) {
        form->move(left, top);
    } else {
        m_placeNext.insert(name, QPoint(left, top));
    }
}

void QtFormHost::FocusForm(const QString& name) {
    if (const QPointer<QWidget> form = m_loaded.value(name); !form.isNull()) {
        form->raise();
        form->activateWindow();
    }
}

}  // namespace parlovox::ui

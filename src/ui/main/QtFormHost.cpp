#include "ui/main/QtFormHost.h"

#include <QRect>

namespace parlovox::ui {

QtFormHost::~QtFormHost() {
    for (const QPointer<QWidget>& form : std::as_const(m_loaded))
        delete form.data();
}

void QtFormHost::ShowForm(const QString& name, bool modal) {
    QPointer<QWidget> form = m_loaded.value(name);
    if (form.isNull()) {
        const auto factory = m_factories.constFind(name);
        if (factory == m_factories.cend()) return;  // a window this program does not have yet
        form = (*factory)(m_owner);
        if (form.isNull()) return;
        form->setAttribute(Qt::WA_DeleteOnClose);
        m_loaded.insert(name, form);
        QObject::connect(form, &QObject::destroyed, form, [this, name] { m_loaded.remove(name); });
        if (const auto place = m_placeNext.take(name); !place.isNull()) {
            form->move(place);
        } else if (m_owner != nullptr) {
            // Centred on its owner.
            form->adjustSize();
            const QRect owner = m_owner->frameGeometry();
            form->move(owner.center() - QPoint(form->width() / 2, form->height() / 2));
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

#pragma once

#include "updater/UpdaterView.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace parlovox::updater {

/// The updater's window: a small fixed tool window that offers the newer version. It only
/// draws; its buttons are forwarded to the controller through the two signals.
class MainFrm final : public QWidget, public UpdaterView {
    Q_OBJECT

public:
    explicit MainFrm(QWidget* parent = nullptr);

    void SetCaption(Control control, const QString& caption) override;
    void SetVisible(Control control, bool visible) override;
    void ShowWindow() override;
    void MsgBox(const QString& title, const QString& text, MsgIcon icon) override;
    void Open(const QUrl& address) override;
    void EndProgram() override;

Q_SIGNALS:
    void DnldButtClicked();
    /// The Close button, or the window's own close box.
    void CloseButtClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    [[nodiscard]] QWidget* Find(Control control) const;

    QLabel* m_verLbl;  // the controls are children of the window
    QPushButton* m_dnldButt;
};

}  // namespace parlovox::updater

#pragma once

#include "ui/main/MainFrmView.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QSystemTrayIcon;

namespace parlovox::controls {
class CoolListBox;
}

namespace parlovox::ui {

class MainFrmController;

/// The main window's widgets. Sizes are laid out in twips (1440 to the inch) and converted
/// for the screen. Every control carries its name as objectName; the controller reaches them
/// by those names through MainFrmView.
class MainFrmWindow final : public QMainWindow, public MainFrmView {
public:
    MainFrmWindow();
    ~MainFrmWindow() override;

    /// Connects the window to its behaviour; the conversation list is built on the
    /// controller's list model here.
    void Attach(MainFrmController& controller);

    // MainFrmView
    void SetCaption(ControlName control, const QString& text) override;
    void SetEnabled(ControlName control, bool enabled) override;
    void SetVisible(ControlName control, bool visible) override;
    void SetCheck(ControlName control, int value) override;
    void SetText(ControlName control, const QString& text) override;
    void SetSchemeList(const QStringList& names, int selected) override;
    void SetWindowWidthTwips(int twips) override;
    void SetTrayIcon(bool present) override;
    void ListChanged(const controls::CoolListChange&) override {}
    void BringToFront() override;

    /// Pixels for a length in twips on this screen.
    [[nodiscard]] int Px(int twips) const;
    [[nodiscard]] controls::CoolListBox* ConversationsList() const { return m_list; }
    [[nodiscard]] QMenu* SystemMenu() const { return m_systemMenu; }
    /// Whether hiding the window puts it in the notification area; without one the window
    /// is minimised to the task bar instead.
    [[nodiscard]] bool HidesToTray() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildConversationPanel();
    void BuildSignOutPanel();
    void BuildOptionsPanel();
    void Wire();
    QAction* MenuItem(QMenu* menu, const char* name, const QString& caption);
    QCheckBox* Check(QGroupBox* frame, const char* name, const QString& caption, const QString& tip,
                     int row);
    void SetHeight();

    MainFrmController* m_controller = nullptr;
    QHash<QString, QObject*> m_controls;
    QGroupBox* m_mainFrame = nullptr;
    QWidget* m_signOutFrame = nullptr;
    controls::CoolListBox* m_list = nullptr;
    QMenu* m_systemMenu = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    int m_widthTwips = 4845;
    bool m_placed = false;
};

}  // namespace parlovox::ui

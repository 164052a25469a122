#pragma once

#include "app/ExtraOptions.h"
#include "extraoptions/ExtrasController.h"

#include <QDialog>

#include <vector>

class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QKeySequenceEdit;
class QLabel;
class QSpinBox;

namespace parlovox::ui {

/// "More Options": the options of the features beyond reading the conversation as it stands,
/// and the global shortcuts. Every change is stored at once; the window only shows and edits
/// what the extras controller keeps.
class MoreOptionsFrm final : public QDialog {
public:
    MoreOptionsFrm(extraoptions::ExtrasController& extras, const app::ProcessState& state,
                   QWidget* owner);
    ~MoreOptionsFrm() override;

    /// Shows the stored values and the shortcuts' registration again.
    void Refresh();

private:
    /// The widgets of a row of the reading section: a check box, and for a delay the number of
    /// seconds beside it.
    struct SwitchRow {
        app::ExtraSwitch Option;
        QCheckBox* Box = nullptr;
    };
    struct SecondsRow {
        app::ExtraSeconds Option;
        QCheckBox* Box = nullptr;
        QSpinBox* Seconds = nullptr;
    };
    void AddSwitchRow(QBoxLayout* layout, app::ExtraSwitch option);
    void AddSecondsRow(QBoxLayout* layout, app::ExtraSeconds option);

    struct ShortcutRow {
        QKeySequenceEdit* Edit = nullptr;
        QLabel* Problem = nullptr;
    };
    ShortcutRow AddShortcutRow(QGridLayout* grid, int row, const QString& caption,
                               extraoptions::ShortcutId id);
    void ShortcutEdited(extraoptions::ShortcutId id, const ShortcutRow& row);

    extraoptions::ExtrasController& m_extras;
    const app::ProcessState& m_state;
    std::vector<SwitchRow> m_switches;
    std::vector<SecondsRow> m_delays;
    QLabel* m_signedOut = nullptr;
    ShortcutRow m_stop;
    ShortcutRow m_mute;
    QLabel* m_muted = nullptr;
    QLabel* m_limits = nullptr;
};

}  // namespace parlovox::ui

#pragma once

#include "extraoptions/ExtrasController.h"

#include <QDialog>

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
    MoreOptionsFrm(extras::ExtrasController& extras, const app::ProcessState& state,
                   QWidget* owner);
    ~MoreOptionsFrm() override;

    /// Shows the stored values and the shortcuts' registration again.
    void Refresh();

private:
    struct ShortcutRow {
        QKeySequenceEdit* Edit = nullptr;
        QLabel* Problem = nullptr;
    };
    ShortcutRow AddShortcutRow(QGridLayout* grid, int row, const QString& caption,
                               extras::ShortcutId id);
    void ShortcutEdited(extras::ShortcutId id, const ShortcutRow& row);

    extras::ExtrasController& m_extras;
    const app::ProcessState& m_state;
    QCheckBox* m_links = nullptr;
    QCheckBox* m_emoji = nullptr;
    QCheckBox* m_keepUp = nullptr;
    QSpinBox* m_keepUpSeconds = nullptr;
    QCheckBox* m_shorten = nullptr;
    QLabel* m_signedOut = nullptr;
    ShortcutRow m_stop;
    ShortcutRow m_mute;
    QLabel* m_muted = nullptr;
    QLabel* m_limits = nullptr;
};

}  // namespace parlovox::ui

#include "ui/main/ShowFlags.h"

namespace parlovox::ui {

void ConfirmShowFlag(app::RegFunctions& reg, app::ProcessState& state, ShowFlag flag,
                     bool neverShowAgain) {
    const qint16 value = neverShowAgain ? 0 : 1;
    QString name;
    switch (flag) {
        case ShowFlag::TipFrm:
            name = QStringLiteral("ShowTipFrm");
            state.Options.ShowTipFrm = value;
            break;
        case ShowFlag::TipEmotFrm:
            name = QStringLiteral("ShowEmotTipFrm");
            state.Options.ShowEmotTipFrm = value;
            break;
        case ShowFlag::MinimizeFrm:
            name = QStringLiteral("ShowMinimizeFrm");
            state.Options.ShowMinimizeFrm = value;
            break;
    }
    reg.SaveString(state.AccountKey, name, QString::number(value));
}

}  // namespace parlovox::ui

#include "ui/main/ShowFlags.h"

#include "app/Options.h"

namespace parlovox::ui {

void ConfirmShowFlag(app::RegFunctions& reg, app::ProcessState& state, ShowFlag flag,
                     bool neverShowAgain) {
    const qint16 value = neverShowAgain ? 0 : 1;
    const char* name = "";
    switch (flag) {
        case ShowFlag::TipFrm:
            name = "ShowTipFrm";
            break;
        case ShowFlag::TipEmotFrm:
            name = "ShowEmotTipFrm";
            break;
        case ShowFlag::MinimizeFrm:
            name = "ShowMinimizeFrm";
            break;
    }
    app::SetOption(reg, state.AccountKey, state.Options, *app::OptionNamed(name), value,
                   QString::number(value));
}

}  // namespace parlovox::ui

#pragma once

#include "app/ProcessState.h"
#include "app/RegFunctions.h"

namespace parlovox::ui {

/// The three "never show this again" choices of the tips and the minimise alert.
enum class ShowFlag { TipFrm, TipEmotFrm, MinimizeFrm };

/// The OK button of a tip or of the minimise alert: stores "0" when the box "never show this
/// again" is checked and "1" otherwise, and sets the option to match.
void ConfirmShowFlag(app::RegFunctions& reg, app::ProcessState& state, ShowFlag flag,
                     bool neverShowAgain);

}  // namespace parlovox::ui

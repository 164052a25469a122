// Built only by a test that expects it to fail: a mistyped control name of the main window
// does not compile.
#include "ui/main/MainFrmView.h"

constexpr parlovox::ui::ControlName kMistyped = "StartConvButton";

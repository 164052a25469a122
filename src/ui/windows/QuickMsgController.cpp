#include "ui/windows/QuickMsgController.h"

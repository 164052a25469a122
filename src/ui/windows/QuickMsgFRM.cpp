#include "ui/windows/QuickMsgFRM.h"

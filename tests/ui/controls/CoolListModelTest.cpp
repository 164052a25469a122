#include "ui/controls/CoolListModel.h"

#include "ui/windows/ImgDownFrm.h"

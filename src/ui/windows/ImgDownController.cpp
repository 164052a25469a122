#include "ui/windows/ImgDownController.h"

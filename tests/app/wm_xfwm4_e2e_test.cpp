// The window-manager matrix (wm_matrix.h) under xfwm4.
#define kMatrixWm "xfwm4"
#include "wm_matrix.h"

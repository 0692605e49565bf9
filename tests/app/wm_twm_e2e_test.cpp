// The window-manager matrix (wm_matrix.h) under twm.
#define kMatrixWm "twm"
#include "wm_matrix.h"

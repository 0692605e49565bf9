// The window-manager matrix (wm_matrix.h) under i3.
#define kMatrixWm "i3"
#include "wm_matrix.h"

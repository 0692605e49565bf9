// The window-manager matrix (wm_matrix.h) under mutter.
#define kMatrixWm "mutter"
#include "wm_matrix.h"

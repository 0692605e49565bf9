// The window-manager matrix (wm_matrix.h) under kwin.
#define kMatrixWm "kwin"
#include "wm_matrix.h"

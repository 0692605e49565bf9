// The window-manager matrix (wm_matrix.h) under openbox.
#define kMatrixWm "openbox"
#include "wm_matrix.h"

// The quorvat executable: everything happens in QuorvatMain (runtime/startup.cpp).
#include <X11/Xlib.h>

#include "app/startup.h"

int main(int argc, char **argv) { QuorvatMain(argc, argv); }

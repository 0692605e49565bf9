// The splash window of start-up: the logo, "Powered By" and the web site's host name.
#pragma once

extern const char *const QuorvatSplashSoundFile;

// Shows the splash for two seconds with its sound, then destroys it. Blocks meanwhile.
void DoSplash();

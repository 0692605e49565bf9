// Start-up and the main loop: the body of main.
#pragma once

// Start-up steps 4 to 7 on the open display: colours, pictures, the hand cursor, fonts, font
// cursors, graphics contexts and atoms. Tests call it through InitQuorvatDisplayForTest.
void CreateSharedResources();
[[noreturn]] void QuorvatMain(int argc, char **argv);
// Reads and dispatches events for ever.
[[noreturn]] void QuorvatEventLoop();

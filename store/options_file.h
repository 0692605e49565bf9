// The preferences file options/default.user: 13-byte header "QuorvatOption" and the 292-byte record.
// GetUserOptions reads it at start-up (defaults when missing, short or foreign) and never writes it;
// SaveUserOptions writes it atomically when the preferences dialog confirms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/records.h"

constexpr const XChar *QuorvatOptionFileHeaderString = "QuorvatOption";
constexpr const XChar *defaultURLcmd = "netscape %s";
constexpr const XChar *defaultSoundcmd = "play %s";
constexpr const XChar *kUserOptionsFileName = "default.user";
constexpr size_t kOptionRecordBytes = 292;
constexpr size_t kOptionFileBytes = 13 + kOptionRecordBytes;
static_assert(kOptionFileBytes == 305, "an options file is 305 bytes");

// Behaviour preferences beyond the defaults live in the reserved fields, which other readers
// ignore: temp1 holds kBehaviourTag (the bytes "QVv1" at file offset 33) and temp2 the flags.
// Without the tag every flag is off, so a file of any other writer keeps the default behaviour.
constexpr int32_t kBehaviourTag = 0x31765651;
constexpr int kHoldToPassMs = 500;
enum BehaviourFlag : int32_t {
    BehaveXTest = 1,             // deliver keys and clicks with XTest
    BehaveLockKeys = 2,          // draw with Num Lock, Caps Lock or Scroll Lock on
    BehaveDefaultFallback = 4,   // try the Default plugin's actions after the application's
    BehaveNoDownloadOffer = 8,   // no download dialog for applications without a plugin
    BehaveFeedback = 16,         // show the action's name, or "No match", after each stroke
    BehaveHoldToPass = 32,       // a press held still for kHoldToPassMs goes to the application
    BehaveClickMenus = 64,       // menus open on a click and stay open until a choice
    BehaveGuide = 128,           // the main window says how to start and what an empty plugin needs
};
// 1 when `flag` is on in `opts` (null: off).
int HasBehaviour(const QuorvatUserOptions *opts, int32_t flag);
// Turns `flag` on or off; the first flag set on a record without the tag clears temp2 first.
void SetBehaviour(QuorvatUserOptions *opts, int32_t flag, bool on);

// Fills the fields that have defaults; the reserved fields stay as they were.
void DefaultUserOptions(QuorvatUserOptions *opts);
// What quorvat-session's first run chooses beyond the defaults: the desktop behaviour flags and
// shape matching (tolerance High).
constexpr int32_t kFirstRunBehaviours = BehaveXTest | BehaveLockKeys | BehaveDefaultFallback | BehaveFeedback |
                                        BehaveNoDownloadOffer | BehaveHoldToPass | BehaveClickMenus | BehaveGuide;
void FirstRunPreferences(QuorvatUserOptions *opts);

// The file's bytes in memory: true when header and record are whole.
bool ParseUserOptions(const uint8_t *data, size_t size, QuorvatUserOptions *opts);
std::vector<uint8_t> FormatUserOptions(const QuorvatUserOptions *opts);

// A new record read from options/<fname>, or null (no message).
QuorvatUserOptions *LoadUserOptions(const XChar *fname);
// 1 when written; 0 with "Save Options" reported. The previous file survives a failure.
int SaveUserOptions(const QuorvatUserOptions *opts, const XChar *fname);
// The record for `user`: read from options/default.user, else a new record with the defaults.
QuorvatUserOptions *GetUserOptions();

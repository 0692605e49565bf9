// The preferences record, its defaults and its file. The byte layout is in ParseUserOptions
// and FormatUserOptions; GetUserOptions is what start-up calls.
#include "store/options_file.h"

#include <cstdio>
#include <cstring>

#include "core/recognise.h"
#include "core/strutil.h"
#include "store/atomic_file.h"
#include "store/bytes.h"
#include "store/file_names.h"

static_assert(9 * 4 + kUrlCmdSize + kSndCmdSize + kNameSize == kOptionRecordBytes,
              "the options record's fields fill its 292 bytes");

void DefaultUserOptions(QuorvatUserOptions *opts) {
    opts->button = 3;
    opts->sensitivity = 4;
    opts->tolerance = 3;
    opts->splash = 1;
    opts->showactions = 1;
    FieldCopy(opts->urlcmd, defaultURLcmd);
    FieldCopy(opts->sndcmd, defaultSoundcmd);
}

int HasBehaviour(const QuorvatUserOptions *opts, int32_t flag) {
    return opts && opts->temp1 == kBehaviourTag && (opts->temp2 & flag) ? 1 : 0;
}

void SetBehaviour(QuorvatUserOptions *opts, int32_t flag, bool on) {
    if (opts->temp1 != kBehaviourTag) {
        if (!on) return;
        opts->temp1 = kBehaviourTag;
        opts->temp2 = 0;
    }
    opts->temp2 = on ? (opts->temp2 | flag) : (opts->temp2 & ~flag);
}

void FirstRunPreferences(QuorvatUserOptions *opts) {
    for (int32_t flag = 1; flag <= BehaveGuide; flag <<= 1)
        if (kFirstRunBehaviours & flag) SetBehaviour(opts, flag, true);
    opts->tolerance = kToleranceHigh;
}

bool ParseUserOptions(const uint8_t *data, size_t size, QuorvatUserOptions *opts) {
    if (size < kOptionFileBytes || std::memcmp(data, QuorvatOptionFileHeaderString, 13) != 0) return false;
    ByteReader r = MakeByteReader(data + 13, kOptionRecordBytes);
    opts->button = GetI32(&r);
    opts->sensitivity = GetI32(&r);
    opts->tolerance = GetI32(&r);
    opts->splash = GetI32(&r);
    opts->showactions = GetI32(&r);
    opts->temp1 = GetI32(&r);
    opts->temp2 = GetI32(&r);
    opts->temp3 = GetI32(&r);
    opts->temp4 = GetI32(&r);
    GetText(&r, opts->urlcmd, kUrlCmdSize);
    GetText(&r, opts->sndcmd, kSndCmdSize);
    GetBytes(&r, opts->charspare2, kNameSize);  // reserved: kept byte for byte
    return r.ok;
}

std::vector<uint8_t> FormatUserOptions(const QuorvatUserOptions *opts) {
    ByteWriter w;
    PutBytes(&w, QuorvatOptionFileHeaderString, 13);
    PutI32(&w, opts->button);
    PutI32(&w, opts->sensitivity);
    PutI32(&w, opts->tolerance);
    PutI32(&w, opts->splash);
    PutI32(&w, opts->showactions);
    PutI32(&w, opts->temp1);
    PutI32(&w, opts->temp2);
    PutI32(&w, opts->temp3);
    PutI32(&w, opts->temp4);
    PutText(&w, opts->urlcmd, kUrlCmdSize);
    PutText(&w, opts->sndcmd, kSndCmdSize);
    PutBytes(&w, opts->charspare2, kNameSize);
    return w.out;
}

QuorvatUserOptions *LoadUserOptions(const XChar *fname) {
    std::vector<uint8_t> bytes;
    if (!ReadFilePrefix(StorePath(optionDirectory, fname, ""), kOptionFileBytes, &bytes)) return nullptr;
    QuorvatUserOptions *opts = new QuorvatUserOptions{};
    if (ParseUserOptions(bytes.data(), bytes.size(), opts)) return opts;
    delete opts;
    return nullptr;
}

int SaveUserOptions(const QuorvatUserOptions *opts, const XChar *fname) {
    if (WriteFileAtomic(StorePath(optionDirectory, fname, ""), FormatUserOptions(opts))) return 1;
    perror("Save Options");
    return 0;
}

QuorvatUserOptions *GetUserOptions() {
    if (QuorvatUserOptions *opts = LoadUserOptions(kUserOptionsFileName)) return opts;
    QuorvatUserOptions *opts = new QuorvatUserOptions{};
    DefaultUserOptions(opts);
    return opts;
}

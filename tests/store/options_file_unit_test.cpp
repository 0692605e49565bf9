// The options file against a fixture built from its byte table: reading, the defaults for
// missing, short and foreign files, writing, and the failure report.
#include <gtest/gtest.h>

#include "store/options_file.h"
#include "store_fixture.h"

namespace {

// header 0, button 13, sensitivity 17, tolerance 21, splash 25, showactions 29, temp1..4 33,
// urlcmd 49 (128), sndcmd 177 (64), charspare2 241 (64).
Blob OptionsFixture(size_t size = 305) {
    Blob f(std::max<size_t>(size, 305));
    f.Text(0, "QuorvatOption");
    f.U32(13, 1), f.U32(17, 9), f.U32(21, 4), f.U32(25, 0), f.U32(29, 0);
    f.U32(33, 0xffffffff), f.U32(45, 44);
    f.Text(49, "browser --new %s");
    f.Text(177, "aplay %s");
    f.Text(241, "spare");
    f.U8(304, 0x5a);
    f.b.resize(size);
    return f;
}

void ExpectDefaults(const QuorvatUserOptions *o) {
    EXPECT_EQ(o->button, 3);
    EXPECT_EQ(o->sensitivity, 4);
    EXPECT_EQ(o->tolerance, 3);
    EXPECT_EQ(o->splash, 1);
    EXPECT_EQ(o->showactions, 1);
    EXPECT_STREQ(o->urlcmd, "netscape %s");
    EXPECT_STREQ(o->sndcmd, "play %s");
}

class OptionsFileTest : public StoreTest {
protected:
    std::string File() const { return Path("options", "default.user"); }
};

TEST_F(OptionsFileTest, ReaderTakesEveryFieldFromItsOffset) {
    WriteRaw(File(), OptionsFixture(400).b);
    QuorvatUserOptions *o = GetUserOptions();
    EXPECT_EQ(o->button, 1);
    EXPECT_EQ(o->sensitivity, 9);
    EXPECT_EQ(o->tolerance, 4);
    EXPECT_EQ(o->splash, 0);
    EXPECT_EQ(o->showactions, 0);
    EXPECT_EQ(o->temp1, -1);
    EXPECT_EQ(o->temp4, 44);
    EXPECT_STREQ(o->urlcmd, "browser --new %s");
    EXPECT_STREQ(o->sndcmd, "aplay %s");
    EXPECT_STREQ(o->charspare2, "spare");
    EXPECT_EQ(uint8_t(o->charspare2[63]), 0x5a) << "reserved bytes are kept as they are";
}

TEST_F(OptionsFileTest, MissingShortOrForeignFilesGiveDefaultsAndNoFileIsCreated) {
    ExpectDefaults(GetUserOptions());
    EXPECT_TRUE(Listing(root + "/options").empty()) << "start-up never writes the options file";
    WriteRaw(File(), OptionsFixture(304).b);
    ExpectDefaults(GetUserOptions());
    for (size_t i = 0; i < 13; ++i) {
        Blob f = OptionsFixture();
        f.b[i] ^= 0x01;
        WriteRaw(File(), f.b);
        QuorvatUserOptions *o = GetUserOptions();
        EXPECT_EQ(o->button, 3) << "header byte " << i;
    }
    WriteRaw(File(), OptionsFixture(305).b);
    EXPECT_EQ(GetUserOptions()->button, 1) << "exactly 305 bytes load";
}

TEST_F(OptionsFileTest, DefaultsLeaveReservedFieldsAlone) {
    QuorvatUserOptions o{};
    o.temp2 = 5;
    o.charspare2[0] = 'k';
    o.button = 1;
    DefaultUserOptions(&o);
    ExpectDefaults(&o);
    EXPECT_EQ(o.temp2, 5);
    EXPECT_EQ(o.charspare2[0], 'k');
}

TEST_F(OptionsFileTest, WriterPlacesFieldsAtTheirOffsets) {
    QuorvatUserOptions o{};
    DefaultUserOptions(&o);
    o.button = 2;
    o.temp3 = -7;
    ASSERT_EQ(SaveUserOptions(&o, "default.user"), 1);
    Blob f(0);
    f.b = ReadRaw(File());
    ASSERT_EQ(f.b.size(), 305u);
    EXPECT_EQ(std::string(f.b.begin(), f.b.begin() + 13), "QuorvatOption");
    EXPECT_EQ(f.Get32(13), 2u);
    EXPECT_EQ(f.Get32(17), 4u);
    EXPECT_EQ(f.Get32(21), 3u);
    EXPECT_EQ(f.Get32(41), uint32_t(-7));
    EXPECT_STREQ(reinterpret_cast<char *>(&f.b[49]), "netscape %s");
    EXPECT_STREQ(reinterpret_cast<char *>(&f.b[177]), "play %s");
    EXPECT_EQ(GetUserOptions()->button, 2);
}

TEST_F(OptionsFileTest, SaveIntoAMissingDirectoryIsReported) {
    rmdir((root + "/options").c_str());
    QuorvatUserOptions o{};
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveUserOptions(&o, "default.user"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Save Options: No such file or directory\n");
    mkdir((root + "/options").c_str(), 0755);
}

}  // namespace

namespace {

// Behaviour flags from the reserved fields: the tag "QVv1" at offset 33, the flags at 37.
TEST_F(OptionsFileTest, BehaviourFlagsNeedTheTagAndGarbageLeavesThemOff) {
    struct Row {
        uint32_t temp1, temp2;
        int32_t on;  // flags expected on
    } rows[] = {
        {0x31765651, 0x1f, 0x1f},
        {0x31765651, 0x05, 0x05},
        {0xffffffff, 0xffffffff, 0},  // another writer's garbage
        {0x51567631, 0x1f, 0},        // the tag's bytes reversed
        {0, 0x1f, 0},
    };
    for (const Row &r : rows) {
        Blob f = OptionsFixture();
        f.U32(33, r.temp1), f.U32(37, r.temp2);
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(f.b.data()) + 33, 4) == "QVv1", r.temp1 == 0x31765651);
        WriteRaw(File(), f.b);
        QuorvatUserOptions *o = GetUserOptions();
        for (int32_t flag : {BehaveXTest, BehaveLockKeys, BehaveDefaultFallback, BehaveNoDownloadOffer, BehaveFeedback})
            EXPECT_EQ(HasBehaviour(o, flag), (r.on & flag) ? 1 : 0) << std::hex << r.temp1 << " " << flag;
    }
    EXPECT_EQ(HasBehaviour(nullptr, BehaveXTest), 0);
}

TEST_F(OptionsFileTest, SettingAFlagTagsTheRecordAndSavesAt33And37) {
    QuorvatUserOptions o{};
    DefaultUserOptions(&o);
    o.temp1 = 7, o.temp2 = -1;
    SetBehaviour(&o, BehaveLockKeys, false);
    EXPECT_EQ(o.temp1, 7) << "clearing a flag of an untagged record changes nothing";
    SetBehaviour(&o, BehaveLockKeys, true);
    SetBehaviour(&o, BehaveFeedback, true);
    SetBehaviour(&o, BehaveFeedback, false);
    ASSERT_EQ(SaveUserOptions(&o, "default.user"), 1);
    std::vector<uint8_t> b = ReadRaw(File());
    ASSERT_EQ(b.size(), 305u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(b.data()) + 33, 4), "QVv1");
    EXPECT_EQ(b[37], 2);
    EXPECT_EQ(b[38] | b[39] | b[40], 0);
}

}  // namespace

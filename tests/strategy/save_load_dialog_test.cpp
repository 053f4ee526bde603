// The save and load dialog over a history folder of the test's own: slot headers shown while
// the pointer moves, saving into a slot and loading it back, empty slots refused for loading,
// and the two failures the player is told about in the dialog: a damaged slot that cannot be
// loaded (the campaign stays as it was) and a save that could not be written (the slot's old
// file stays).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "campaign/save_file.h"
#include "core/big5_literal.h"
#include "dialog_fixture.h"
#include "strategy/save_load_dlg.h"

namespace valdane {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr CRect kInfo{96, 45, 297, 136};
constexpr CRect kFace{16, 45, 88, 135};

class SaveLoadDialog : public testing::CDialogFixture {
  protected:
    void SetUp() override {
        testing::CDialogFixture::SetUp();
        std::string pattern = ::testing::TempDir() + "valdane_slots_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern + "/";
        game.m_Paths.m_HistoryPath = dir;
        game.ChooseFaction(0);
        game.m_MonthCount = 14;
    }
    void TearDown() override {
        fs::remove_all(dir);
        testing::CDialogFixture::TearDown();
    }
    std::string Slot(int i) const { return dir + "orvsave" + std::to_string(i) + ".dat"; }
    static Bytes ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    CPoint SlotAt(int i) const { return Middle(CSaveLoadDlg::SlotRect(i)); }

    std::string dir;
};

TEST_F(SaveLoadDialog, WithEverySlotEmptyLoadingCanOnlyBeCancelledAndSavingTakesAnySlot) {
    CSaveLoadDlg load(owner.get(), CSaveLoadDlg::kLoad, &f.wnd);
    std::vector<testing::CStep> steps;
    for (int i = 0; i < 5; ++i) steps = Then(steps, ClickAt(SlotAt(i)));
    EXPECT_EQ(Run(load, Then(steps, RightClick())), 2);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(load.m_Filled[i], 0);
    EXPECT_EQ(Changed(load, kInfo), 0) << "no header for an empty slot";
    Shot("save_load_dlg_empty", true);

    CSaveLoadDlg save(owner.get(), CSaveLoadDlg::kSave, &f.wnd);
    EXPECT_EQ(Run(save, ClickAt(SlotAt(3))), 1);
    EXPECT_EQ(save.m_Current, 3);
    CFileInfo info;
    ASSERT_TRUE(CSaveFile::ReadHeader(game, 3, info));
    EXPECT_EQ(info.m_PlayerArmy, 0);
    EXPECT_EQ(info.m_Month, 14 % 12 + 1);

    // Saving into a filled slot overwrites it without a question.
    game.m_MonthCount = 20;
    CSaveLoadDlg again(owner.get(), CSaveLoadDlg::kSave, &f.wnd);
    EXPECT_EQ(Run(again, ClickAt(SlotAt(3))), 1);
    ASSERT_TRUE(CSaveFile::ReadHeader(game, 3, info));
    EXPECT_EQ(info.m_Month, 20 % 12 + 1);
    EXPECT_EQ(Run(again, ClickAt(Middle(again.Button(2)->m_Rect))), 2) << "the cancel button";
}

TEST_F(SaveLoadDialog, TheHeaderFollowsThePointerAndAFilledSlotLoadsBack) {
    ASSERT_TRUE(CSaveFile::Save(game, 0));
    ASSERT_TRUE(CSaveFile::Save(game, 1));
    {
        // Slot 0's header and face are there at once.
        CSaveLoadDlg d(owner.get(), CSaveLoadDlg::kLoad, &f.wnd);
        EXPECT_EQ(Run(d, RightClick()), 2);
        EXPECT_EQ(d.m_Current, 0);
        EXPECT_GT(Changed(d, kInfo), 0);
        EXPECT_GT(Changed(d, kFace), 0);
        EXPECT_EQ(d.m_Infos[1].m_ArmyName, game.GetArmy(0)->m_Name);
        Shot("save_load_dlg", true);
    }
    {
        // From a filled slot to an empty one: the header and the face are cleared.
        CSaveLoadDlg d(owner.get(), CSaveLoadDlg::kLoad, &f.wnd);
        EXPECT_EQ(
            Run(d, Then({{WM_MOUSEMOVE, SlotAt(1)}, {WM_MOUSEMOVE, SlotAt(4)}}, RightClick())), 2);
        EXPECT_EQ(d.m_Current, 4);
        EXPECT_EQ(Changed(d, kInfo), 0);
        EXPECT_EQ(Changed(d, kFace), 0);
    }
    // The campaign moves on; loading slot 1 brings the saved one back.
    game.m_MonthCount = 30;
    game.GetArmy(0)->m_Stock[0] = 777;
    const Bytes saved = ReadFile(Slot(1));
    CSaveLoadDlg d(owner.get(), CSaveLoadDlg::kLoad, &f.wnd);
    EXPECT_EQ(Run(d, ClickAt(SlotAt(1))), 1);
    EXPECT_EQ(d.m_Current, 1);
    EXPECT_EQ(game.m_MonthCount, 14);
    EXPECT_NE(game.GetArmy(0)->m_Stock[0], 777);
    EXPECT_EQ(game.m_FromLoad, 1);
    EXPECT_EQ(ReadFile(Slot(1)), saved) << "loading does not touch the file";
}

TEST_F(SaveLoadDialog, ADamagedSlotIsRefusedWithAMessageAndTheCampaignIsKept) {
    ASSERT_TRUE(CSaveFile::Save(game, 2));
    fs::resize_file(Slot(2), 300);  // the header is whole, the rest is cut off
    game.m_MonthCount = 25;
    const Bytes before = CSaveFile::Store(game);
    CSaveLoadDlg d(owner.get(), CSaveLoadDlg::kLoad, &f.wnd);
    EXPECT_EQ(Run(d, Then(ClickAt(SlotAt(2)), RightClick())), 2) << "the dialog stayed open";
    EXPECT_EQ(d.m_Filled[2], 1) << "its header could be read";
    EXPECT_FALSE(d.m_Message.empty());
    EXPECT_GT(Changed(d, kInfo), 0) << "the message is on show";
    EXPECT_EQ(CSaveFile::Store(game), before);
    EXPECT_EQ(game.m_FromLoad, 0);
    Shot("save_load_dlg_damaged", true);
}

TEST_F(SaveLoadDialog, AFailedSaveIsToldAndTheOldSlotSurvives) {
    ASSERT_TRUE(CSaveFile::Save(game, 3));
    const Bytes old = ReadFile(Slot(3));
    game.m_MonthCount = 40;
    CSaveLoadDlg d(owner.get(), CSaveLoadDlg::kSave, &f.wnd);
    // A file size limit makes the write fail part-way, as a full disk does.
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    rlimit small = limit;
    small.rlim_cur = 4096;
    std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    int result = Run(d, Then(ClickAt(SlotAt(3)), RightClick()));
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(result, 2) << "the dialog stayed open";
    EXPECT_NE(d.m_Message.find(SaveFailureText(std::strerror(EFBIG))), std::string::npos);
    EXPECT_EQ(ReadFile(Slot(3)), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1) << "no temporary file left";
    Shot("save_load_dlg_failed", true);

    // Without a history folder the reason is another one.
    game.m_Paths.m_HistoryPath = dir + "missing/";
    CSaveLoadDlg missing(owner.get(), CSaveLoadDlg::kSave, &f.wnd);
    EXPECT_EQ(Run(missing, Then(ClickAt(SlotAt(0)), RightClick())), 2);
    EXPECT_NE(missing.m_Message.find(SaveFailureText(std::strerror(ENOENT))), std::string::npos);
}

TEST_F(SaveLoadDialog, LeftToTheCallerTheDialogOnlyReturnsTheSlot) {
    CSaveLoadDlg d(owner.get(), CSaveLoadDlg::kSave, &f.wnd);
    d.m_Perform = false;
    EXPECT_EQ(Run(d, ClickAt(SlotAt(4))), 1);
    EXPECT_EQ(d.m_Current, 4);
    EXPECT_FALSE(fs::exists(Slot(4)));
}

TEST_F(SaveLoadDialog, AHeaderOfAnotherKindCountsAsEmpty) {
    ASSERT_TRUE(CSaveFile::Save(game, 1));
    Bytes bytes = ReadFile(Slot(1));
    bytes[4] = 7;  // the kind
    std::ofstream(Slot(1), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    CSaveLoadDlg d(owner.get(), CSaveLoadDlg::kLoad, &f.wnd);
    EXPECT_EQ(Run(d, Then(ClickAt(SlotAt(1)), RightClick())), 2);
    EXPECT_EQ(d.m_Filled[1], 0);
    EXPECT_EQ(d.m_Faces[1], nullptr);
}

TEST_F(SaveLoadDialog, SaveFailureTexts) {
    const std::pair<int, std::string_view> cases[] = {
        {ENOSPC, "磁碟空間不足"_b5},      {EFBIG, "磁碟空間不足"_b5},
        {EROFS, "記錄資料夾無法寫入"_b5}, {EACCES, "記錄資料夾無法寫入"_b5},
        {ENOENT, "找不到記錄資料夾"_b5},  {EIO, "寫入時發生錯誤"_b5}};
    for (const auto& [error, text] : cases) EXPECT_EQ(SaveFailureText(std::strerror(error)), text);
}

}  // namespace
}  // namespace valdane

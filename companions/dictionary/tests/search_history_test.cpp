/*
 * Checks the dictionary's search history both as a list in a combo box and as a file on the card.
 * The fixture writes and reads the raw bytes of the file on the host side, while the code under
 * test reaches the same file by its device path, so neither side vouches for itself. Message boxes
 * go to a scripted responder, and a test that provokes a failed save announces the box before it
 * saves. Files written by the tests alone load without a checksum; once the program has saved, a
 * file must match the checksum from that save.
 */
#include "karavel/companions/dictionary/search_history.h"

#include "companion_testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "karavel/platform/codepage.h"
#include "karavel/platform/files.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/platform/write_faults.h"

namespace karavel::companions {
namespace {

constexpr std::u16string_view kHistory = u"\\Storage Card\\Quilmera\\Karavel\\PekkaroDic\\HISTORY.txt";

// UTF-16LE bytes, made by the tests' own helper rather than by the code under test.
std::string Le(std::u16string_view text) { return testing::Utf16LeBytes(text); }

class SearchHistory : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetMessageBoxResponder(responder_); }
  void TearDown() override {
    // Boxes that did not go as scripted turn up here. The streamed front() is evaluated only when
    // the check fails, so it is not called on an empty list.
    EXPECT_TRUE(responder_->Failures().empty()) << responder_->Failures().front();
    platform::SetMessageBoxResponder(nullptr);
  }
  void WriteHistory(std::string_view bytes) {
    device_.WriteFsFile("Storage Card/Quilmera/Karavel/PekkaroDic/HISTORY.txt", bytes);
  }
  std::string ReadHistory() const {
    std::ifstream in(device_.Fs() / "Storage Card/Quilmera/Karavel/PekkaroDic/HISTORY.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Each call loads into a new combo box, so the entries come from these bytes alone and not from
  // an earlier case.
  std::vector<std::u16string> Loaded(std::string_view bytes) {
    WriteHistory(bytes);
    ui::Control combo(ui::ControlKind::ComboBox, 1005, u"");
    LoadDictionaryHistory(kHistory, combo);
    return combo.items;
  }

  platform::testing::ScopedDevice device_;
  std::shared_ptr<platform::ScriptedResponder> responder_ = std::make_shared<platform::ScriptedResponder>();
  ui::Control combo_{ui::ControlKind::ComboBox, 1005, u""};
};

TEST_F(SearchHistory, ASearchGoesToTheTopOnceAndTheEleventhDropsTheOldest) {
  for (const char16_t* word : {u"一", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九", u"十"}) {
    AddDictionaryHistoryEntry(combo_, word);
  }
  // 五 is already in the list, so it moves to the top instead of being added twice, and the list
  // stays at ten with 一 still last.
  AddDictionaryHistoryEntry(combo_, u"五");
  EXPECT_EQ(combo_.items, (std::vector<std::u16string>{u"五", u"十", u"九", u"八", u"七", u"六", u"四", u"三", u"二", u"一"}));
  EXPECT_EQ(combo_.selected, 0);
  AddDictionaryHistoryEntry(combo_, u"駅");
  ASSERT_EQ(combo_.items.size(), 10u);
  EXPECT_EQ(combo_.items.front(), u"駅");
  EXPECT_EQ(combo_.items.back(), u"二") << "一, the oldest, is gone";
  // Latin letters match without case; the entry takes the new spelling.
  AddDictionaryHistoryEntry(combo_, u"Hotel");
  // "Hotel" pushed 二 out. "hOTEL" takes its place rather than a new one, so nothing more is
  // dropped and 三 stays last.
  AddDictionaryHistoryEntry(combo_, u"hOTEL");
  ASSERT_EQ(combo_.items.size(), 10u);
  EXPECT_EQ(combo_.items[0], u"hOTEL");
  EXPECT_EQ(combo_.items[1], u"駅");
  EXPECT_EQ(combo_.items.back(), u"三");
}

TEST_F(SearchHistory, ATextThatIsCleanedIsStillFoundAgain) {
  AddDictionaryHistoryEntry(combo_, u"タ・ロ");
  AddDictionaryHistoryEntry(combo_, u"駅");
  AddDictionaryHistoryEntry(combo_, u"タ・ロ");
  // The new text has to be cleaned before it is compared. The list holds タ·ロ, which the typed タ・ロ
  // would not equal, and the marked 駅 would not equal the plain one; compared uncleaned, the four
  // calls would leave repeats.
  AddDictionaryHistoryEntry(combo_, u"\uE101駅");
  EXPECT_EQ(combo_.items, (std::vector<std::u16string>{u"駅", u"タ·ロ"}));
}

// The cases fix the limits: only the first dot changes, U+E100 and U+E10B are dropped, and their
// outer neighbours U+E0FF and U+E10C stay. The cut at "]" needs both U+E10B and a bracket; with
// either missing, the rest of the text is kept.
TEST(HistoryText, CleaningTurnsTheFirstDotAndDropsMarkers) {
  struct Case {
    std::u16string_view in, out;
  } cases[] = {
      {u"タ・ロ", u"タ·ロ"},
      {u"タ・ロ・ハ", u"タ·ロ・ハ"},
      {u"\uE100駅\uE10A前\uE105", u"駅前"},
      // With U+E10B, everything up to the first "]" goes first.
      {u"[読み]駅\uE10B]", u"駅]"},
      {u"[読み]駅", u"[読み]駅"},
      {u"駅\uE10B", u"駅"},
      {u"\uE0FF\uE10C", u"\uE0FF\uE10C"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    std::u16string text(c.in);
    CleanHistoryText(text);
    EXPECT_EQ(text, c.out) << Utf16ToUtf8(c.in);
  }
}

TEST_F(SearchHistory, TheFileIsReadLineByLine) {
  // A line is taken in pieces of at most 255 characters: 600 become entries of 255, 255 and 90. A
  // line of exactly 255 must not leave an empty entry behind when its line feed follows.
  const std::u16string longLine(600, u'あ');
  const std::u16string fullLine(255, u'い');
  // A header line is dropped only when the whole line matches: "##1", tab, "8" goes, but the same
  // with an "x" after it is an entry. An empty line is an entry too, and a single byte left over
  // at the end is ignored.
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::u16string> entries;
  } cases[] = {
      {"headers", Le(u"##0\t1\n##1\t8\n##2\t8\n##1\t9\n##1\t8x\n駅\n"), {u"##2\t8", u"##1\t9", u"##1\t8x", u"駅"}},
      {"cleaned", Le(u"タ・ロ・ハ\n\uE100駅\n"), {u"タ·ロ・ハ", u"駅"}},
      {"an empty line", Le(u"駅\n\n前\n"), {u"駅", u"", u"前"}},
      {"a long line", Le(longLine + u"\n駅\n"), {longLine.substr(0, 255), longLine.substr(255, 255), longLine.substr(510), u"駅"}},
      {"a full line", Le(fullLine + u"\n駅\n"), {fullLine, u"駅"}},
      {"no final feed", Le(u"駅\n前"), {u"駅", u"前"}},
      {"an odd byte count", Le(u"駅\n前") + "\x41", {u"駅", u"前"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Loaded(c.bytes), c.entries) << c.what;
  ui::Control combo(ui::ControlKind::ComboBox, 1005, u"");
  // A missing file leaves the list empty and brings up no message box, which the responder would
  // report.
  LoadDictionaryHistory(u"\\Storage Card\\Quilmera\\Karavel\\PekkaroDic\\NONE.txt", combo);
  EXPECT_TRUE(combo.items.empty());
}

TEST_F(SearchHistory, ASavedFileHoldsTheHeaderAndTheFirstTenEntriesAndReadsBack) {
  WriteHistory("");
  combo_.items = {u"駅", std::u16string(300, u'あ'), u"Hotel"};
  // Nine digits make twelve entries with the three above. The first ten are saved, so ０ to ６ stay
  // and ７ and ８ are lost. The 300 characters are cut to the 255 that a line can give back.
  for (int k = 0; k < 9; ++k) combo_.items.push_back(std::u16string(1, static_cast<char16_t>(u'０' + k)));
  ASSERT_TRUE(SaveDictionaryHistory(kHistory, combo_));
  EXPECT_EQ(ReadHistory(), Le(u"##0\t1\n駅\n" + std::u16string(255, u'あ') + u"\nHotel\n０\n１\n２\n３\n４\n５\n６\n"));
  const std::vector<std::u16string> expected{u"駅", std::u16string(255, u'あ'), u"Hotel", u"０", u"１",
                                              u"２", u"３", u"４", u"５", u"６"};
  // The bytes are written back unchanged, so they still match the checksum of the save above.
  EXPECT_EQ(Loaded(ReadHistory()), expected);
}

TEST_F(SearchHistory, AFileThatCannotBeWrittenKeepsTheOldHistory) {
  WriteHistory(Le(u"##0\t1\n駅\n"));
  ASSERT_TRUE(platform::SetReadOnly(kHistory, true));
  combo_.items = {u"前"};
  responder_->Expect(u"辞書の検索履歴を保存できませんでした。", u"Glossel", platform::kMbOk | platform::kMbIconExclamation,
                     platform::kIdOk);
  // The result is false and the box is shown, but what counts is the next check: the old bytes are
  // untouched, so the save must not empty the file before it knows it can write.
  EXPECT_FALSE(SaveDictionaryHistory(kHistory, combo_));
  EXPECT_EQ(ReadHistory(), Le(u"##0\t1\n駅\n"));
}

TEST_F(SearchHistory, AFullOrWriteProtectedCardKeepsTheOldHistoryAndSaysSo) {
  for (auto fault : {platform::WriteFault::Full, platform::WriteFault::ReadOnly}) {
    WriteHistory(Le(u"##0\t1\n駅\n"));
    platform::SetWriteFault("fs/Storage Card", fault);
    combo_.items = {u"前"};
    responder_->Expect(u"辞書の検索履歴を保存できませんでした。", u"Glossel",
                       platform::kMbOk | platform::kMbIconExclamation, platform::kIdOk);
    EXPECT_FALSE(SaveDictionaryHistory(kHistory, combo_));
    EXPECT_EQ(ReadHistory(), Le(u"##0\t1\n駅\n"));
    // The fault is cleared in each round, so that it cannot reach the next round's set-up or a
    // later test.
    platform::SetWriteFault("fs/Storage Card", platform::WriteFault::None);
  }
}

// A history the program saved is read back only while it matches the checksum kept beside it; a
// damaged one starts the list empty (there is no backup), and the next save mends it.
TEST_F(SearchHistory, ADamagedHistoryIsToldFromTheSavedOneAndTheNextSaveMendsIt) {
  // Ten UTF-16 units, 20 bytes. Byte 8 is the low half of the "1" in the header, so the flipped
  // bit turns it into "0"; the last four bytes are 前 and its line feed. The shortened and the
  // reordered history are well-formed files, which the checksum alone can tell from the saved one.
  const std::string saved = Le(u"##0\t1\n駅\n前\n");
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a bit flipped", [&] { std::string b = saved; b[8] ^= 0x01; return b; }()},
      {"cut by one byte", saved.substr(0, saved.size() - 1)},
      {"cut by a whole line", saved.substr(0, saved.size() - 4)},
      {"a byte added", saved + "\n"},
      {"emptied", ""},
      {"another history", Le(u"##0\t1\n前\n駅\n")},
  };
  WriteHistory("");  // the dictionary's folder
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    combo_.items = {u"駅", u"前"};
    ASSERT_TRUE(SaveDictionaryHistory(kHistory, combo_));
    ASSERT_EQ(ReadHistory(), saved);
    ui::Control sound(ui::ControlKind::ComboBox, 1005, u"");
    EXPECT_TRUE(LoadDictionaryHistory(kHistory, sound));
    EXPECT_EQ(sound.items, (std::vector<std::u16string>{u"駅", u"前"}));

    // This replaces the history file and leaves the checksum of the save above in place, so the
    // two no longer belong together.
    WriteHistory(c.bytes);
    ui::Control damaged(ui::ControlKind::ComboBox, 1005, u"");
    EXPECT_FALSE(LoadDictionaryHistory(kHistory, damaged));
    EXPECT_TRUE(damaged.items.empty());

    damaged.items = {u"北"};
    ASSERT_TRUE(SaveDictionaryHistory(kHistory, damaged));
    ui::Control mended(ui::ControlKind::ComboBox, 1005, u"");
    EXPECT_TRUE(LoadDictionaryHistory(kHistory, mended));
    EXPECT_EQ(mended.items, std::vector<std::u16string>{u"北"});
  }
}

// A save that does not reach the card leaves the old file and a checksum that still vouches for it.
TEST_F(SearchHistory, TheOldHistoryStillReadsAfterASaveThatFailed) {
  WriteHistory("");
  combo_.items = {u"駅"};
  ASSERT_TRUE(SaveDictionaryHistory(kHistory, combo_));
  ASSERT_TRUE(platform::SetReadOnly(kHistory, true));
  combo_.items = {u"前", u"駅"};
  responder_->Expect(u"辞書の検索履歴を保存できませんでした。", u"Glossel", platform::kMbOk | platform::kMbIconExclamation,
                     platform::kIdOk);
  // The first save left a checksum for 駅. Had this one stored the checksum of the new list before
  // failing, the old file would count as damaged and the load below would return false.
  EXPECT_FALSE(SaveDictionaryHistory(kHistory, combo_));
  ui::Control read(ui::ControlKind::ComboBox, 1005, u"");
  EXPECT_TRUE(LoadDictionaryHistory(kHistory, read));
  EXPECT_EQ(read.items, std::vector<std::u16string>{u"駅"});
}

}  // namespace
}  // namespace karavel::companions

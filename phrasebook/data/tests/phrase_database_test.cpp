/*
 * Runs PhraseDatabase on an in-memory file store, so that missing, damaged and unwritable files
 * can be set up byte by byte. The base fixture sets the data folder and supplies the dish and
 * proper noun files that a load needs; the tests add phrase, backup, reset or history files, then
 * load, change, save or reset. Much of this guards the interplay of phrase file and backup: which
 * one a load takes, and when a save must refuse to touch either. A derived fixture loads one
 * phrase with several alternatives to follow how they are reordered and replaced.
 */
#include "karavel/phrasebook/phrase_database.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace karavel::phrasebook {
namespace {

using testing::File;
using testing::Line;
using testing::MemoryFiles;

constexpr std::u16string_view kFolder = u"\\Storage Card\\Quilmera\\Karavel";

// Varies just the Japanese text and the favourite position; all lines share one category and have
// no slot, so they load without alternatives. A favourite of -1 means the phrase is not in the
// list.
std::u16string PhraseLine(std::u16string_view japanese, std::u16string_view favourite = u"-1") {
  return Line({u"1空港", u"・入国", u"", u"", japanese, u"你好", u"Nǐ hǎo", favourite, u"-1", u"-1"});
}

// A sound phrase file of exactly `bytes` bytes (even), padding the Japanese of its one line.
std::u16string PhraseFileOfSize(std::size_t bytes, std::u16string_view mark) {
  // Sizes here are in characters of two bytes: 100,000 bytes are 50,000 characters, and what the
  // marked line and the end marker do not use is filled with あ. A request smaller than that fixed
  // part would make the unsigned subtraction below wrap.
  const std::size_t fixed = File({PhraseLine(mark)}).size();
  return File({PhraseLine(std::u16string(mark) + std::u16string(bytes / 2 - fixed, u'あ'))});
}

class PhraseDatabaseTest : public ::testing::Test {
 protected:
  PhraseDatabaseTest() {
    db.SetDataFolder(std::u16string(kFolder));
    files.Put(DishFilePath(kFolder), Line({u"中華", u"四川", u"", u"麻婆豆腐", u"麻婆豆腐", u"麻婆豆腐", u"mápó dòufu",
                                          u"辛い", u"Cu_mapo.gif"}));
    files.Put(ProperNounFilePath(kFolder), Line({u"都市名", u"華北", u"", u"", u"北京", u"北京", u"北京", u"Běijīng"}));
  }
  ScriptFiles Simplified() const { return FilesOfScript(kFolder, false); }
  ScriptFiles Traditional() const { return FilesOfScript(kFolder, true); }
  std::u16string FirstJapanese() { return db.phrases.empty() ? u"" : db.phrases.front().japanese; }

  // Must stay ahead of db, which is constructed from it: members are built in the order of
  // declaration and destroyed in reverse.
  MemoryFiles files;
  PhraseDatabase db{files};
};

TEST_F(PhraseDatabaseTest, LoadsEveryFileOfTheScript) {
  files.Put(Simplified().phrases, File({PhraseLine(u"はい"), PhraseLine(u"いいえ")}));
  files.Put(Simplified().history, u"駅\nホテル\n");
  ASSERT_TRUE(db.LoadPhraseDatabase(false));
  EXPECT_EQ(db.phrases.size(), 2u);
  EXPECT_EQ(db.dishes.size(), 1u);
  EXPECT_EQ(db.properNouns.size(), 1u);
  EXPECT_EQ(db.searchHistory, (std::vector<std::u16string>{u"駅", u"ホテル"}));
  // Ids count from 1 within each file, so with two phrases loaded id 3 is past the end and gives a
  // null pointer.
  EXPECT_EQ(db.FindDish(1)->picture, u"Cu_mapo.gif");
  EXPECT_EQ(db.FindProperNoun(1)->pinyin, u"Běijīng");
  EXPECT_EQ(db.FindPhrase(2)->japanese, u"いいえ");
  EXPECT_EQ(db.FindPhrase(3), nullptr);
}

TEST_F(PhraseDatabaseTest, MissingDataFileFailsTheLoad) {
  files.Put(Simplified().phrases, File({PhraseLine(u"はい")}));
  EXPECT_FALSE(db.LoadPhraseDatabase(true));  // no h_ phrase file and no backup
  // Both scripts share the dish file. The simplified phrase file is still in place here, so the
  // load fails for the missing dishes alone.
  files.files.erase(DishFilePath(kFolder));
  EXPECT_FALSE(db.LoadPhraseDatabase(false));
}

TEST_F(PhraseDatabaseTest, RestoreRuleAtTheSizeLimit) {
  struct Case {
    std::u16string main;
    std::string extraByte;
    bool fromBackup;
  };
  const Case cases[] = {
      // A sound file is even-sized: 99,998 bytes is the largest restored, 100,000 the smallest kept.
      {PhraseFileOfSize(100'000, u"本体"), "", false},
      {PhraseFileOfSize(99'998, u"本体"), "", true},
      // 99,999 bytes (the limit itself) can only be an odd size, which is damaged whatever the size.
      {PhraseFileOfSize(99'998, u"本体"), "x", true},
  };
  for (const Case& c : cases) {
    // The extra byte goes in front, which makes the size odd and also shifts every following
    // character by half its width.
    files.files[Simplified().phrases] = c.extraByte + EncodeUtf16Le(c.main);
    // The backup is itself far below the limit. The size rule applies to the phrase file; a backup
    // has to be sound, not large.
    files.Put(Simplified().backup, File({PhraseLine(u"控え")}));
    ASSERT_TRUE(db.LoadPhraseDatabase(false));
    EXPECT_EQ(FirstJapanese().starts_with(u"控え"), c.fromBackup) << files.files[Simplified().phrases].size();
    // A restore also rewrites the phrase file on the store, rather than just loading the backup
    // into memory.
    if (c.fromBackup) {
      EXPECT_EQ(files.files[Simplified().phrases], files.files[Simplified().backup]);
    }
  }
}

TEST_F(PhraseDatabaseTest, DamagedPhraseFileIsRestoredFromItsBackup) {
  const std::u16string big = PhraseFileOfSize(100'000, u"本体");
  // The full-size text after the short line keeps this case above the size limit and ends it with
  // a marker, so the lost lines alone must cause the restore.
  const std::u16string cutMidFile = PhraseLine(u"本体") + u"short\n" + big;
  // Drops the 7 characters of the end marker and leaves the phrase line whole.
  const std::u16string noMarker = big.substr(0, big.size() - 7);
  // Without its first byte the text has an odd size, and each remaining pair of bytes straddles
  // two characters.
  const std::string oddBytes = EncodeUtf16Le(big).substr(1);
  for (const std::string& damaged : {EncodeUtf16Le(cutMidFile), EncodeUtf16Le(noMarker), oddBytes}) {
    files.files[Simplified().phrases] = damaged;
    files.Put(Simplified().backup, File({PhraseLine(u"控え")}));
    ASSERT_TRUE(db.LoadPhraseDatabase(false));
    EXPECT_EQ(FirstJapanese(), u"控え");
  }
}

TEST_F(PhraseDatabaseTest, DamagedFileWithoutSoundBackupIsNeverSavedOver) {
  // The short line hides the phrase 二 from the reader, so one record loads. Saving that record
  // would wipe out 二, which can still be recovered from the file; this is why the load succeeds
  // but the save is refused.
  const std::string damaged = EncodeUtf16Le(PhraseLine(u"一") + u"short\n" + PhraseLine(u"二") + u"--END--");
  files.files[Simplified().phrases] = damaged;
  files.Put(Simplified().backup, PhraseLine(u"控え"));  // no end marker either
  ASSERT_TRUE(db.LoadPhraseDatabase(false));
  EXPECT_TRUE(db.LoadedDamaged());
  EXPECT_EQ(db.phrases.size(), 1u);
  EXPECT_FALSE(db.SavePhraseFile(false));
  EXPECT_EQ(files.files[Simplified().phrases], damaged);
  EXPECT_EQ(files.files[Simplified().backup], EncodeUtf16Le(PhraseLine(u"控え")));
}

TEST_F(PhraseDatabaseTest, DamagedBackupLoadedForAMissingFileIsNeverSavedOver) {
  const std::string damaged = EncodeUtf16Le(PhraseLine(u"控え") + u"short\n");
  files.files[Simplified().backup] = damaged;
  // With no phrase file at all, even a damaged backup is loaded, since it is the only copy. It
  // must not be saved: that would create a phrase file from incomplete data and replace the one
  // copy there is.
  ASSERT_TRUE(db.LoadPhraseDatabase(false));
  EXPECT_EQ(FirstJapanese(), u"控え");
  EXPECT_FALSE(db.SavePhraseFile(false));
  EXPECT_FALSE(files.files.contains(Simplified().phrases));
  EXPECT_EQ(files.files[Simplified().backup], damaged);
}

TEST_F(PhraseDatabaseTest, SoundSmallFileIsKeptWhenTheBackupIsMissingOrDamaged) {
  // This file is far below the size limit, so a sound backup would win over it. Neither a missing
  // nor an unsound backup may do so, and because the loaded file is sound itself, saving stays
  // allowed.
  files.Put(Simplified().phrases, File({PhraseLine(u"本体")}));
  ASSERT_TRUE(db.LoadPhraseDatabase(false));
  EXPECT_EQ(FirstJapanese(), u"本体");
  files.Put(Simplified().backup, PhraseLine(u"控え"));
  ASSERT_TRUE(db.LoadPhraseDatabase(false));
  EXPECT_EQ(FirstJapanese(), u"本体");
  EXPECT_FALSE(db.LoadedDamaged());
  EXPECT_TRUE(db.SavePhraseFile(false));
}

TEST_F(PhraseDatabaseTest, SaveRoundTripsByteForByteAndRefreshesTheBackup) {
  // Covers a filled slot, a placeholder slot and empty slots in one file. The favourite positions
  // 2 and 1 put the second phrase first in the list; numbering that list from the front again on
  // saving gives the same positions, so the bytes can match.
  const std::u16string text = File({
      Line({u"1空港", u"・入国", u"", u"", u"<北京>に行きます", u"我去（北京）", u"Wǒ qù （Běijīng）", u"2", u"1", u"-1",
            u"上海", u"上海", u"Shànghǎi", u"（都市名）", u"（SKIP）", u"（SKIP）"}),
      Line({u"1空港", u"・入国", u"", u"", u"私は<（ユーザー名）>です", u"我叫（）", u"Wǒ jiào （）", u"1", u"-1", u"-1"}),
      Line({u"2ホテル", u"・受付", u"", u"", u"<>をください", u"请给我（）", u"Qǐng gěi wǒ （）", u"-1", u"-1", u"4"}),
  });
  files.Put(Simplified().phrases, text);
  files.Put(Simplified().backup, text);
  ASSERT_TRUE(db.LoadPhraseDatabase(false));
  ASSERT_EQ(db.favourites.size(), 2u);
  EXPECT_EQ(db.favourites[0]->id, 2);
  // Removed so that the check below proves the save writes the backup anew instead of finding the
  // old one.
  files.files.erase(Simplified().backup);
  ASSERT_TRUE(db.SavePhraseFile(false));
  EXPECT_EQ(files.files[Simplified().phrases], EncodeUtf16Le(text));
  EXPECT_EQ(files.files[Simplified().backup], EncodeUtf16Le(text));
}

TEST_F(PhraseDatabaseTest, FailedSaveLosesNothing) {
  const std::u16string text = File({PhraseLine(u"はい", u"1"), PhraseLine(u"いいえ")});
  files.Put(Simplified().phrases, text);
  files.Put(Simplified().backup, text);
  files.Put(Simplified().history, u"駅\n");
  ASSERT_TRUE(db.LoadPhraseDatabase(false));
  // Makes the data in memory differ from the files, so that a write which got through would show
  // in the comparisons below. These changes stay in memory through all three failing saves.
  db.RegisterFavourite(*db.FindPhrase(2));
  db.searchHistory.insert(db.searchHistory.begin(), u"切符");

  files.refuseWrites = true;  // a read-only folder
  EXPECT_FALSE(db.SavePhraseFile(false));
  EXPECT_FALSE(db.SaveSearchHistory(false));
  EXPECT_EQ(files.files[Simplified().phrases], EncodeUtf16Le(text));
  EXPECT_EQ(files.files[Simplified().backup], EncodeUtf16Le(text));
  EXPECT_EQ(files.files[Simplified().history], EncodeUtf16Le(u"駅\n"));

  // A backup that cannot be written: neither file is, so the next load cannot bring older data back
  // over a newer phrase file, and the failure is reported.
  files.refuseWrites = false;
  files.refused.insert(Simplified().backup);
  EXPECT_FALSE(db.SavePhraseFile(false));
  EXPECT_EQ(files.files[Simplified().phrases], EncodeUtf16Le(text));
  EXPECT_EQ(files.files[Simplified().backup], EncodeUtf16Le(text));

  // A phrase file that cannot be written: the backup already holds the save, and the load takes it.
  files.refused = {Simplified().phrases};
  EXPECT_FALSE(db.SavePhraseFile(false));
  ASSERT_TRUE(db.LoadPhraseDatabase(false));
  // The small phrase file gives way to the sound backup, so phrase 2, registered before the
  // failures, is back at the front with phrase 1 behind it.
  ASSERT_EQ(db.favourites.size(), 2u);
  EXPECT_EQ(db.favourites[0]->id, 2);
}

TEST_F(PhraseDatabaseTest, ResetRestoresBothScriptsAndTheirBackups) {
  for (const ScriptFiles& script : {Simplified(), Traditional()}) {
    files.Put(script.phrases, File({PhraseLine(u"変更", u"1")}));
    files.Put(script.backup, File({PhraseLine(u"変更", u"1")}));
    files.Put(script.reset, File({PhraseLine(u"出荷")}));
    files.Put(script.history, u"駅\n");
  }
  // Takes no script and needs no earlier load: one call resets both sets of files.
  ASSERT_TRUE(db.ResetPhraseFiles());
  for (bool isFanTi : {false, true}) {
    const ScriptFiles script = FilesOfScript(kFolder, isFanTi);
    EXPECT_EQ(files.files[script.phrases], files.files[script.reset]);
    // The backup has to be reset as well. These phrase files are below the size limit, so the next
    // load would otherwise bring the changed data back from it.
    EXPECT_EQ(files.files[script.backup], files.files[script.reset]);
    EXPECT_FALSE(files.files.contains(script.history));
    ASSERT_TRUE(db.LoadPhraseDatabase(isFanTi));
    EXPECT_EQ(FirstJapanese(), u"出荷");
    EXPECT_TRUE(db.favourites.empty());
    EXPECT_TRUE(db.searchHistory.empty());
  }
}

TEST_F(PhraseDatabaseTest, ResetWithoutASoundResetCopyKeepsTheData) {
  files.Put(Simplified().phrases, File({PhraseLine(u"変更")}));
  files.Put(Simplified().reset, PhraseLine(u"出荷"));  // cut short
  // The copy lacks its end marker, so it must not replace a complete phrase file; the failure is
  // reported and the changed phrase stays.
  EXPECT_FALSE(db.ResetPhraseFiles());
  EXPECT_EQ(files.files[Simplified().phrases], EncodeUtf16Le(File({PhraseLine(u"変更")})));
}

TEST_F(PhraseDatabaseTest, FavouritesFollowTheirPositionsAndKeepThirtyAtMost) {
  std::u16string text;
  for (int i = 1; i <= 35; ++i) {
    std::string n = std::to_string(i);
    std::u16string number(n.begin(), n.end());
    // Positions 3, 2, 1 for the first three, two phrases sharing position 5.
    std::u16string position = i == 1 ? u"3" : i == 2 ? u"2" : i == 3 ? u"1" : i == 4 || i == 5 ? u"5" : u"-1";
    text += PhraseLine(u"文例" + number, position);
  }
  files.Put(Simplified().phrases, text + u"--END--");
  ASSERT_TRUE(db.LoadPhraseDatabase(false));
  std::vector<int> order;
  for (const PhraseRecord* f : db.favourites) order.push_back(f->id);
  // Sorted by position, so phrases 3, 2 and 1 lead. Phrases 4 and 5 share position 5 and keep
  // their file order, and the unused position 4 leaves no gap in the list.
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 4, 5}));

  db.RegisterFavourite(*db.FindPhrase(1));  // already one: moves to the front
  EXPECT_EQ(db.favourites.front()->id, 1);
  EXPECT_EQ(db.favourites.size(), 5u);
  // Thirty phrases enter at the front one after the other and push out the five older favourites.
  // The list ends as 35 down to 6, which puts phrase 6 at position 30 and sets phrase 5 back to
  // -1.
  for (int id = 6; id <= 35; ++id) db.RegisterFavourite(*db.FindPhrase(id));
  ASSERT_EQ(db.favourites.size(), kFavouriteLimit);
  EXPECT_EQ(db.favourites.front()->id, 35);
  EXPECT_EQ(db.favourites.back()->id, 6);
  EXPECT_EQ(db.FindPhrase(5)->favouritePosition, -1);
  EXPECT_EQ(db.FindPhrase(6)->favouritePosition, 30);

  ASSERT_TRUE(db.SavePhraseFile(false));
  ASSERT_TRUE(db.LoadPhraseDatabase(false));
  ASSERT_EQ(db.favourites.size(), kFavouriteLimit);
  EXPECT_EQ(db.favourites.front()->id, 35);
  EXPECT_EQ(db.favourites.back()->id, 6);
}

class AlternativesTest : public PhraseDatabaseTest {
 protected:
  // Loads four alternatives: 水 from the slots, then お茶, a second 水 and コーラ, whose Chinese is
  // empty. The duplicate and the proper noun id 1 are there so that the tests can see them removed
  // and cleared.
  AlternativesTest() {
    files.Put(Simplified().phrases,
              File({Line({u"1a", u"", u"", u"", u"<水>をください", u"请给我（水）", u"Qǐng gěi wǒ （shuǐ）", u"-1", u"-1",
                          u"1", u"お茶", u"茶", u"chá", u"水", u"水", u"shuǐ", u"コーラ", u"", u"kělè"})}));
    // EXPECT because the ASSERT macros return from the function and cannot be used in a
    // constructor. The base constructor has already run, so the dish and proper noun files are in
    // place.
    EXPECT_TRUE(db.LoadPhraseDatabase(false));
    // Points at the database's own record, so changes made through db show up here. After another
    // load the phrase is looked up again instead of using this pointer.
    phrase = db.FindPhrase(1);
  }
  std::vector<std::u16string> Japanese() const {
    std::vector<std::u16string> texts;
    for (const Alternative& a : phrase->alternatives) texts.push_back(a.japanese);
    return texts;
  }
  PhraseRecord* phrase = nullptr;
};

TEST_F(AlternativesTest, ChoosingMovesTheWholeAlternativeAndDropsItsTwins) {
  db.ChooseAlternative(*phrase, u"コーラ");
  EXPECT_EQ(phrase->alternatives.front(), (Alternative{u"コーラ", u"", u"kělè"}));
  EXPECT_EQ(phrase->properNounId, -1);
  EXPECT_EQ(phrase->matchIndex, 1);
  // Both copies of 水 end as a single entry at the front, ahead of コーラ, which was chosen before,
  // and お茶.
  db.ChooseAlternative(*phrase, u"水");
  EXPECT_EQ(Japanese(), (std::vector<std::u16string>{u"水", u"コーラ", u"お茶"}));
  EXPECT_EQ(phrase->alternatives[2], (Alternative{u"お茶", u"茶", u"chá"}));
  phrase->matchIndex = -1;
  // ジュース is not among the alternatives, so the call changes nothing: the match index stays at -1
  // and the list at three.
  db.ChooseAlternative(*phrase, u"ジュース");
  EXPECT_EQ(phrase->matchIndex, -1);
  EXPECT_EQ(Japanese().size(), 3u);
}

TEST_F(AlternativesTest, FavouriteOfASearchHitKeepsItsMatchedAlternative) {
  phrase->matchIndex = 4;  // the fourth alternative: コーラ, whose Chinese is empty
  db.RegisterFavourite(*phrase);
  EXPECT_EQ(phrase->alternatives.front(), (Alternative{u"コーラ", u"", u"kělè"}));
  // Match indexes count from 1, so 4 named the last alternative, and 1 follows it to the front.
  EXPECT_EQ(phrase->matchIndex, 1);
  ASSERT_EQ(db.favourites.size(), 1u);

  phrase->matchIndex = 9;  // no such alternative: registered all the same, alternatives untouched
  db.favourites.clear();
  const std::vector<Alternative> before = phrase->alternatives;
  db.RegisterFavourite(*phrase);
  ASSERT_EQ(db.favourites.size(), 1u);
  EXPECT_EQ(db.favourites.front(), phrase);
  EXPECT_EQ(phrase->alternatives, before);
}

TEST_F(AlternativesTest, DirectInputReplacesThePreviousOne) {
  db.AddDirectInputAlternative(*phrase, u"牛乳", u"牛奶", u"niúnǎi");
  db.AddDirectInputAlternative(*phrase, u"（温かい）牛乳", u"热牛奶", u"rè niúnǎi");
  EXPECT_EQ(phrase->alternatives.front(), (Alternative{u"D_（温かい）牛乳", u"热牛奶", u"rè niúnǎi"}));
  // The four loaded alternatives plus one direct input: the second input took the place of 牛乳,
  // recognised by its D_ prefix, instead of making six.
  EXPECT_EQ(phrase->alternatives.size(), 5u);
  EXPECT_EQ(phrase->properNounId, -1);
  ASSERT_TRUE(db.SavePhraseFile(false));
  const std::vector<Alternative> before = phrase->alternatives;
  ASSERT_TRUE(db.LoadPhraseDatabase(false));
  // The direct input is now saved in the slots, with brackets of its own in the Japanese, and must
  // come back whole with its prefix.
  EXPECT_EQ(db.FindPhrase(1)->alternatives, before);
}

TEST_F(PhraseDatabaseTest, MemoIsReadFromTheScriptsFile) {
  files.Put(Traditional().memo, u"\uFEFFここに書いてください\n請寫在這裡\nQǐng xiě zài zhèlǐ\n");
  auto memo = db.ReadMemoFile(true);
  EXPECT_EQ(memo[1], u"請寫在這裡");
  // The simplified memo was not put in the store; a missing file gives three empty lines, not the
  // text of the other script.
  EXPECT_EQ(db.ReadMemoFile(false), (std::array<std::u16string, 3>{}));
}

}  // namespace
}  // namespace karavel::phrasebook

#pragma once
// The one in-memory copy of the phrase book's content (phrase file of the active script, gourmet
// dictionary, proper nouns, search history) and the navigation state of the page dialog.
#include <array>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "karavel/phrasebook/data_file_store.h"
#include "karavel/phrasebook/phrase_records.h"

namespace karavel::phrasebook {

// Files of a script under DataFolder + "\Data\" (prefix "h_" traditional, "k_" simplified).
struct ScriptFiles {
  std::u16string phrases;   // h_文例.txt / k_文例.txt
  std::u16string backup;    // ...文例b.txt, rewritten after every save
  std::u16string reset;     // ...文例r.txt, the shipped state, only read
  std::u16string history;   // h_history.txt / k_history.txt
  std::u16string memo;      // h_memo.txt / k_memo.txt
};
ScriptFiles FilesOfScript(std::u16string_view dataFolder, bool isFanTi);
std::u16string DishFilePath(std::u16string_view dataFolder);         // 料理.txt
std::u16string ProperNounFilePath(std::u16string_view dataFolder);   // 置換用リスト.txt

// Phrase files are sound when they read to their end marker: nothing unread, "--END--" last, and
// an even number of bytes.
bool IsSoundPhraseFile(std::string_view bytes);

inline constexpr std::size_t kFavouriteLimit = 30;
// The search history keeps the most recent queries only, so that its file and the search box's
// list stay short.
inline constexpr std::size_t kSearchHistoryLimit = 50;

class PhraseDatabase {
 public:
  explicit PhraseDatabase(DataFileStore& files);

  // DataFolder: a backslash, the storage card, "\Quilmera\Karavel" (no trailing backslash).
  void SetDataFolder(std::u16string dataFolder) { dataFolder_ = std::move(dataFolder); }
  const std::u16string& DataFolder() const { return dataFolder_; }

  // Loads everything for the script; false when a data file cannot be read.
  bool LoadPhraseDatabase(bool isFanTi);
  // Writes the script's backup, then its phrase file from the same bytes. False when either could
  // not be written (when the backup cannot, neither is), or when the data in memory came from a
  // damaged file with no sound copy, which is never saved over it.
  bool SavePhraseFile(bool isFanTi);
  // The last load found the phrase file and its backup damaged, had no sound reset copy either,
  // and took what could be read.
  bool LoadedDamaged() const { return damagedWithoutCopy_; }
  // What the last load had to do about damaged files, for the program to say.
  enum class Recovery { None, FromBackup, FromResetCopy };
  Recovery LoadRecovery() const { return recovery_; }
  // The search history file did not match its checksum: the history starts empty.
  bool HistoryDamaged() const { return historyDamaged_; }
  void LoadSearchHistory(bool isFanTi);
  bool SaveSearchHistory(bool isFanTi);
  // Both scripts: the phrase file and its backup become the reset copy; the history is deleted.
  bool ResetPhraseFiles();
  // The memo of the script: three lines, empty where the file has none.
  std::array<std::u16string, 3> ReadMemoFile(bool isFanTi);

  PhraseRecord* FindPhrase(int id);
  const PhraseRecord* FindPhrase(int id) const;
  const ProperNounEntry* FindProperNoun(int id) const;
  const DishRecord* FindDish(int id) const;

  // The user picked an alternative (by its Japanese text): it moves to the front with its Chinese
  // and pinyin, other places with the same Japanese go; the proper noun is dropped.
  void ChooseAlternative(PhraseRecord& phrase, std::u16string_view japanese);
  // The phrase goes to the front of the favourites (with its matched alternative moved to the front,
  // when it has one); the list keeps at most kFavouriteLimit entries.
  void RegisterFavourite(PhraseRecord& phrase);
  // A translated direct input replaces the previous one and becomes the slot's filling.
  void AddDirectInputAlternative(PhraseRecord& phrase, std::u16string_view typed,
                                 std::u16string_view chinese, std::u16string_view pinyin);

  // The lists and the navigation state, read and changed by the pages.
  int currentPhraseId = -1;
  std::vector<std::u16string> scenePath;
  std::vector<PhraseCategory> phraseCategories;
  std::list<PhraseRecord> phrases;
  std::vector<PhraseRecord*> favourites;
  int chosenProperNounId = -1;
  std::vector<std::u16string> properNounPath;
  std::vector<PhraseCategory> properNounCategories;
  std::vector<ProperNounEntry> properNouns;
  int currentDishId = -1;
  std::vector<std::u16string> dishPath;
  std::vector<PhraseCategory> dishCategories;
  std::vector<DishRecord> dishes;
  std::vector<std::u16string> searchHistory;
  std::u16string PageKind;

 private:
  void Clear();
  std::optional<std::string> PhraseFileToLoad(const ScriptFiles& files);
  // Read, and sound both by its structure and by the checksum kept beside it.
  std::optional<std::string> ReadSound(std::u16string_view path);
  void BuildFavourites();
  void RenumberFavourites();
  void MoveAlternativeToFront(PhraseRecord& phrase, std::size_t place);

  DataFileStore& files_;
  std::u16string dataFolder_;
  bool damagedWithoutCopy_ = false;  // the phrase data came from a damaged file and no sound copy
  Recovery recovery_ = Recovery::None;
  bool historyDamaged_ = false;
};

}  // namespace karavel::phrasebook

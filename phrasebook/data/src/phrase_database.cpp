#include "karavel/phrasebook/phrase_database.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "karavel/phrasebook/data_format.h"

namespace karavel::phrasebook {
namespace {

// A phrase file of this size or less is taken from its backup at load: the shipped files are
// larger, so a smaller one is one that was cut short.
constexpr std::size_t kLargestRestoredSize = 99'999;

std::u16string InData(std::u16string_view dataFolder, std::u16string_view name) {
  std::u16string path(dataFolder);
  path.append(u"\\Data\\").append(name);
  return path;
}

bool EndsWithEndMarker(std::string_view bytes) {
  const std::string marker = EncodeUtf16Le(kEndMarker);
  return bytes.size() >= marker.size() && bytes.substr(bytes.size() - marker.size()) == marker;
}

std::u16string Decode(const std::string& bytes) { return DecodeUtf16Le(bytes).text; }

template <class Records>
const typename Records::value_type* FindById(const Records& records, int id) {
  auto found = std::find_if(records.begin(), records.end(), [id](const auto& r) { return r.id == id; });
  return found == records.end() ? nullptr : &*found;
}

}  // namespace

ScriptFiles FilesOfScript(std::u16string_view dataFolder, bool isFanTi) {
  const std::u16string prefix = isFanTi ? u"h_" : u"k_";
  return ScriptFiles{InData(dataFolder, prefix + u"文例.txt"), InData(dataFolder, prefix + u"文例b.txt"),
                     InData(dataFolder, prefix + u"文例r.txt"), InData(dataFolder, prefix + u"history.txt"),
                     InData(dataFolder, prefix + u"memo.txt")};
}

std::u16string DishFilePath(std::u16string_view dataFolder) { return InData(dataFolder, u"料理.txt"); }

std::u16string ProperNounFilePath(std::u16string_view dataFolder) {
  return InData(dataFolder, u"置換用リスト.txt");
}

bool IsSoundPhraseFile(std::string_view bytes) {
  DecodedText decoded = DecodeUtf16Le(bytes);
  return !decoded.oddByte && ParsePhraseFile(decoded.text).stop.Complete();
}

PhraseDatabase::PhraseDatabase(DataFileStore& files) : files_(files) {}

void PhraseDatabase::Clear() {
  scenePath.clear();
  phraseCategories.clear();
  favourites.clear();
  phrases.clear();
  properNounPath.clear();
  properNounCategories.clear();
  properNouns.clear();
  dishPath.clear();
  dishCategories.clear();
  dishes.clear();
  searchHistory.clear();
}

std::optional<std::string> PhraseDatabase::ReadSound(std::u16string_view path) {
  std::optional<std::string> bytes = files_.Read(path);
  if (!bytes || !IsSoundPhraseFile(*bytes) || !files_.Matches(path, *bytes)) return std::nullopt;
  return bytes;
}

// The restore rule: a missing phrase file, one of 99,999 bytes or less, or one whose last seven
// characters are not the end marker is replaced by its backup. A file that does not read to its end,
// or does not match the checksum kept beside it, is damaged too: the backup replaces it, or when the
// backup is damaged as well, the reset copy replaces both (and the program says which). A damaged
// file with no sound copy at all is loaded as far as it reads but never saved over.
std::optional<std::string> PhraseDatabase::PhraseFileToLoad(const ScriptFiles& files) {
  std::optional<std::string> main = files_.Read(files.phrases);
  const bool restoreWanted = !main || main->size() <= kLargestRestoredSize || !EndsWithEndMarker(*main);
  const bool mainSound = main && IsSoundPhraseFile(*main) && files_.Matches(files.phrases, *main);
  if (mainSound && !restoreWanted) return main;
  if (std::optional<std::string> backup = ReadSound(files.backup)) {
    // A failed copy is not reported: the backup's content is what gets loaded either way.
    if (main != backup) files_.Replace(files.phrases, *backup);
    if (main && !mainSound) recovery_ = Recovery::FromBackup;
    return backup;
  }
  if (mainSound) return main;
  if (std::optional<std::string> reset = ReadSound(files.reset); reset && (main || files_.Read(files.backup))) {
    files_.Replace(files.backup, *reset);
    files_.Replace(files.phrases, *reset);
    recovery_ = Recovery::FromResetCopy;
    return reset;
  }
  std::optional<std::string> backup = files_.Read(files.backup);
  if (main) {
    damagedWithoutCopy_ = true;
    return main;
  }
  damagedWithoutCopy_ = backup.has_value();
  return backup;
}

bool PhraseDatabase::LoadPhraseDatabase(bool isFanTi) {
  Clear();
  damagedWithoutCopy_ = false;
  recovery_ = Recovery::None;
  const ScriptFiles files = FilesOfScript(dataFolder_, isFanTi);
  std::optional<std::string> phraseBytes = PhraseFileToLoad(files);
  std::optional<std::string> dishBytes = files_.Read(DishFilePath(dataFolder_));
  std::optional<std::string> nounBytes = files_.Read(ProperNounFilePath(dataFolder_));
  if (!phraseBytes || !dishBytes || !nounBytes) return false;

  ParsedFile<PhraseRecord> phraseFile = ParsePhraseFile(Decode(*phraseBytes));
  phraseCategories = std::move(phraseFile.categories);
  phrases.assign(std::make_move_iterator(phraseFile.records.begin()),
                 std::make_move_iterator(phraseFile.records.end()));
  ParsedFile<DishRecord> dishFile = ParseDishFile(Decode(*dishBytes), isFanTi);
  dishCategories = std::move(dishFile.categories);
  dishes = std::move(dishFile.records);
  ParsedFile<ProperNounEntry> nounFile = ParseProperNounFile(Decode(*nounBytes), isFanTi);
  properNounCategories = std::move(nounFile.categories);
  properNouns = std::move(nounFile.records);

  LoadSearchHistory(isFanTi);
  BuildFavourites();
  return true;
}

// Ascending favourite positions; equal positions keep file order.
void PhraseDatabase::BuildFavourites() {
  for (PhraseRecord& phrase : phrases) {
    if (phrase.favouritePosition <= 0) continue;
    auto later = std::find_if(favourites.begin(), favourites.end(), [&](const PhraseRecord* f) {
      return f->favouritePosition > phrase.favouritePosition;
    });
    favourites.insert(later, &phrase);
  }
}

void PhraseDatabase::RenumberFavourites() {
  for (PhraseRecord& phrase : phrases) phrase.favouritePosition = -1;
  for (std::size_t i = 0; i < favourites.size(); ++i) favourites[i]->favouritePosition = static_cast<int>(i + 1);
}

bool PhraseDatabase::SavePhraseFile(bool isFanTi) {
  if (damagedWithoutCopy_) return false;
  std::unordered_map<const PhraseRecord*, int> positions;
  for (std::size_t i = 0; i < favourites.size(); ++i) positions.emplace(favourites[i], static_cast<int>(i + 1));
  std::u16string text;
  for (const PhraseRecord& phrase : phrases) {
    auto position = positions.find(&phrase);
    const PhraseCategory& category = phraseCategories.at(phrase.category);
    text += FormatPhraseLine(phrase, category, position == positions.end() ? -1 : position->second);
  }
  text += kEndMarker;
  const std::string bytes = EncodeUtf16Le(text);

  // The backup first: a small phrase file is loaded from its backup, so the backup must never be
  // older than the phrase file. When it cannot be written, neither is written.
  const ScriptFiles files = FilesOfScript(dataFolder_, isFanTi);
  return files_.Replace(files.backup, bytes) && files_.Replace(files.phrases, bytes);
}

void PhraseDatabase::LoadSearchHistory(bool isFanTi) {
  searchHistory.clear();
  historyDamaged_ = false;
  const std::u16string path = FilesOfScript(dataFolder_, isFanTi).history;
  if (std::optional<std::string> bytes = files_.Read(path)) {
    historyDamaged_ = !files_.Matches(path, *bytes);
    if (!historyDamaged_) searchHistory = ParseSearchHistory(Decode(*bytes));
  }
}

bool PhraseDatabase::SaveSearchHistory(bool isFanTi) {
  return files_.Replace(FilesOfScript(dataFolder_, isFanTi).history,
                        EncodeUtf16Le(FormatSearchHistory(searchHistory)));
}

// The backup is reset with the phrase file, so that the next load cannot restore the old data.
bool PhraseDatabase::ResetPhraseFiles() {
  bool done = true;
  for (bool isFanTi : {false, true}) {
    const ScriptFiles files = FilesOfScript(dataFolder_, isFanTi);
    std::optional<std::string> shipped = files_.Read(files.reset);
    if (!shipped || !IsSoundPhraseFile(*shipped)) {
      done = false;  // a missing or damaged reset copy replaces nothing
      continue;
    }
    if (files_.Replace(files.phrases, *shipped)) {
      if (!files_.Replace(files.backup, *shipped)) files_.Remove(files.backup);
    } else {
      done = false;
    }
    done = files_.Remove(files.history) && done;
  }
  return done;
}

std::array<std::u16string, 3> PhraseDatabase::ReadMemoFile(bool isFanTi) {
  std::optional<std::string> bytes = files_.Read(FilesOfScript(dataFolder_, isFanTi).memo);
  return bytes ? ParseMemo(Decode(*bytes)) : std::array<std::u16string, 3>{};
}

PhraseRecord* PhraseDatabase::FindPhrase(int id) {
  return const_cast<PhraseRecord*>(std::as_const(*this).FindPhrase(id));
}

const PhraseRecord* PhraseDatabase::FindPhrase(int id) const { return FindById(phrases, id); }

const ProperNounEntry* PhraseDatabase::FindProperNoun(int id) const { return FindById(properNouns, id); }

const DishRecord* PhraseDatabase::FindDish(int id) const { return FindById(dishes, id); }

void PhraseDatabase::MoveAlternativeToFront(PhraseRecord& phrase, std::size_t place) {
  Alternative chosen = phrase.alternatives.at(place);
  std::erase_if(phrase.alternatives, [&](const Alternative& a) { return a.japanese == chosen.japanese; });
  phrase.alternatives.insert(phrase.alternatives.begin(), std::move(chosen));
}

void PhraseDatabase::ChooseAlternative(PhraseRecord& phrase, std::u16string_view japanese) {
  phrase.properNounId = -1;
  auto found = std::find_if(phrase.alternatives.begin(), phrase.alternatives.end(),
                            [&](const Alternative& a) { return a.japanese == japanese; });
  if (found == phrase.alternatives.end()) return;
  MoveAlternativeToFront(phrase, static_cast<std::size_t>(found - phrase.alternatives.begin()));
  phrase.matchIndex = 1;
}

void PhraseDatabase::RegisterFavourite(PhraseRecord& phrase) {
  // A matched alternative past the end (the list changed since the search) leaves the
  // alternatives as they are; the phrase is still registered, as the confirmation says.
  const auto place = static_cast<std::size_t>(std::max(phrase.matchIndex, 1) - 1);
  if (phrase.matchIndex > 0 && place < phrase.alternatives.size()) {
    MoveAlternativeToFront(phrase, place);
    phrase.matchIndex = 1;
  }
  std::erase(favourites, &phrase);
  favourites.insert(favourites.begin(), &phrase);
  if (favourites.size() > kFavouriteLimit) favourites.resize(kFavouriteLimit);
  RenumberFavourites();
}

void PhraseDatabase::AddDirectInputAlternative(PhraseRecord& phrase, std::u16string_view typed,
                                               std::u16string_view chinese, std::u16string_view pinyin) {
  auto previous = std::find_if(phrase.alternatives.begin(), phrase.alternatives.end(),
                               [](const Alternative& a) { return IsDirectInputText(a.japanese); });
  if (previous != phrase.alternatives.end()) phrase.alternatives.erase(previous);
  phrase.properNounId = -1;
  std::u16string japanese(kDirectInputMark);
  japanese.append(typed);
  phrase.alternatives.insert(phrase.alternatives.begin(),
                             Alternative{japanese, std::u16string(chinese), std::u16string(pinyin)});
}

}  // namespace karavel::phrasebook

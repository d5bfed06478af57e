// Link navigation: the pages carry no script, every link's target is a short command that the page
// dialog follows here, and Back walks the same state backwards.
#include <string>
#include <string_view>

#include "karavel/phrasebook/app/page_content.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/phrasebook/app/texts.h"
#include "karavel/phrasebook/data_format.h"
#include "karavel/phrasebook/pages/pages.h"

namespace karavel::phrasebook {

namespace {

// Digits read behind a prefix; anything else there reads as 0.
constexpr std::size_t kTargetNumberLength = 7;

// Seven digits at most keep the number within an int; of 12345678 only 1234567 is read.
int TargetNumber(std::u16string_view rest) { return ParseDecimal(rest.substr(0, kTargetNumberLength)); }

// Picks the page for a tapped slot: the choice among several alternatives first, then the proper
// noun categories, and otherwise the plain slot page.
void FollowPhraseSlot(PageDialog& d, int phraseId) {
  PhrasebookApp& app = d.app();
  PhraseDatabase& db = app.database;
  // An alternative left from an earlier slot must not steer the proper noun lookup below.
  app.page.pendingAlternative.clear();
  db.currentPhraseId = phraseId;
  const PhraseRecord* phrase = db.FindPhrase(phraseId);
  // The multiple choice is offered only while no proper noun path is open.
  if (db.properNounPath.empty() && phrase && pages::HasSeveralParenthesisedAlternatives(*phrase)) {
    return ShowPage(d, pages::MultiSlotPage);
  }
  if (pages::StartProperNounPath(db, app.page.pendingAlternative)) return ShowPage(d, pages::ProperNounCategoryPage);
  ShowPage(d, pages::SlotPage);
}

void ChooseAlternative(PageDialog& d, std::u16string_view japanese) {
  PhrasebookApp& app = d.app();
  if (PhraseRecord* phrase = app.database.FindPhrase(app.database.currentPhraseId)) {
    app.database.ChooseAlternative(*phrase, japanese);
  }
  // Tells GoBack to return to the slot page rather than leave the phrase.
  app.page.parallelReachedByChoosing = true;
  ShowPage(d, pages::ParallelPage);
  app.dirty = true;
}

void ChooseMultiAlternative(PageDialog& d, std::u16string_view alternative) {
  PhrasebookApp& app = d.app();
  // Remembered even when no proper noun path starts from it; in that case the page on screen
  // stays.
  app.page.pendingAlternative = alternative;
  if (pages::StartProperNounPath(app.database, app.page.pendingAlternative)) {
    ShowPage(d, pages::ProperNounCategoryPage);
  }
}

void StartDirectInput(PageDialog& d) {
  PhrasebookApp& app = d.app();
  // GoBack restores this kind when the direct input is left.
  app.page.savedPageKind = app.database.PageKind;
  app.database.PageKind = u"DIRECT";
  // The layout follows the page kind, so the kind is set first and the focus goes to the box last.
  d.LayoutPageControls();
  d.SetFocus(kSearchBox);
}

void AddFavourite(PageDialog& d) {
  PhrasebookApp& app = d.app();
  if (PhraseRecord* phrase = app.database.FindPhrase(app.database.currentPhraseId)) {
    app.database.RegisterFavourite(*phrase);
  }
  app.dirty = true;
  // Registered is said only of a favourite that is on the card; one that could not be written
  // stays registered in memory and is saved with the next save.
  std::u16string_view said = u"お気に入り文例に登録しました！";
  // Tested first, so that no save is tried while the phrase file is damaged.
  if (app.database.LoadedDamaged()) said = texts::kFavouriteNotSavedDamaged;
  else if (!app.SaveChanges()) said = texts::kFavouriteNotSaved;
  app.MessageBox(said, u"", ui::BoxButtons::Ok, ui::BoxIcon::Exclamation);
}

void ChooseProperNoun(PageDialog& d, int nounId) {
  PhrasebookApp& app = d.app();
  PhraseDatabase& db = app.database;
  db.chosenProperNounId = nounId;
  // The choice is kept in the phrase record as well as in the database's current state, so the
  // record still has it when GoBack clears the current one.
  if (PhraseRecord* phrase = db.FindPhrase(db.currentPhraseId)) phrase->properNounId = nounId;
  ShowPage(d, pages::ParallelPage);
  app.dirty = true;
}

// The phrase list a phrase was opened from, once the phrase is left.
void LeavePhrase(PageDialog& d) {
  PhrasebookApp& app = d.app();
  PhraseDatabase& db = app.database;
  // The value -1 stands for no phrase; GoBack tests for numbers above 0.
  db.currentPhraseId = -1;
  // The parallel page is no list of its own, so the kind saved earlier decides which list comes
  // back.
  if (db.PageKind == u"PARALLEL") db.PageKind = app.page.savedPageKind;
  const std::u16string& kind = db.PageKind;
  if (kind == u"F" || kind == u"T" || kind == u"S") return ShowPage(d, pages::PhraseListPage);
  if (kind == u"Y") return ShowPage(d, pages::FavouritesPage);
  // Any other kind has no list to return to, and the page closes.
  d.EndDialog(ui::kIdCancel);
}

// Goes up one level at a time: from a dish to its list, from a category to its parent, and from
// the top out of the page. With two categories in the path, two steps empty it and a third closes
// the page.
void BackInGourmetDictionary(PageDialog& d) {
  PhraseDatabase& db = d.app().database;
  if (db.currentDishId > 0) {
    db.currentDishId = -1;
    return ShowPage(d, pages::DishListPage);
  }
  if (db.dishPath.empty()) return d.EndDialog(ui::kIdCancel);
  db.dishPath.pop_back();
  ShowPage(d, pages::DishCategoryPage);
}

}  // namespace

// Reads the prefix of a link as a command and the rest as its argument: O_12 makes dish 12 current
// and shows its page. A target with an unknown prefix does nothing.
void OnHotspot(PageDialog& d, const std::u16string& link) {
  PhrasebookApp& app = d.app();
  PhraseDatabase& db = app.database;
  const std::u16string target = pages::DecodeLinkTarget(link);
  // This view and those from rest point into target, which must outlive them; path entries are
  // therefore stored as strings of their own.
  const std::u16string_view t(target);
  auto rest = [&t](std::u16string_view prefix) { return t.substr(prefix.size()); };
  if (t.starts_with(u"C_")) {
    db.scenePath.emplace_back(rest(u"C_"));
    ShowSceneTree(d);
  } else if (t.starts_with(u"H_")) {
    // H_W_ also begins with H_, so it has to be tested first; otherwise its text would be read as
    // a phrase number.
    if (t.starts_with(u"H_W_")) ChooseAlternative(d, rest(u"H_W_"));
    else FollowPhraseSlot(d, TargetNumber(rest(u"H_")));
  } else if (t.starts_with(u"MULTI_")) {
    ChooseMultiAlternative(d, rest(u"MULTI_"));
  } else if (t.starts_with(u"S_")) {
    db.currentPhraseId = TargetNumber(rest(u"S_"));
    ShowPage(d, pages::ParallelPage);
  } else if (t.starts_with(u"D_")) {
    StartDirectInput(d);
  } else if (t.starts_with(u"R_")) {
    AddFavourite(d);
  } else if (t.starts_with(u"N_")) {
    db.properNounPath.emplace_back(rest(u"N_"));
    ShowPage(d, pages::ProperNounCategoryPage);
  } else if (t.starts_with(u"E_")) {
    ChooseProperNoun(d, TargetNumber(rest(u"E_")));
  } else if (t.starts_with(u"K_")) {
    db.dishPath.emplace_back(rest(u"K_"));
    ShowPage(d, pages::DishCategoryPage);
  } else if (t.starts_with(u"O_")) {
    db.currentDishId = TargetNumber(rest(u"O_"));
    ShowPage(d, pages::DishPage);
  } else if (t.starts_with(u"V_")) {
    // The main menu does the work: 0 speaks the current text and 1 starts the notes program.
    d.SendToMain(kUmPhrasebookAction, 0);
  } else if (t.starts_with(u"M_")) {
    d.SendToMain(kUmPhrasebookAction, 1);
  }
}

// Undoes one step for each call, testing from the innermost state outwards: direct input, chosen
// alternative, proper noun, phrase, scene, search result. Moving a test would make Back skip a
// level or close the page early.
void GoBack(PageDialog& d) {
  PhrasebookApp& app = d.app();
  PhraseDatabase& db = app.database;
  app.page.directInput = false;
  if (db.PageKind == u"COOKCATE") return BackInGourmetDictionary(d);
  if (db.PageKind == u"DIRECT") {
    db.PageKind = app.page.savedPageKind;
    ShowPage(d, pages::SlotPage);
    return d.LayoutPageControls();
  }
  if (db.PageKind == u"PARALLEL" && app.page.parallelReachedByChoosing) {
    db.PageKind = app.page.savedPageKind;
    ShowPage(d, pages::SlotPage);
    // Cleared so that the next Back goes on from the slot page instead of returning to it again.
    app.page.parallelReachedByChoosing = false;
    return;
  }
  if (db.chosenProperNounId > 0) {
    db.chosenProperNounId = -1;
    return ShowPage(d, pages::ProperNounCategoryPage);
  }
  // Leaving the last category returns to the multiple choice if the phrase has one; otherwise
  // control falls through and the phrase itself is left.
  if (db.properNounPath.size() == 1) {
    db.properNounPath.clear();
    const PhraseRecord* phrase = db.FindPhrase(db.currentPhraseId);
    if (phrase && pages::HasSeveralParenthesisedAlternatives(*phrase)) return ShowPage(d, pages::MultiSlotPage);
  }
  if (db.properNounPath.size() > 1) {
    db.properNounPath.pop_back();
    return ShowPage(d, pages::ProperNounCategoryPage);
  }
  // Phrases are left before scenes, so the scene path is still whole when the phrase list is shown
  // again.
  if (db.currentPhraseId > 0) return LeavePhrase(d);
  if (!db.scenePath.empty()) {
    db.chosenProperNounId = -1;
    db.scenePath.pop_back();
    return ShowSceneTree(d);
  }
  if (db.PageKind == u"S") {
    // From the results Back returns to the search form in the same page; a further Back closes it.
    db.PageKind = u"SEARCH";
    return d.LayoutPageControls();
  }
  d.EndDialog(ui::kIdCancel);
}

}  // namespace karavel::phrasebook

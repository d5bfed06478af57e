// Link navigation and Back: the real wendrick through the headless driver over a built phrase
// book, and Back's tests one by one on a page dialog in this process.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "built_phrase_book.h"
#include "driver_pages.h"
#include "page_in_process.h"
#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_content.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/platform/message_box.h"
#include "karavel/ui/driver.h"

namespace karavel::phrasebook {
namespace {

using platform::testing::ScopedDevice;
using testing::ExitAsAUser;
using testing::Document;
using testing::Has;
using testing::LinkBefore;
using testing::ViewOf;
using testing::PageInProcess;

using testing::StartWendrick;

// How many documents the view has counted so far, or -1 when the top dialog has no HTML view.
// Comparing two readings shows how many were written in between, which Document cannot tell
// because it returns the last one.
int Documents(ui::Driver& d) {
  const ui::Json top = d.Top();
  const ui::Json* view = ViewOf(top);
  return view ? static_cast<int>((*view)["documents"].AsInt()) : -1;
}

class WendrickNavigation : public ::testing::Test {
 protected:
  void SetUp() override {
    // The book goes onto the device before the program starts, so that wendrick finds it there
    // from the beginning.
    testing::WriteBuiltPhraseBook(device_);
    d_ = StartWendrick(device_);
    ASSERT_TRUE(d_);
  }
  ScopedDevice device_;
  // Declared after device_ and so destroyed before it: the driver is gone by the time the device
  // it runs on is taken down.
  std::unique_ptr<ui::Driver> d_;
};

TEST_F(WendrickNavigation, ScenesToAFavouriteAndBackToTheMainMenu) {
  ui::Driver& d = *d_;
  d.Press(kButtonScenes);
  ASSERT_TRUE(Has(Document(d), "href=\"C_1駅\""));
  d.Link("C_1駅");
  EXPECT_TRUE(Has(Document(d), "href=\"C_・切符\"") && Has(Document(d), "href=\"C_・案内\"")) << Document(d);
  const int before = Documents(d);
  d.Link("C_・切符");  // a leaf: an empty tree, then the list of the scene
  // One click, two documents: a count of 3 must become 5. A leaf that wrote the list alone would
  // stop at 4.
  EXPECT_EQ(Documents(d), before + 2);
  const std::string list = Document(d);
  // Kept as the whole target ("S_" and the id), since it serves twice: to open the phrase here,
  // and to recognise the same entry in the list after Back.
  const std::string phrase = LinkBefore(list, "S_", "駅はどこですか？");
  ASSERT_FALSE(phrase.empty()) << list;
  EXPECT_TRUE(Has(list, "href=\"H_")) << list;

  d.Link(phrase);
  EXPECT_TRUE(Has(Document(d), "车站在哪里？") && Has(Document(d), "href=\"R_\"")) << Document(d);
  d.Link("R_");
  const ui::Json box = d.Top();
  EXPECT_EQ(box["kind"].AsString(), "messagebox");
  EXPECT_EQ(box["text"].AsString(), "お気に入り文例に登録しました！");
  EXPECT_EQ(box["icon"].AsString(), "exclamation");
  // The message box is the top dialog until it is answered; the Back steps below need the page on
  // top again.
  d.Answer(ui::kIdOk);

  d.Menu(kBackKey);  // the list of the scene
  EXPECT_TRUE(Has(Document(d), "駅⇒切符") && Has(Document(d), phrase)) << Document(d);
  d.Menu(kBackKey);  // the first level of the scene
  EXPECT_TRUE(Has(Document(d), "href=\"C_・案内\"")) << Document(d);
  d.Menu(kBackKey);  // the top of the tree
  EXPECT_TRUE(Has(Document(d), "href=\"C_2食事\"")) << Document(d);
  // Nothing is left above the top of the tree, so this Back closes the page. ExitAsAUser then
  // finds the main menu already on top and skips its Return key.
  d.Menu(kBackKey);
  EXPECT_EQ(d.Top()["template"].AsInt(), kMainMenuTemplate);

  EXPECT_EQ(ExitAsAUser(d), 0);
  // The files are read after the program has ended, and both must carry the favourite's place.
  for (const char16_t* file : {u"k_文例.txt", u"k_文例b.txt"}) {
    const auto fields = testing::PhraseLineFields(file, u"駅はどこですか？");
    ASSERT_GT(fields.size(), 7u);
    EXPECT_EQ(fields[7], u"1");  // its place among the favourites
  }
}

TEST_F(WendrickNavigation, ChoosingAnAlternativeFillsTheSlotAndIsKept) {
  ui::Driver& d = *d_;
  d.Press(kButtonScenes);
  d.Link("C_2食事");
  d.Link("C_・注文");
  // The search text starts inside the anchor, so the nearest href before it is the slot's own link
  // and not that of a neighbouring phrase.
  const std::string slot = LinkBefore(Document(d), "H_", "水</a>をください");
  ASSERT_FALSE(slot.empty()) << Document(d);
  d.Link(slot);
  ASSERT_TRUE(Has(Document(d), "href=\"H_W_お茶\"")) << Document(d);
  d.Link("H_W_お茶");
  // The enclosing > and < make each match a complete piece of text: a slot mark left on the page,
  // as in 请给我（茶）。, would not match >请给我茶。<.
  for (const char* line : {">お茶をください。<", ">请给我茶。<", ">Qǐng gěi wǒ chá.<"}) {
    EXPECT_TRUE(Has(Document(d), line)) << line << "\n" << Document(d);
  }
  d.Menu(kBackKey);  // reached by choosing: back to the slot page
  EXPECT_TRUE(Has(Document(d), "href=\"H_W_コーラ\"") && Has(Document(d), "href=\"D_\"")) << Document(d);
  d.Menu(kBackKey);
  EXPECT_TRUE(Has(Document(d), "お茶</a>をください")) << Document(d);

  EXPECT_EQ(ExitAsAUser(d), 0);
  // The saved line keeps the slot marks that the page hides: <お茶> in the Japanese field,
  // full-width parentheses in the Chinese and pinyin fields. They are what lets the slot be found
  // and filled again, so the choice must be written inside them.
  const auto fields = testing::PhraseLineFields(u"k_文例.txt", u"<お茶>");
  ASSERT_GT(fields.size(), 6u);
  EXPECT_EQ(fields[4], u"<お茶>をください。");
  EXPECT_EQ(fields[5], u"请给我（茶）。");
  EXPECT_EQ(fields[6], u"Qǐng gěi wǒ （chá）.");
}

TEST_F(WendrickNavigation, AStationChosenThroughAPlaceholderShowsInAllThreeScripts) {
  ui::Driver& d = *d_;
  std::vector<std::string> shown;
  // Follows a link and records the page it leads to, so that the loop at the end can check the
  // intermediate pages as well as the last one.
  auto follow = [&](const std::string& target) {
    EXPECT_TRUE(d.Link(target)["ok"].AsBool()) << target;
    shown.push_back(Document(d));
  };
  d.Press(kButtonFrequent);
  shown.push_back(Document(d));
  follow(LinkBefore(Document(d), "S_", "までお願いします。"));
  // An unfilled placeholder shows as nothing at all. In the pinyin the space before the slot
  // remains, hence "dào ." with a gap.
  EXPECT_TRUE(Has(Document(d), ">请到。<") && Has(Document(d), ">Qǐng dào .<")) << Document(d);
  d.Menu(kBackKey);
  follow(LinkBefore(Document(d), "H_", "までお願いします。"));
  EXPECT_TRUE(Has(Document(d), "href=\"MULTI_（駅名）\"")) << Document(d);
  follow("MULTI_（駅名）");
  follow("N_北京");
  const std::string noun = LinkBefore(Document(d), "E_", ">北京駅<");
  ASSERT_FALSE(noun.empty()) << Document(d);
  follow(noun);
  for (const char* line : {">北京駅までお願いします。<", ">请到北京站。<", ">Qǐng dào Běijīng Zhàn.<"}) {
    EXPECT_TRUE(Has(Document(d), line)) << line << "\n" << Document(d);
  }
  for (const std::string& page : shown) EXPECT_FALSE(Has(page, "SKIP")) << page;
  EXPECT_EQ(ExitAsAUser(d), 0);
  // The line is still found by the hotel placeholder although a station was chosen: choosing a
  // proper noun leaves the slot's saved text alone and is recorded in field 9.
  const auto fields = testing::PhraseLineFields(u"k_文例.txt", u"<（ホテル名）>");
  ASSERT_GT(fields.size(), 9u);
  // Dropping the two characters of "E_" leaves the bare id, so a target "E_12" would be saved as
  // "12". The assertion above guarantees that the target is not empty.
  EXPECT_EQ(fields[9], Utf8ToUtf16(noun.substr(2)));  // the proper noun is kept with the phrase
}

// ---------------------------------------------------------------- in this process


struct BackRow {
  const char* name;
  int button;
  // Puts the open page's application into the situation under test directly, without following
  // links; it runs just before GoBack.
  std::function<void(PhrasebookApp&)> state;
  bool closes;
  const char16_t* kind;    // the kind afterwards (when the dialog stays)
  const char16_t* shows;   // a part of the document shown afterwards
  // Further checks on the state Back leaves behind; may be empty, so it is tested before it is
  // called.
  std::function<void(PhrasebookApp&)> after;
};

TEST_F(PageInProcess, BackTakesTheFirstTestThatApplies) {
  // Ids are looked up by the phrase's text, so the rows do not depend on the numbers the built
  // book gives out.
  auto phrase = [](PhrasebookApp& app, std::u16string_view start) {
    app.database.currentPhraseId = PhraseId(app.database, start);
  };
  const BackRow rows[] = {
      {"direct input returns to the slot page", kButtonScenes,
       [&](PhrasebookApp& app) {
         phrase(app, u"<>をください");
         app.page.savedPageKind = u"T";
         app.database.PageKind = u"DIRECT";
         app.page.directInput = true;
       },
       false, u"T", u"href=\"H_W_お茶\"",
       [](PhrasebookApp& app) {
         // Back has to exchange the controls too: the search box goes and the HTML view returns.
         // The search row near the end expects the reverse.
         EXPECT_FALSE(app.page.directInput);
         EXPECT_FALSE(app.page.dialog->Find(kSearchBox)->visible);
         EXPECT_TRUE(app.page.dialog->htmlView()->visible);
       }},
      {"a parallel page reached by choosing returns to the slot page", kButtonScenes,
       [&](PhrasebookApp& app) {
         phrase(app, u"<>をください");
         app.page.savedPageKind = u"T";
         app.database.PageKind = u"PARALLEL";
         // This flag is what sends Back to the slot page. It must be cleared on the way, or it
         // would still mark the page as reached by choosing.
         app.page.parallelReachedByChoosing = true;
       },
       false, u"T", u"href=\"H_W_コーラ\"",
       [](PhrasebookApp& app) { EXPECT_FALSE(app.page.parallelReachedByChoosing); }},
      {"a chosen proper noun returns to its category", kButtonFrequent,
       [&](PhrasebookApp& app) {
         phrase(app, u"<>までお願い");
         app.database.properNounPath = {u"駅名", u"北京"};
         // Only the noun is given up, its id going back to -1 for none. The path 駅名, 北京 stays,
         // which is why another station of Beijing is listed afterwards.
         app.database.chosenProperNounId = NounId(app.database, u"北京駅");
         app.page.savedPageKind = u"F";
         app.database.PageKind = u"PARALLEL";
       },
       false, u"PARALLEL", u">北京西駅</a>",
       [](PhrasebookApp& app) { EXPECT_EQ(app.database.chosenProperNounId, -1); }},
      {"one proper-noun level of a multi-slot phrase returns to the multi-slot page", kButtonFrequent,
       [&](PhrasebookApp& app) {
         phrase(app, u"<>までお願い");
         app.database.properNounPath = {u"駅名"};
       },
       false, u"F", u"href=\"MULTI_（駅名）\"",
       [](PhrasebookApp& app) { EXPECT_TRUE(app.database.properNounPath.empty()); }},
      {"one proper-noun level of a one-slot phrase falls through to the phrase list", kButtonFrequent,
       [&](PhrasebookApp& app) {
         phrase(app, u"<>行き");
         // The path is one level deep, as in the row before; what differs is the phrase. With a
         // single slot there is no multi-slot page to return to, so Back clears the path and the
         // current phrase and shows the list.
         app.database.properNounPath = {u"都市名"};
       },
       false, u"F", u"駅はどこですか？",
       [](PhrasebookApp& app) {
         EXPECT_TRUE(app.database.properNounPath.empty());
         EXPECT_EQ(app.database.currentPhraseId, -1);
       }},
      {"a deeper proper-noun level goes up one", kButtonFrequent,
       [&](PhrasebookApp& app) {
         phrase(app, u"<>までお願い");
         // From 駅名, 北京 Back drops the last level, and the page for 駅名 offers 北京 as a link again.
         app.database.properNounPath = {u"駅名", u"北京"};
       },
       false, u"F", u"href=\"N_北京\"", {}},
      {"a shown dish returns to the dish list", kButtonGourmet,
       [](PhrasebookApp& app) {
         app.database.dishPath = {u"点心"};
         app.database.currentDishId = 1;
       },
       false, u"COOKCATE", u"href=\"O_2\"", [](PhrasebookApp& app) { EXPECT_EQ(app.database.currentDishId, -1); }},
      {"a dish category goes up one", kButtonGourmet, [](PhrasebookApp& app) { app.database.dishPath = {u"点心"}; },
       false, u"COOKCATE", u"href=\"K_点心\"", {}},
      {"the top of the gourmet dictionary closes", kButtonGourmet, [](PhrasebookApp&) {}, true, u"", u"", {}},
      {"a phrase opened from the favourites returns to them", kButtonFavourites,
       [&](PhrasebookApp& app) {
         phrase(app, u"駅は");
         // The phrase has to be current before this line, which dereferences the result of looking
         // it up, and registered before Back, whose list must contain it.
         app.database.RegisterFavourite(*app.database.FindPhrase(app.database.currentPhraseId));
         app.page.savedPageKind = u"Y";
         app.database.PageKind = u"PARALLEL";
       },
       false, u"Y", u"駅はどこですか？", {}},
      {"a phrase opened from a page of another kind closes", kButtonMemo,
       [&](PhrasebookApp& app) { phrase(app, u"駅は"); }, true, u"", u"", {}},
      {"a scene goes up one", kButtonScenes,
       [](PhrasebookApp& app) {
         app.database.scenePath = {u"1駅", u"・切符"};
         // A value other than the -1 expected afterwards, so the check shows that going up a scene
         // resets the noun.
         app.database.chosenProperNounId = -5;
       },
       false, u"T", u"href=\"C_・案内\"", [](PhrasebookApp& app) { EXPECT_EQ(app.database.chosenProperNounId, -1); }},
      {"search hits return to the search screen", kButtonSearch, [](PhrasebookApp& app) { app.database.PageKind = u"S"; },
       false, u"SEARCH", u"",
       [](PhrasebookApp& app) {
         EXPECT_TRUE(app.page.dialog->Find(kSearchBox)->visible);
         EXPECT_FALSE(app.page.dialog->htmlView()->visible);
       }},
      {"the top of the scenes closes", kButtonScenes, [](PhrasebookApp&) {}, true, u"", u"", {}},
  };
  for (const BackRow& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome outcome = Run(
        row.button,
        [&](PageDialog& page) {
          row.state(page.app());
          GoBack(page);
        },
        [&](PhrasebookApp& app) {
          if (row.after) row.after(app);
        });
    EXPECT_EQ(outcome.closed, row.closes);
    // A closed page has no kind or document to compare, and such rows leave those fields blank.
    if (row.closes) continue;
    EXPECT_EQ(outcome.kind, row.kind);
    EXPECT_TRUE(Has(outcome.document, row.shows)) << Utf16ToUtf8(outcome.document);
  }
}

TEST_F(PageInProcess, ASlotWhileAProperNounPathIsOpenSkipsTheMultiSlotPage) {
  const Outcome outcome = Run(kButtonFrequent, [](PageDialog& page) {
    PhraseDatabase& db = page.app().database;
    // The open path is what matters: in the station test the same phrase's slot link, followed
    // without one, leads to the page with the MULTI_ link.
    db.properNounPath = {u"駅名"};
    OnHotspot(page, u"H_" + Utf8ToUtf16(std::to_string(PhraseId(db, u"<>までお願い"))));
  });
  EXPECT_FALSE(Has(outcome.document, u"MULTI_")) << Utf16ToUtf8(outcome.document);
}

TEST_F(PageInProcess, BadTargetsChangeNothingOrShowAnEmptyPhrase) {
  // Prefixes in the wrong case, an unknown prefix, an empty target, ids that are too long, not
  // numeric or out of place, names of 300 characters, and a prefix with nothing after it.
  const std::u16string targets[] = {
      u"s_1", u"h_1", u"X_", u"", u"S_1234567890", u"S_x", u"H_W_" + std::u16string(300, u'あ'), u"E_3", u"O_99",
      u"N_" + std::u16string(300, u'駅'), u"MULTI_",
  };
  for (const std::u16string& target : targets) {
    SCOPED_TRACE(Utf16ToUtf8(target));
    const Outcome outcome = Run(kButtonScenes, [&](PageDialog& page) { OnHotspot(page, target); });
    // Each target is followed on a page of its own, which must still be open afterwards.
    EXPECT_FALSE(outcome.closed);
  }
}

}  // namespace
}  // namespace karavel::phrasebook

// Every page kind over the demo data on every device, byte for byte against the committed golden
// pages (tests/golden/<device>/<page>.html), with each page's links and effects
// (tests/golden/effects/<page>.txt), which are the same on every device.
// KARAVEL_UPDATE_GOLDEN=1 rewrites the files from the pages as made.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "karavel/phrasebook/pages/pages.h"
#include "karavel/ui/html_view.h"
#include "test_support.h"

namespace karavel::phrasebook::pages {
namespace {

using testing::Device;

// One device's view of the demo data, freshly loaded.
struct Screen {
  // A failed load is only recorded here, because a GoogleTest ASSERT can't be used in a
  // constructor. Each test checks loaded before it makes a page.
  explicit Screen(const Device& device) : look(testing::LookFor(device)), db(files) {
    profile.vgaScreen = device.vga;
    profile.landscape = device.landscape;
    db.SetDataFolder(std::u16string(testing::kDataFolder));
    loaded = db.LoadPhraseDatabase(false);
  }

  // Call this after the scenario has set its fields, since the context is put together from their
  // values at that moment.
  PageContext Context() const {
    return PageContext{db, settings, look, profile, directInput, searchRunning, pending};
  }

  // Returns the first phrase that begins with the text, as a reference into the database, so that
  // a scenario can change the record the page will read. An exception fails the test instead of
  // making a page for the wrong phrase.
  PhraseRecord& Phrase(std::u16string_view japaneseStart) {
    auto found = std::find_if(db.phrases.begin(), db.phrases.end(),
                              [&](const PhraseRecord& p) { return p.japanese.starts_with(japaneseStart); });
    if (found == db.phrases.end()) throw std::runtime_error("no such phrase in the demo data");
    return *found;
  }
  int Noun(std::u16string_view japanese) const {
    // Nouns and dishes must match by their whole name, unlike phrases. Looking ids up by name
    // keeps the scenarios independent of the numbering in the data.
    for (const auto& noun : db.properNouns) {
      if (noun.japanese == japanese) return noun.id;
    }
    throw std::runtime_error("no such proper noun in the demo data");
  }
  int Dish(std::u16string_view japanese) const {
    for (const auto& dish : db.dishes) {
      if (dish.japanese == japanese) return dish.id;
    }
    throw std::runtime_error("no such dish in the demo data");
  }

  // Must stay declared before db, which is constructed from it, because members are initialised in
  // the order of their declaration.
  testing::DemoDataFiles files;
  PageLook look;
  DeviceProfile profile;
  PhrasebookSettings settings;
  PhraseDatabase db;
  bool loaded = false;
  bool directInput = false;
  bool searchRunning = false;
  std::u16string pending;
};

struct Scenario {
  const char* name;
  // Gets a fresh Screen, sets up its state and returns the finished page.
  std::function<Page(Screen&)> make;
};

// The id is set before the context is made. Any other change to the phrase or the database must be
// made before this call.
Page OnPhrase(Screen& s, std::u16string_view japaneseStart, Page (*generator)(const PageContext&)) {
  s.db.currentPhraseId = s.Phrase(japaneseStart).id;
  return generator(s.Context());
}

const std::vector<Scenario>& Scenarios() {
  // Built once and shared by all devices. The entries hold no state of their own, since everything
  // they change is in the Screen passed in.
  static const std::vector<Scenario> scenarios = {
      {"scenes-top", [](Screen& s) { s.db.PageKind = u"T"; return SceneTreePage(s.Context()); }},
      {"scenes-airport", [](Screen& s) {
         s.db.PageKind = u"T";
         // Path names are written as the data has them, with the number in front, although the
         // title shows only "空港".
         s.db.scenePath = {u"1空港"};
         return SceneTreePage(s.Context());
       }},
      {"scenes-leaf", [](Screen& s) {
         s.db.PageKind = u"T";
         // Two levels down there is no further category, so this goes through the tree page into
         // the phrase list.
         s.db.scenePath = {u"1空港", u"・入国審査"};
         return SceneTreePage(s.Context());
       }},
      {"frequent", [](Screen& s) { s.db.PageKind = u"F"; return SceneTreePage(s.Context()); }},
      {"favourites", [](Screen& s) {
         s.db.PageKind = u"Y";
         // Kind "Y" makes SceneTreePage hand over to FavouritesPage, so this covers the
         // redirection as well as the list.
         s.db.RegisterFavourite(s.Phrase(u"私は<>です。"));
         s.db.RegisterFavourite(s.Phrase(u"<>で来ました。"));
         return SceneTreePage(s.Context());
       }},
      {"search-hits", [](Screen& s) {
         s.db.PageKind = u"S";
         s.searchRunning = true;
         // Match 3 makes the row show the third alternative, at index 2, instead of the first.
         s.Phrase(u"<>で来ました。").matchIndex = 3;
         // Match 0 is the lowest value that still counts as a hit, and it leaves the first
         // alternative in place.
         s.Phrase(u"両替所").matchIndex = 0;
         return SceneTreePage(s.Context());
       }},
      {"search-none", [](Screen& s) {
         s.db.PageKind = u"S";
         s.searchRunning = true;
         // No phrase is given a match here, so the empty result relies on the loaded phrases
         // having a negative matchIndex.
         return SceneTreePage(s.Context());
       }},
      {"search-after-direct-input", [](Screen& s) {
         s.db.PageKind = u"S";
         // The match is the same as in the search above, but the direct input makes the row keep
         // the first alternative.
         s.directInput = true;
         s.Phrase(u"<>で来ました。").matchIndex = 3;
         return PhraseListPage(s.Context());
       }},
      {"parallel", [](Screen& s) {
         s.db.PageKind = u"T";
         s.db.scenePath = {u"1空港", u"・入国審査"};
         return OnPhrase(s, u"<>で来ました。", ParallelPage);
       }},
      {"parallel-chosen-alternative", [](Screen& s) {
         s.db.PageKind = u"T";
         PhraseRecord& phrase = s.Phrase(u"部屋の<>が壊れています。");
         // The choice is stored in the database first, and OnPhrase then finds the same phrase
         // again by its opening words.
         s.db.ChooseAlternative(phrase, u"シャワー");
         return OnPhrase(s, u"部屋の<>が壊れています。", ParallelPage);
       }},
      {"parallel-user-name", [](Screen& s) {
         s.db.PageKind = u"F";
         // All three names are needed, because each line of the parallel page takes its own script
         // from the settings.
         s.settings.userNameJapanese = u"山田太郎";
         s.settings.userNameChinese = u"山田太郎";
         s.settings.userNamePinyin = u"Shāntián Tàiláng";
         return OnPhrase(s, u"私は<>です。", ParallelPage);
       }},
      {"parallel-proper-noun", [](Screen& s) {
         s.db.PageKind = u"T";
         PhraseRecord& phrase = s.Phrase(u"<>までの切符を一枚ください。");
         // ParallelPage goes by the database's chosen id, while Compose goes by the phrase's own,
         // so both are set to the same noun.
         phrase.properNounId = s.db.chosenProperNounId = s.Noun(u"上海");
         return OnPhrase(s, u"<>までの切符を一枚ください。", ParallelPage);
       }},
      {"parallel-direct-input", [](Screen& s) {
         s.db.PageKind = u"T";
         s.db.AddDirectInputAlternative(s.Phrase(u"部屋の<>が壊れています。"), u"冷蔵庫", u"冰箱", u"bīngxiāng");
         return OnPhrase(s, u"部屋の<>が壊れています。", ParallelPage);
       }},
      {"parallel-unchosen-placeholder", [](Screen& s) {
         s.db.PageKind = u"F";
         // Nothing is chosen, so the Japanese line shows the placeholder itself while the Chinese
         // and pinyin slots stay empty.
         return OnPhrase(s, u"<>までお願いします。", ParallelPage);
       }},
      {"slot", [](Screen& s) {
         s.db.PageKind = u"T";
         return OnPhrase(s, u"部屋の<>が壊れています。", SlotPage);
       }},
      {"slot-direct-input", [](Screen& s) {
         s.db.PageKind = u"T";
         s.db.AddDirectInputAlternative(s.Phrase(u"部屋の<>が壊れています。"), u"冷蔵庫", u"冰箱", u"bīngxiāng");
         return OnPhrase(s, u"部屋の<>が壊れています。", SlotPage);
       }},
      {"slot-placeholder-hidden", [](Screen& s) {
         s.db.PageKind = u"T";
         // Covers the rule that a placeholder beside one real alternative is left out, which holds
         // only for a phrase with exactly two alternatives.
         return OnPhrase(s, u"私の部屋は<>です。", SlotPage);
       }},
      {"slot-user-name", [](Screen& s) {
         s.db.PageKind = u"T";
         // The Japanese name is enough, since the slot page shows no other script.
         s.settings.userNameJapanese = u"山田太郎";
         return OnPhrase(s, u"予約しています。", SlotPage);
       }},
      {"multi-slot", [](Screen& s) {
         s.db.PageKind = u"F";
         return OnPhrase(s, u"<>までお願いします。", MultiSlotPage);
       }},
      {"nouns-top", [](Screen& s) {
         s.db.PageKind = u"T";
         // The path is still empty, so this gives the two-column table.
         return OnPhrase(s, u"<>までの切符を一枚ください。", ProperNounCategoryPage);
       }},
      {"nouns-cities", [](Screen& s) {
         s.db.PageKind = u"T";
         // Set by hand and not through OnPhrase, because StartProperNounPath already needs the
         // current phrase to find its first alternative.
         s.db.currentPhraseId = s.Phrase(u"<>までの切符を一枚ください。").id;
         // EXPECT and not ASSERT, because ASSERT returns without a value and this function must
         // return a Page.
         EXPECT_TRUE(StartProperNounPath(s.db, u""));
         return ProperNounCategoryPage(s.Context());
       }},
      {"nouns-leaf", [](Screen& s) {
         s.db.PageKind = u"T";
         // A path with no level below it, so the category page falls through to the list of nouns.
         s.db.properNounPath = {u"都市名", u"華東"};
         return OnPhrase(s, u"<>までの切符を一枚ください。", ProperNounCategoryPage);
       }},
      {"nouns-leaf-from-multi", [](Screen& s) {
         s.db.PageKind = u"F";
         // The pending alternative makes the noun list leave out the direct input link, the one
         // difference from the leaf above that comes from it.
         s.pending = u"（駅名）";
         s.db.properNounPath = {u"駅名", u"北京"};
         return OnPhrase(s, u"<>までお願いします。", ProperNounCategoryPage);
       }},
      {"dishes-top", [](Screen& s) { s.db.PageKind = u"COOKCATE"; return DishCategoryPage(s.Context()); }},
      {"dishes-regional", [](Screen& s) {
         s.db.PageKind = u"COOKCATE";
         s.db.dishPath = {u"地方料理"};
         return DishCategoryPage(s.Context());
       }},
      {"dishes-leaf", [](Screen& s) {
         s.db.PageKind = u"COOKCATE";
         s.db.dishPath = {u"点心"};
         return DishCategoryPage(s.Context());
       }},
      {"dish-with-picture", [](Screen& s) {
         s.db.PageKind = u"COOKCATE";
         s.db.dishPath = {u"点心"};
         s.db.currentDishId = s.Dish(u"餃子");
         return DishPage(s.Context());
       }},
      {"dish-without-picture", [](Screen& s) {
         s.db.PageKind = u"COOKCATE";
         s.db.dishPath = {u"点心"};
         s.db.currentDishId = s.Dish(u"焼売");
         return DishPage(s.Context());
       }},
      {"memo", [](Screen& s) {
         s.db.PageKind = u"MEMO";
         return MemoPage(s.Context(), s.db.ReadMemoFile(false));
       }},
  };
  return scenarios;
}

std::string Utf8(std::u16string_view text) { return Utf16ToUtf8(text); }

// Joins every document of the page in order, so a change in any of them shows up in the
// comparison.
std::string Rendered(const Page& page) {
  std::string html;
  for (const auto& body : page.documents) html += Utf8(testing::Document(body));
  return html;
}

// The shown page's link targets as the navigation receives them, then what the page changes.
std::string Effects(const Page& page) {
  std::string text;
  // Targets are decoded first, so the files hold readable names such as "C_1空港" whatever the
  // encoding in the page looks like.
  for (const auto& target : ui::LinkTargets(page.Shown())) text += "link " + Utf8(DecodeLinkTarget(target)) + "\n";
  text += "documents " + std::to_string(page.documents.size()) + "\n";
  // Optional values get a line only when set, so the files tell a value that is unset from one
  // that is set but empty.
  if (page.currentChinese) text += "chinese " + Utf8(*page.currentChinese) + "\n";
  if (page.pageKind) text += "kind " + Utf8(*page.pageKind) + "\n";
  if (page.savedPageKind) text += "saved kind " + Utf8(*page.savedPageKind) + "\n";
  for (const auto& m : page.messages) text += "message " + Utf8(m.text) + (m.exclamation ? " (exclamation)\n" : "\n");
  if (page.searchDone) text += "search done\n";
  if (page.hideSearchControls) text += "search controls hidden\n";
  return text;
}

// Lies in the source tree, so an update run changes the committed files directly.
std::filesystem::path GoldenFolder() { return testing::SourceFolder() / "phrasebook" / "pages" / "tests" / "golden"; }

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps line ends from being converted, which the comparison byte for byte depends
  // on.
  std::ifstream in(path, std::ios::binary);
  // A file that can't be opened gives nullopt, which CheckGolden reports differently from an empty
  // file.
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void CheckGolden(const std::filesystem::path& path, const std::string& made) {
  // Any value switches this on, even "0", because only the presence of the variable is tested.
  // Nothing is compared in such a run.
  if (std::getenv("KARAVEL_UPDATE_GOLDEN")) {
    // Opening a stream doesn't create folders, so a new device's folder has to be made first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << made;
    return;
  }
  std::optional<std::string> golden = ReadFile(path);
  // ASSERT leaves only this function, so the caller goes on and one run reports every missing
  // file.
  ASSERT_TRUE(golden) << "missing golden file " << path;
  EXPECT_EQ(made, *golden) << "differs from " << path;
}

class GoldenPages : public ::testing::TestWithParam<Device> {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(testing::DemoDataFiles::Folder() / "k_文例.txt")) {
      // Skipping in SetUp keeps the test body from running, so without the data the tests count as
      // skipped and not as failed.
      GTEST_SKIP() << "the demo data is not built";
    }
  }
};

TEST_P(GoldenPages, EveryPageKindMatchesItsGoldenPageAndLinks) {
  const Device& device = GetParam();
  for (const Scenario& scenario : Scenarios()) {
    // Adds the scenario's name to each failure below, since a single test covers them all.
    SCOPED_TRACE(scenario.name);
    // A new Screen for each scenario, because they change favourites, matches and chosen ids that
    // would otherwise reach the next page.
    Screen screen(device);
    ASSERT_TRUE(screen.loaded);
    const Page page = scenario.make(screen);
    ASSERT_FALSE(page.documents.empty());
    CheckGolden(GoldenFolder() / device.name / (std::string(scenario.name) + ".html"), Rendered(page));
    // All devices compare with the same file, which is what proves the links and effects equal. In
    // an update run the last device's text remains, so a difference between devices appears only
    // in the next normal run.
    CheckGolden(GoldenFolder() / "effects" / (std::string(scenario.name) + ".txt"), Effects(page));
  }
}

// What a person read off the demo data (data/phrases) for one page of each kind: title, texts in
// the three scripts with their slots filled, and links. Written by hand, so that a fault in the
// page makers cannot pass here by passing into the goldens too.
struct CheckedPage {
  // Must equal the name of an entry in Scenarios, and a misspelt one fails the test.
  const char* scenario;
  std::vector<std::string> fragments;
};

const std::vector<CheckedPage>& CheckedPages() {
  // The angle brackets around a text tie it to the whole content of an element: ">空港⇒入国審査<" would
  // not match if the number in front of the scene were still shown. Scenarios not listed here are
  // covered by the golden files alone.
  static const std::vector<CheckedPage> pages = {
      {"scenes-top", {">場面から探す<", "href=\"C_1空港\"", "href=\"C_8基本会話\""}},
      {"scenes-leaf", {">空港⇒入国審査<", "href=\"S_1\"", ">これが私のパスポートです。<",
                       "<a href=\"H_2\">観光</a>で来ました。"}},
      {"favourites", {">お気に入り文例<", "<a href=\"H_2\">観光</a>で来ました。", ">私は<a href="}},
      {"search-none", {">文例を探す<"}},
      {"parallel", {">空港⇒入国審査<", ">観光で来ました。<", ">我是来旅游的。<", ">Wǒ shì lái lǚyóu de.<",
                    "href=\"V_\"", "href=\"R_\""}},
      {"parallel-user-name", {">私は山田太郎です。<", ">我叫山田太郎。<", ">Wǒ jiào Shāntián Tàiláng.<"}},
      {"parallel-proper-noun",
       {">上海までの切符を一枚ください。<", ">请给我一张去上海的票。<", ">Qǐng gěi wǒ yì zhāng qù Shànghǎi de piào.<"}},
      {"parallel-unchosen-placeholder", {">（ホテル名）までお願いします。<", ">请到。<", ">Qǐng dào .<"}},
      {"slot", {">部屋のエアコンが壊れています。<", "<a href=\"H_W_シャワー\">シャワー</a>", "href=\"D_\""}},
      {"multi-slot", {">よく使う文例<", "（ホテル名）までお願いします。", "<a href=\"MULTI_（駅名）\">（駅名）</a>"}},
      {"nouns-top", {">（駅名）までの切符を一枚ください。<", "<a href=\"N_都市名\">都市名</a>"}},
      {"nouns-leaf", {">上海</a>", ">杭州</a>"}},
      {"dishes-top", {">グルメ辞典<", "<a href=\"K_点心\">点心</a>", "<a href=\"K_地方料理\">地方料理</a>"}},
      {"dishes-leaf", {">点心<", "href=\"O_1\">餃子<img", "camera.gif", ">焼売</a>"}},
      {"dish-with-picture", {">餃子<", ">饺子<", ">jiǎozi<", "Data\\img\\Cu_jiaozi.gif",
                             ">小麦粉の皮で肉や野菜の餡を包んだ料理。北の地方では焼き餃子より水餃子が主流です。<"}},
      {"memo", {">書いてもらう<", ">お手数ですが、ここに書いていただけますか？<", ">麻烦您，能写在这里吗？<",
                ">Máfan nín, néng xiě zài zhèlǐ ma?<", "href=\"M_\""}},
  };
  return pages;
}

TEST_P(GoldenPages, EveryPageKindShowsWhatAPersonChecked) {
  const Device& device = GetParam();
  for (const CheckedPage& checked : CheckedPages()) {
    // Both calls of Scenarios refer to the same static vector, so the iterators belong together.
    // The std::string makes this compare the characters and not two pointers.
    auto scenario = std::find_if(Scenarios().begin(), Scenarios().end(),
                                 [&](const Scenario& s) { return s.name == std::string(checked.scenario); });
    // Must stop the test here, because the iterator is dereferenced below.
    ASSERT_NE(scenario, Scenarios().end()) << checked.scenario;
    Screen screen(device);
    ASSERT_TRUE(screen.loaded);
    const std::string html = Rendered(scenario->make(screen));
    for (const std::string& fragment : checked.fragments) {
      // EXPECT lets the loop go on, so one run names every fragment that is missing.
      EXPECT_NE(html.find(fragment), std::string::npos) << checked.scenario << ": " << fragment;
    }
  }
}

// Runs each of the tests above once for every device in kDevices, so a device added there needs
// its own folder of golden pages.
INSTANTIATE_TEST_SUITE_P(Devices, GoldenPages, ::testing::ValuesIn(testing::kDevices),
                         testing::DeviceTestName);

}  // namespace
}  // namespace karavel::phrasebook::pages

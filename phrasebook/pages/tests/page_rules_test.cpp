// The rules of the pages on small hand-made data: category matching, the scene table, slot
// fillings, direct input, the proper-noun path, escaping and link targets.
#include <gtest/gtest.h>

#include "karavel/phrasebook/pages/pages.h"
#include "karavel/ui/html_view.h"
#include "test_support.h"

namespace karavel::phrasebook::pages {
namespace {

// Checks the page generators by building a small database in memory, rendering a page or composing
// a phrase from it, and comparing the markup, link targets and messages with literal expectations.
// The file store beneath the database reads nothing and refuses every change, so a test sees just
// the records it adds itself. The fixture's fields are the shared state: tests change the
// database, settings or profile and then ask for a fresh context, which carries them to the
// generator. The kind of page and the category path have to be set before a page that depends on
// them is generated.
class NoFiles : public DataFileStore {
 public:
  std::optional<std::string> Read(std::u16string_view) override { return std::nullopt; }
  bool Replace(std::u16string_view, std::string_view) override { return false; }
  bool Remove(std::u16string_view) override { return false; }
};

// Levels left out stay empty strings, which is how a category of fewer than four levels is
// written: Levels(u"a", u"b") is two levels deep.
PhraseCategory Levels(std::u16string a, std::u16string b = u"", std::u16string c = u"", std::u16string d = u"") {
  return PhraseCategory{{std::move(a), std::move(b), std::move(c), std::move(d)}};
}

class PageRules : public ::testing::Test {
 protected:
  PageRules() : look(testing::LookFor(testing::kDevices[0])), db(files) {}

  // Tests call this again after changing a field such as directInput or a setting, so that the
  // generator works from the present values.
  PageContext Context() const { return PageContext{db, settings, look, profile, directInput, false, pending}; }

  // Ids run from 1 in the order of adding, so the first phrase is the one behind the target S_1.
  // The new phrase also becomes the current one, which ParallelPage and SlotPage then show. The
  // reference points into db.phrases, so use it only until the next phrase is added.
  PhraseRecord& AddPhrase(std::u16string japanese, std::u16string chinese, std::u16string pinyin,
                          std::vector<Alternative> alternatives = {}) {
    // The default category is added only while there is none; a test that needs other phrase
    // categories first must add them before its first phrase.
    if (db.phraseCategories.empty()) db.phraseCategories.push_back(Levels(u"1駅", u"・切符"));
    PhraseRecord phrase;
    phrase.id = static_cast<int>(db.phrases.size()) + 1;
    phrase.japanese = std::move(japanese);
    phrase.chinese = std::move(chinese);
    phrase.pinyin = std::move(pinyin);
    phrase.alternatives = std::move(alternatives);
    db.phrases.push_back(std::move(phrase));
    db.currentPhraseId = db.phrases.back().id;
    return db.phrases.back();
  }

  // Targets are decoded, so expectations can be written as plain text; they come in the order of
  // the page.
  std::vector<std::u16string> Links(const Page& page) const {
    std::vector<std::u16string> links;
    for (const auto& target : ui::LinkTargets(page.Shown())) links.push_back(DecodeLinkTarget(target));
    return links;
  }

  // Must stay declared before db: members are initialised in the order of declaration, and db is
  // constructed from this store.
  NoFiles files;
  PageLook look;
  DeviceProfile profile;
  PhrasebookSettings settings;
  PhraseDatabase db;
  bool directInput = false;
  std::u16string pending;
};

// The result is 0 when the category is off the path, 1 when it lies below the path and 2 when it
// ends exactly there. For the category a, b the path {a} gives 1, {a, b} gives 2 and {a, c} gives
// 0. The empty path gives 0 too, although it could be taken as the beginning of everything.
TEST(MatchCategoryPath, TellsOffDeeperAndExact) {
  struct Case {
    PhraseCategory category;
    std::vector<std::u16string> path;
    int expected;
  };
  const Case cases[] = {
      {Levels(u"a", u"b"), {u"a"}, 1},
      {Levels(u"a", u"b"), {u"a", u"b"}, 2},
      {Levels(u"a"), {u"a"}, 2},
      {Levels(u"a", u"b"), {u"x"}, 0},
      {Levels(u"a", u"b"), {u"a", u"c"}, 0},
      {Levels(u"a", u"b", u"c", u"d"), {u"a", u"b", u"c", u"d"}, 2},
      {Levels(u"a", u"b", u"c", u"d"), {u"a", u"b", u"c", u"d", u"e"}, 0},  // deeper than any category
      {Levels(u"a"), {}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchCategoryPath(c.category, c.path), c.expected);
}

// The scene path is left empty, so neither phrase's category matches it. Two phrases are needed
// here: a message for each phrase would make two, and the page must carry one.
TEST_F(PageRules, ATreeOfCategoriesOnTheEmptyPathReportsErrOncePerPage) {
  db.PageKind = u"T";
  AddPhrase(u"一", u"一", u"yī");
  AddPhrase(u"二", u"二", u"èr");
  const Page page = PhraseListPage(Context());
  EXPECT_EQ(page.messages, (std::vector<PageMessage>{{u"err", false}}));
}

// The top of the scene tree: cells in rows of 3 (portrait) or 4 (landscape); an odd count gets a
// filler cell that closes the row.
TEST_F(PageRules, SceneTableRowsFollowTheOrientation) {
  db.PageKind = u"T";
  auto scenes = [&](int count) {
    // Clearing first keeps the counts of successive calls from adding up.
    db.phraseCategories.clear();
    for (int i = 1; i <= count; ++i) db.phraseCategories.push_back(Levels(testing::Number(i) + u"場面", u"・一"));
    return SceneTreePage(Context()).Shown();
  };
  auto count = [](const std::u16string& html, std::u16string_view part) {
    int n = 0;
    for (auto at = html.find(part); at != std::u16string::npos; at = html.find(part, at + 1)) ++n;
    return n;
  };
  const std::u16string seven = scenes(7);
  // Seven cells in rows of three make 3 + 3 + 1, hence three rows; the seventh is followed by the
  // filler.
  EXPECT_EQ(count(seven, u"<tr>"), 3);
  EXPECT_NE(seven.find(u"y7.gif\"></a></font></td><td valign=\"middle\"></td></tr></table></center>"),
            std::u16string::npos);
  // Eight cells make 3 + 3 + 2. The count is even, so no filler follows, and the expected markup
  // goes from the last cell straight to the end of the table.
  const std::u16string eight = scenes(8);
  EXPECT_NE(eight.find(u"y8.gif\"></a></font></td></table></center>"), std::u16string::npos);
  // The profile decides the row width, while the look stays that of the portrait device. Eight
  // cells now fill two rows of four exactly, and both are closed.
  profile.landscape = true;
  const std::u16string landscape = scenes(8);
  EXPECT_EQ(count(landscape, u"<tr>"), 2);
  EXPECT_EQ(count(landscape, u"</tr>"), 2);
}

// A category with nothing below it shows its list at once: an empty document, then the list.
TEST_F(PageRules, LeafCategoriesFallThroughToTheirLists) {
  db.PageKind = u"T";
  AddPhrase(u"切符をください", u"请给我票", u"qǐng gěi wǒ piào");
  db.scenePath = {u"1駅", u"・切符"};
  const Page scene = SceneTreePage(Context());
  ASSERT_EQ(scene.documents.size(), 2u);
  EXPECT_EQ(scene.documents[0], u"");
  EXPECT_EQ(Links(scene), (std::vector<std::u16string>{u"S_1"}));

  db.PageKind = u"COOKCATE";
  db.dishCategories.push_back(Levels(u"点心"));
  db.dishes.push_back(DishRecord{1, 0, u"餃子", u"饺子", u"jiǎozi", u"", u""});
  db.dishPath = {u"点心"};
  const Page dishes = DishCategoryPage(Context());
  ASSERT_EQ(dishes.documents.size(), 2u);
  EXPECT_EQ(Links(dishes), (std::vector<std::u16string>{u"O_1"}));

  db.PageKind = u"T";
  db.properNounCategories.push_back(Levels(u"都市名", u"華東"));
  db.properNouns.push_back(ProperNounEntry{1, 0, u"上海", u"上海", u"Shànghǎi"});
  db.properNounPath = {u"都市名", u"華東"};
  const Page nouns = ProperNounCategoryPage(Context());
  ASSERT_EQ(nouns.documents.size(), 2u);
  // The list of proper nouns ends with a D_ link after its entries, which the lists of phrases and
  // dishes above do not have.
  EXPECT_EQ(Links(nouns), (std::vector<std::u16string>{u"E_1", u"D_"}));
}

TEST_F(PageRules, MissingRecordsLeaveOnlyTheFrameOfThePage) {
  db.PageKind = u"T";
  db.scenePath = {u"1駅", u"・切符"};
  AddPhrase(u"切符", u"票", u"piào").category = 99;  // outside the categories: on no path
  EXPECT_TRUE(Links(PhraseListPage(Context())).empty());
  // No phrase has this id, so the pages must manage without a current record: the parallel page
  // keeps its two fixed links and the slot page its D_ link.
  db.currentPhraseId = 42;
  const Page parallel = ParallelPage(Context());
  EXPECT_EQ(Links(parallel), (std::vector<std::u16string>{u"V_", u"R_"}));
  // The Chinese text is unset here, not merely empty; compare the memo page without lines, which
  // sets it to an empty string.
  EXPECT_FALSE(parallel.currentChinese);
  EXPECT_EQ(Links(SlotPage(Context())), (std::vector<std::u16string>{u"D_"}));
  EXPECT_EQ(PhraseHeader(Context()), u"");
}

TEST_F(PageRules, TheUserNameFillsAllThreeScripts) {
  settings.userNameJapanese = u"山田";
  settings.userNameChinese = u"山田";
  settings.userNamePinyin = u"Shāntián";
  // The alternative's Japanese text in full-width parentheses is a placeholder for the name from
  // the settings. The （SKIP） entries must not appear in any script; the name in that script takes
  // their place.
  const PhraseRecord& phrase = AddPhrase(u"私は<>です。", u"我叫<>。", u"Wǒ jiào <>.",
                                         {{u"（ユーザー名）", u"（SKIP）", u"（SKIP）"}});
  const PageContext ctx = Context();
  EXPECT_EQ(ComposePhraseText(ctx, phrase, Script::Japanese), u"私は山田です。");
  EXPECT_EQ(ComposePhraseText(ctx, phrase, Script::Chinese), u"我叫山田。");
  EXPECT_EQ(ComposePhraseText(ctx, phrase, Script::Pinyin), u"Wǒ jiào Shāntián.");
  EXPECT_EQ(ComposePhraseHtml(ctx, phrase, true), u"私は<a href=\"H_1\">山田</a>です。");
  // An empty name still leaves the slot's link in a list.
  settings.userNameJapanese.clear();
  EXPECT_EQ(ComposePhraseHtml(Context(), phrase, true), u"私は<a href=\"H_1\"></a>です。");
}

TEST_F(PageRules, AChosenAlternativeFillsTheSlot) {
  // The Japanese slot already holds a text between its brackets, and the chosen alternative
  // replaces it whole. The alternative is chosen by its Japanese text but supplies the Chinese one
  // as well, so 去<> becomes 去大阪.
  PhraseRecord& phrase = AddPhrase(u"<東京>へ", u"去<>", u"qù <>",
                                   {{u"東京", u"东京", u"Dōngjīng"}, {u"大阪", u"大阪", u"Dàbǎn"}});
  db.ChooseAlternative(phrase, u"大阪");
  db.PageKind = u"T";
  const Page page = ParallelPage(Context());
  EXPECT_EQ(page.currentChinese, u"去大阪");
  EXPECT_NE(page.Shown().find(u"大阪"), std::u16string::npos);
  // The page reports its own new kind and keeps the kind that was current when it was generated.
  EXPECT_EQ(page.pageKind, u"PARALLEL");
  EXPECT_EQ(page.savedPageKind, u"T");
}

TEST_F(PageRules, AProperNounFillsTheSlotInEveryScript) {
  db.properNounCategories.push_back(Levels(u"都市名", u"華東"));
  db.properNouns.push_back(ProperNounEntry{7, 0, u"上海", u"上海", u"Shànghǎi"});
  PhraseRecord& phrase = AddPhrase(u"<>まで", u"到<>", u"dào <>", {{u"（都市名）", u"（SKIP）", u"（SKIP）"}});
  phrase.properNounId = 7;
  EXPECT_EQ(ComposePhraseText(Context(), phrase, Script::Japanese), u"上海まで");
  EXPECT_EQ(ComposePhraseText(Context(), phrase, Script::Pinyin), u"dào Shànghǎi");
  EXPECT_EQ(ComposeProperNounText(db, phrase, Script::Chinese, 7), u"到上海");
  // An unknown id empties the slot instead of leaving the brackets or the placeholder in the text.
  EXPECT_EQ(ComposeProperNounText(db, phrase, Script::Chinese, 99), u"到");
  db.chosenProperNounId = 7;
  EXPECT_EQ(ParallelPage(Context()).currentChinese, u"到上海");
}

TEST_F(PageRules, APlaceholderWithOneRealAlternativeShowsTheAlternative) {
  const PhraseRecord& phrase = AddPhrase(u"部屋は<>です", u"我住<>", u"wǒ zhù <>",
                                         {{u"（部屋番号）", u"（SKIP）", u"（SKIP）"}, {u"305号室", u"305号", u"305 hào"}});
  // The placeholder comes first in the list but has nothing to fill it, so the next alternative
  // supplies the text in all scripts.
  EXPECT_EQ(ComposePhraseText(Context(), phrase, Script::Japanese), u"部屋は305号室です");
  EXPECT_EQ(ComposePhraseText(Context(), phrase, Script::Chinese), u"我住305号");
  // The slot page hides the placeholder's line but keeps its break.
  const std::u16string html = SlotPage(Context()).Shown();
  EXPECT_EQ(html.find(u"（部屋番号）"), std::u16string::npos);
  EXPECT_NE(html.find(u"</font><br><br>" + look.japaneseFont + u"<a href=\"H_W_305号室\">"), std::u16string::npos);
}

TEST_F(PageRules, ADirectInputIsKnownByItsMarkAtTheBeginningOnly) {
  PhraseRecord& phrase = AddPhrase(u"<>をください", u"请给我<>", u"qǐng gěi wǒ <>",
                                   {{u"水", u"水", u"shuǐ"}, {u"ID_カード", u"身份证", u"shēnfènzhèng"}});
  db.AddDirectInputAlternative(phrase, u"お茶", u"茶", u"chá");
  // A newly added direct input is shown at once, ahead of 水, without being chosen separately. Its
  // D_ mark stays in the link target but is left out of the visible text.
  EXPECT_EQ(ComposePhraseText(Context(), phrase, Script::Japanese), u"お茶をください");
  EXPECT_EQ(ComposePhraseText(Context(), phrase, Script::Chinese), u"请给我茶");
  const std::u16string html = SlotPage(Context()).Shown();
  EXPECT_NE(html.find(u"<a href=\"H_W_D_お茶\"><font color = red>お茶</font></a>"), std::u16string::npos);
  // A text with the mark inside it is an ordinary alternative, shown whole.
  EXPECT_NE(html.find(u"<a href=\"H_W_ID_カード\">ID_カード</a>"), std::u16string::npos);
  // ID_カード contains D_ from its second character on; looking for the mark anywhere but at the
  // beginning would cut this text short.
  db.ChooseAlternative(phrase, u"ID_カード");
  EXPECT_EQ(ComposePhraseText(Context(), phrase, Script::Japanese), u"ID_カードをください");
}

TEST_F(PageRules, ASearchHitShowsItsAlternativeUnlessADirectInputFollowed) {
  PhraseRecord& phrase = AddPhrase(u"<>つ", u"<>个", u"<> ge",
                                   {{u"一", u"一", u"yí"}, {u"二", u"两", u"liǎng"}, {u"三", u"三", u"sān"}});
  // The match index counts from 1, so 3 means the third alternative, 三.
  phrase.matchIndex = 3;
  db.PageKind = u"S";
  EXPECT_EQ(ComposePhraseText(Context(), phrase, Script::Japanese), u"三つ");
  EXPECT_EQ(ComposePhraseText(Context(), phrase, Script::Chinese), u"三个");
  // With the flag set the hit no longer counts, and the phrase falls back to its first
  // alternative, 一.
  directInput = true;
  EXPECT_EQ(ComposePhraseText(Context(), phrase, Script::Japanese), u"一つ");
}

TEST_F(PageRules, TextsWithMarkupCharactersRenderAsText) {
  settings.userNameJapanese = u"<b>&\"名\"";
  // The lone < after A stays text even though a > follows later; only the <> at the end is the
  // slot. The user name brings its own markup characters, so the filling has to be escaped as well
  // as the phrase around it.
  AddPhrase(u"A<B & \"C\" 'D' <>", u"甲<乙&丙", u"x & y", {{u"（ユーザー名）", u"（SKIP）", u"（SKIP）"}});
  db.phrases.back().japanese = u"A<B & \"C\" 'D' <>";
  db.PageKind = u"T";
  const Page page = ParallelPage(Context());
  const std::u16string& html = page.Shown();
  EXPECT_NE(html.find(u"A&lt;B &amp; &quot;C&quot; 'D' &lt;b&gt;&amp;&quot;名&quot;"), std::u16string::npos);
  EXPECT_NE(html.find(u"甲&lt;乙&amp;丙"), std::u16string::npos);
  EXPECT_EQ(page.currentChinese, u"甲<乙&丙");  // reading aloud gets the text itself
  // No tag but the page's own: every "<" in the page opens one of its tags.
  for (std::size_t at = html.find(u'<'); at != std::u16string::npos; at = html.find(u'<', at + 1)) {
    // An unescaped <b> from the user name would leave "b>" here, which matches none of the
    // beginnings, not even "br".
    const std::u16string_view rest = std::u16string_view(html).substr(at + 1);
    EXPECT_TRUE(rest.starts_with(u"font") || rest.starts_with(u"/font") || rest.starts_with(u"img") ||
                rest.starts_with(u"br") || rest.starts_with(u"center") || rest.starts_with(u"/center") ||
                rest.starts_with(u"hr") || rest.starts_with(u"a ") || rest.starts_with(u"/a>"))
        << Utf16ToUtf8(rest.substr(0, 20));
  }
}

TEST_F(PageRules, LinkTargetsComeBackUnchanged) {
  // These texts would suffer in an attribute or in decoding: quotes could end the attribute, outer
  // spaces could be trimmed, and %41 could come back as A if its percent sign were not protected.
  const std::u16string awkward[] = {u"A&B", u"say \"hi\"", u"50%", u" padded ", u"<tag>", u"back\\slash",
                                    u"it's", u"tab\there", u"%41"};
  std::vector<Alternative> alternatives;
  for (const auto& text : awkward) alternatives.push_back({text, u"中", u"zhōng"});
  AddPhrase(u"<>です", u"是<>", u"shì <>", alternatives);
  const std::vector<std::u16string> links = Links(SlotPage(Context()));
  // One link for each alternative and the D_ link at the end. The count is asserted because the
  // loop below indexes the links.
  ASSERT_EQ(links.size(), std::size(awkward) + 1);
  for (std::size_t i = 0; i < std::size(awkward); ++i) EXPECT_EQ(links[i], u"H_W_" + awkward[i]);
  EXPECT_EQ(links.back(), u"D_");
  // Plain targets are left as they are.
  EXPECT_EQ(EncodeLinkTarget(u"C_1空港"), u"C_1空港");
  // A percent sign with no digits after it is kept as it is.
  EXPECT_EQ(DecodeLinkTarget(u"100%"), u"100%");
}

TEST_F(PageRules, ProperNounPathStartsOnlyFromAParenthesisedCategoryName) {
  AddPhrase(u"<>まで", u"到<>", u"dào <>", {{u"（都市名）", u"（SKIP）", u"（SKIP）"}, {u"（駅名）", u"", u""}});
  // With an empty text the path starts from the current phrase's own placeholder, here its first
  // alternative, and the parentheses are stripped: （都市名） gives 都市名.
  EXPECT_TRUE(StartProperNounPath(db, u""));
  EXPECT_EQ(db.properNounPath, (std::vector<std::u16string>{u"都市名"}));
  db.properNounPath.clear();
  EXPECT_TRUE(StartProperNounPath(db, u"（駅名）"));
  EXPECT_EQ(db.properNounPath, (std::vector<std::u16string>{u"駅名"}));
  EXPECT_TRUE(HasSeveralParenthesisedAlternatives(db.phrases.back()));

  // The user name placeholder is parenthesised too but names no category of proper nouns, so it
  // starts no path. In D_（東京） the parenthesis is not at the beginning, so that is refused as well.
  // Both refusals leave the path empty.
  AddPhrase(u"私は<>", u"我<>", u"wǒ <>", {{u"（ユーザー名）", u"（SKIP）", u"（SKIP）"}});
  db.properNounPath.clear();
  EXPECT_FALSE(StartProperNounPath(db, u""));
  EXPECT_FALSE(StartProperNounPath(db, u"D_（東京）"));
  EXPECT_TRUE(db.properNounPath.empty());
}

TEST_F(PageRules, MemoWithTwoLinesStillHasThreeLines) {
  db.PageKind = u"MEMO";
  // The byte order mark before the first line must not reach the page. The pinyin line is empty,
  // yet its icon, font tag and break are still written.
  const Page page = MemoPage(Context(), {u"\uFEFFこんにちは", u"你好", u""});
  const std::u16string& html = page.Shown();
  EXPECT_NE(html.find(look.japaneseFont + u"こんにちは</font>"), std::u16string::npos);
  EXPECT_NE(html.find(look.Icon(PageIcon::PinyinLine) + look.chineseFont + u"</font><br><hr><br>"), std::u16string::npos);
  EXPECT_EQ(page.currentChinese, u"你好");
  const Page empty = MemoPage(Context(), {});
  EXPECT_EQ(empty.currentChinese, u"");
  EXPECT_EQ(Links(empty), (std::vector<std::u16string>{u"V_", u"M_"}));
}

TEST_F(PageRules, OnlyAPictureNamedCuIsShown) {
  db.PageKind = u"COOKCATE";
  db.dishCategories.push_back(Levels(u"点心"));
  // Both dishes have a picture name, but only Cu_a.gif earns the camera icon in the list;
  // photo.gif is treated as no picture there and on the dish's own page.
  db.dishes.push_back(DishRecord{1, 0, u"餃子", u"饺子", u"jiǎozi", u"説明", u"Cu_a.gif"});
  db.dishes.push_back(DishRecord{2, 0, u"焼売", u"烧卖", u"shāomài", u"説明", u"photo.gif"});
  db.dishPath = {u"点心"};
  const std::u16string list = DishListPage(Context()).Shown();
  EXPECT_NE(list.find(u"餃子" + look.Icon(PageIcon::Camera) + u"</a><br>"), std::u16string::npos);
  EXPECT_NE(list.find(u"焼売</a><br>"), std::u16string::npos);
  db.currentDishId = 2;
  EXPECT_EQ(DishPage(Context()).Shown().find(u"<img src="), std::u16string::npos);
  db.currentDishId = 3;  // no such dish: the title alone
  EXPECT_EQ(DishPage(Context()).Shown(), TitleBar(Context()));
}

TEST_F(PageRules, TitleBarShowsTheScenePathWithoutFirstCharacters) {
  db.PageKind = u"T";
  // Each level loses its first character, so 1空港 and ・両替 give 空港⇒両替. An empty path leaves out the
  // line break as well.
  db.scenePath = {u"1空港", u"・両替"};
  EXPECT_EQ(TitleBar(Context()), u"<center>" + look.japaneseFont + u"空港⇒両替<br></font></center><hr>");
  db.PageKind = u"PARALLEL";
  db.scenePath.clear();
  EXPECT_EQ(TitleBar(Context()), u"<center>" + look.japaneseFont + u"</font></center><hr>");
  db.PageKind = u"COOKCATE";
  // Dish levels carry no leading mark and are shown whole.
  db.dishPath = {u"地方料理", u"四川料理"};
  EXPECT_EQ(TitleBar(Context()), u"<center>" + look.japaneseFont + u"地方料理⇒四川料理<br></font></center><hr>");
}

}  // namespace
}  // namespace karavel::phrasebook::pages

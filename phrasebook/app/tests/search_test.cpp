// The search box of the page dialog over the built phrase book: the phrase search with its history,
// the direct input of a slot, and the input method remembered when the box loses the focus.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "karavel/phrasebook/app/page_content.h"
#include "karavel/phrasebook/pages/pages.h"
#include "karavel/platform/window.h"
#include "karavel/ui/platform_link.h"
#include "fake_engine.h"
#include "page_in_process.h"

namespace karavel::phrasebook {
namespace {

using testing::Has;

// Adds to the in-process page fixture a view of the message boxes, so a test can tell a search
// that found something from one that only told the user it had not.
class SearchBox : public testing::PageInProcess {
 protected:
  // The messages boxes shown so far, by their text.
  std::vector<std::u16string> Boxes() const {
    // The responder keeps its boxes from one run to the next within a test, so callers compare the
    // count before and after a step.
    std::vector<std::u16string> texts;
    for (const auto& box : responder_->Shown()) texts.push_back(box.text);
    return texts;
  }
};

// Names an expected hit by the start of its phrase. The index is 0 when the words stand in the
// phrase text itself and positive when an alternative supplied one of them.
struct Hit {
  const char16_t* phraseStart;  // the stored Japanese, slot as "<>"
  int matchIndex;
};

// The hits must be listed in database order, because they are compared as a sequence. A null list
// part also decides which page kind and how many message boxes are expected.
struct SearchRow {
  const char* name;
  std::u16string typed;
  std::vector<Hit> hits;          // every phrase with matchIndex >= 0
  const char16_t* shown;          // a part of the list (nullptr: no hit)
  std::u16string historyTop;      // also the box's text afterwards
};

TEST_F(SearchBox, SearchesOneOrTwoWordsOverTextsAndAlternatives) {
  const SearchRow rows[] = {
      {"one word in an alternative", u"お茶", {{u"<>をください", 2}}, u"お茶</a>をください", u"お茶"},
      {"split at the ideographic space after an ordinary one", u"お 茶\u3000ください", {{u"<>をください", 2}},
       u"お茶</a>をください", u"お 茶\u3000ください"},
      {"three words: the last two are one", u"駅 どこ です", {{u"駅は", 0}}, u"駅はどこですか？", u"駅 どこ です"},
      {"three words in another order find nothing", u"駅 です どこ", {}, nullptr, u"駅 です どこ"},
      {"one word in the text, one in an alternative", u"下さい 大阪", {{u"<>までの切符", 2}}, u"大阪</a>までの切符",
       u"下さい 大阪"},
      {"two words only in alternatives", u"東京 大阪", {}, nullptr, u"東京 大阪"},
      {"placeholders are counted, not read", u"空港", {{u"<>までお願い", 3}}, u"空港</a>までお願いします", u"空港"},
      {"a placeholder's name finds nothing", u"駅名", {}, nullptr, u"駅名"},
      {"angle brackets are searched full-width", u"<>", {}, nullptr, u"＜＞"},
      {"a backslash is searched as a yen sign", u"\\", {}, nullptr, u"￥"},
      {"tabs and line breaks are spaces", u"駅\tどこ\r\n", {{u"駅は", 0}}, u"駅はどこですか？", u"駅 どこ  "},
  };
  for (const SearchRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Boxes of earlier rows are still in the list, so only the growth during this row counts.
    const std::size_t boxesBefore = Boxes().size();
    const Outcome outcome = Run(
        kButtonSearch,
        [&](PageDialog& page) {
          page.SetSearchText(row.typed);
          page.Press(kSearchButton);
        },
        [&](PhrasebookApp& app) {
          std::vector<std::pair<std::u16string, int>> hits, expected;
          for (const PhraseRecord& p : app.database.phrases) {
            // Both sides are cut to at most six UTF-16 units, enough to tell these phrases apart
            // and short enough to keep a failure readable.
            if (p.matchIndex >= 0) hits.emplace_back(p.japanese.substr(0, 6), p.matchIndex);
          }
          for (const Hit& h : row.hits) {
            expected.emplace_back(app.database.FindPhrase(PhraseId(app.database, h.phraseStart))->japanese.substr(0, 6),
                                  h.matchIndex);
          }
          EXPECT_EQ(hits, expected);
          ASSERT_FALSE(app.database.searchHistory.empty());
          // The history holds the converted query, not the typed one: a tab, a carriage return and
          // a line feed each become one space, so "駅\tどこ\r\n" ends in two spaces.
          EXPECT_EQ(app.database.searchHistory.front(), row.historyTop);
          EXPECT_EQ(app.page.dialog->SearchText(), row.historyTop);
          EXPECT_EQ(app.page.dialog->Find(kSearchBox)->items.front(), row.historyTop);
          EXPECT_TRUE(app.dirty);
        });
    const std::vector<std::u16string> boxes = Boxes();
    if (row.shown) {
      EXPECT_EQ(outcome.kind, u"S");
      EXPECT_TRUE(Has(outcome.document, row.shown)) << Utf16ToUtf8(outcome.document);
      EXPECT_EQ(boxes.size(), boxesBefore);
    } else {
      // Without a hit the dialog stays on the search screen and exactly one new box appears, yet
      // the checks above have shown that the query still entered the history.
      EXPECT_EQ(outcome.kind, u"SEARCH");
      ASSERT_EQ(boxes.size(), boxesBefore + 1);
      EXPECT_EQ(boxes.back(), u"文例が見つかりません。");
    }
  }
}

// The query mixes ordinary and ideographic spaces, which both count as blank. It must be turned
// away before the history or the dirty flag is touched.
TEST_F(SearchBox, SpacesAloneAskForAWordAndChangeNothing) {
  const Outcome outcome = Run(
      kButtonSearch,
      [](PageDialog& page) {
        page.SetSearchText(u" \u3000 ");
        page.Press(kSearchButton);
      },
      [](PhrasebookApp& app) {
        EXPECT_TRUE(app.database.searchHistory.empty());
        EXPECT_FALSE(app.dirty);
      });
  EXPECT_EQ(outcome.kind, u"SEARCH");
  EXPECT_EQ(Boxes(), (std::vector<std::u16string>{u"単語を入力してください。"}));
}

TEST_F(SearchBox, TheHistoryKeepsEachQueryOnceAndTheFiftyMostRecent) {
  Run(kButtonSearch, [](PageDialog& page) {
    PhrasebookApp& app = page.app();
    // A hit leads to the result list, so the helper goes back from there. Without a hit the search
    // screen is still open, and pressing Back would leave it.
    auto search = [&](std::u16string text) {
      page.SetSearchText(std::move(text));
      page.Press(kSearchButton);
      if (app.database.PageKind == u"S") page.ChooseMenu(kBackKey);  // back to the search screen
    };
    search(u"駅");
    search(u"お茶");
    // The searches so far have set the flag. Clearing it makes the next check speak for the
    // repeated query alone.
    app.dirty = false;
    search(u"お茶");  // already on top: nothing changes
    EXPECT_FALSE(app.dirty);
    search(u"駅");    // moves to the top, once
    EXPECT_TRUE(app.dirty);
    EXPECT_EQ(app.database.searchHistory, (std::vector<std::u16string>{u"駅", u"お茶"}));
    // The 49 new queries and the two old ones make 51, one over the limit. お茶 drops out because 駅
    // was moved above it, which leaves 駅 as the oldest entry.
    for (int n = 1; n <= 49; ++n) search(u"語" + Utf8ToUtf16(std::to_string(n)));
    ASSERT_EQ(app.database.searchHistory.size(), 50u);  // 51 distinct queries
    EXPECT_EQ(app.database.searchHistory.front(), u"語49");
    EXPECT_EQ(app.database.searchHistory.back(), u"駅");
    EXPECT_EQ(page.Find(kSearchBox)->items, app.database.searchHistory);
  });
}

TEST_F(SearchBox, DirectInputSendsTheTextWithoutSpacesAndWaitsForTheReply) {
  // The page dialog gets a window of its own, and timers run on a clock the test moves.
  ui::AttachPlatformMessages(ui_);
  platform::SetMessageBoxResponder(responder_);
  auto clock = std::make_shared<platform::ManualClock>();
  platform::SetClock(clock);
  testing::FakeEngine engine({.startDelayMs = 60'000});  // no reply while the test looks
  Run(kButtonScenes, [&](PageDialog& page) {
    PhrasebookApp& app = page.app();
    PhraseDatabase& db = app.database;
    db.scenePath = {u"2食事", u"・注文"};
    db.currentPhraseId = PhraseId(db, u"<>をください");
    // Any value but -1 would do here: the check after the button press shows that direct input
    // clears the old match.
    db.FindPhrase(db.currentPhraseId)->matchIndex = 3;
    OnHotspot(page, u"D_");
    EXPECT_EQ(db.PageKind, u"DIRECT");
    EXPECT_EQ(page.focus(), kSearchBox);
    EXPECT_TRUE(page.Find(kHelpButton)->visible);

    page.SetSearchText(u"温かい\u3000牛乳 ");
    page.Press(kSearchButton);
    EXPECT_EQ(engine.commandLines.size(), 1u);
    // The request travels to the engine in a named file mapping, which the test opens by the same
    // name to read what was sent.
    std::optional<platform::FileMapping> request = platform::FileMapping::Open(u"Tolvane_Jc");
    ASSERT_TRUE(request);
    const platform::MappedView view = request->MapView(false);
    // The sent text loses the ideographic space inside and the ordinary one at the end, while the
    // history below keeps both as typed.
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(view.data())), u"温かい牛乳");
    EXPECT_EQ(db.searchHistory.front(), u"温かい\u3000牛乳 ");
    EXPECT_EQ(db.FindPhrase(db.currentPhraseId)->matchIndex, -1);
    EXPECT_TRUE(app.page.directInput);
    EXPECT_EQ(app.page.replyWindow, page.window);
    EXPECT_NE(page.window, 0u);
    EXPECT_TRUE(ui_.waitCursor);
    // The clock has not moved since the press, so the whole eight seconds of the translation timer
    // are still left.
    EXPECT_EQ(platform::TimeToNextTimer(), std::optional<std::int64_t>(8000));

    // While the flag is set, a search list shows the first alternatives.
    db.PageKind = u"S";
    // The button press reset the index to -1. Setting it to 3 again shows that the flag outweighs
    // it: the list offers 水, the first alternative, and not the third.
    db.FindPhrase(db.currentPhraseId)->matchIndex = 3;
    ShowPage(page, pages::PhraseListPage);
    EXPECT_TRUE(Has(page.htmlView()->lastDocument(), u"水</a>をください")) << Utf16ToUtf8(page.htmlView()->lastDocument());
    // The timer belongs to the page's window and is stopped while that window still exists.
    platform::KillTimer(page.window, kTranslationTimer);
  });
  // The clock and the wake hook are set for the whole process, so they are taken back before
  // another test runs in it.
  platform::SetClock(nullptr);
  platform::SetQueueWakeHook(nullptr);
}

TEST_F(SearchBox, LeavingTheBoxRemembersTheInputMethodAndHidesThePanel) {
  const ui::Clsid japanese{0x42, 0x2c, 0x1b, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  Run(kButtonSearch, [&](PageDialog& page) {
    PhrasebookApp& app = page.app();
    ui::InputPanel& panel = ui_.inputPanel;
    struct Case {
      const char* name;
      std::optional<ui::Clsid> current;  // nullopt: the query fails
      ui::Clsid remembered;
    };
    // The order of the rows matters: the first stores the method, and the other two show that it
    // survives an all-zero or failed query.
    const Case cases[] = {
        {"a method in use is remembered", japanese, japanese},
        {"an all-zero method changes nothing", ui::Clsid{}, japanese},
        {"a failed query changes nothing", std::nullopt, japanese},
    };
    int infoCalls = panel.infoCalls();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      panel.SetQueryFails(!c.current);
      if (c.current) panel.SetCurrentInputMethod(*c.current);
      // The panel is opened first, since a panel that was already hidden would prove nothing about
      // the loss of focus.
      panel.SetInfo(ui::kSipfOn);
      page.SetFocus(kSearchBox);
      page.SetFocus(kClearButton);  // the box loses the focus
      EXPECT_EQ(app.settings.clsidJapaneseIM, c.remembered);
      EXPECT_FALSE(panel.shown());
      // Each round must add exactly two info calls. The running total is raised inside the check,
      // which evaluates its arguments once.
      EXPECT_EQ(panel.infoCalls(), infoCalls += 2);
    }
    PhrasebookSettings stored;
    // Reading into a new object shows that the value reached the stored settings and not just the
    // running program.
    ReadSettings(stored);
    EXPECT_EQ(stored.clsidJapaneseIM, japanese);  // the main dialog wrote the settings
  });
}

}  // namespace
}  // namespace karavel::phrasebook

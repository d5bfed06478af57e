// The direct input's translation through an engine in this process (a fake started by the
// launcher of "Tolvane.exe"): the request, the reply that fills the slot, the time-out, and the
// engine that belongs to the page.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fake_engine.h"
#include "karavel/phrasebook/app/page_content.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/named_objects.h"
#include "karavel/ui/platform_link.h"
#include "page_in_process.h"

namespace karavel::phrasebook {
namespace {

using testing::FakeEngine;

// The page dialog gets a window of its own, and timers run on a clock the test moves.
class Translation : public testing::PageOnMessageClock {
 protected:
  // The slot of "<水>をください。" gets `typed` as its direct input, sent with 検索.
  static void TypeIntoTheSlot(PageDialog& page, const std::u16string& typed) {
    PhraseDatabase& db = page.app().database;
    db.scenePath = {u"2食事", u"・注文"};
    db.currentPhraseId = PhraseId(db, u"<>をください");
    OnHotspot(page, u"D_");
    page.SetSearchText(typed);
    page.Press(kSearchButton);
  }
  static const Alternative& FirstAlternative(PageDialog& page) {
    PhraseDatabase& db = page.app().database;
    return db.FindPhrase(db.currentPhraseId)->alternatives.front();
  }
  static int DirectInputs(PageDialog& page) {
    PhraseDatabase& db = page.app().database;
    int n = 0;
    for (const Alternative& a : db.FindPhrase(db.currentPhraseId)->alternatives) n += a.japanese.starts_with(u"D_");
    return n;
  }
  std::vector<std::u16string> Boxes() const {
    std::vector<std::u16string> texts;
    for (const auto& box : responder_->Shown()) texts.push_back(box.text);
    return texts;
  }

};

TEST_F(Translation, ThePageStartsItsEngineAndAsksItAgainUntilThePageCloses) {
  FakeEngine engine({});
  RunSteps(kButtonScenes, {[&](PageDialog& page) {
    TypeIntoTheSlot(page, u"温かい 牛乳");
    // Started with the page's window on its command line; the new engine answers the waiting
    // request by itself, without a message.
    ASSERT_EQ(engine.commandLines.size(), 1u);
    EXPECT_EQ(engine.commandLines[0],
              u"\\Storage Card\\Quilmera\\Karavel\\Pekkarodic\\/HANDLE=" + Utf8ToUtf16(std::to_string(page.window)));
    EXPECT_EQ(engine.requests, std::vector<std::u16string>{u"温かい牛乳"});
    EXPECT_EQ(engine.translateMessages, 0);
    const Alternative& first = FirstAlternative(page);
    EXPECT_EQ(first.japanese, u"D_温かい 牛乳");
    EXPECT_EQ(first.chinese, u"热牛奶");
    EXPECT_EQ(first.pinyin, u"Rè niúnǎi");
    PhraseDatabase& db = page.app().database;
    EXPECT_EQ(db.FindPhrase(db.currentPhraseId)->properNounId, -1);
    EXPECT_NE(db.PageKind, u"DIRECT");
    EXPECT_TRUE(testing::Has(page.htmlView()->lastDocument(), u"热牛奶")) << Utf16ToUtf8(page.htmlView()->lastDocument());
    EXPECT_TRUE(page.app().dirty);
    EXPECT_FALSE(ui_.waitCursor);

    // A second input: the running engine gets one UM_TRANSLATE and its reply is in place when
    // the send is back; it replaces the first direct input.
    TypeIntoTheSlot(page, u"冷たい水");
    EXPECT_EQ(engine.commandLines.size(), 1u);
    EXPECT_EQ(engine.translateMessages, 1);
    EXPECT_EQ(engine.otherTranslateMessages, 0);
    EXPECT_EQ(FirstAlternative(page).japanese, u"D_冷たい水");
    EXPECT_EQ(DirectInputs(page), 1);
  }});
  EXPECT_EQ(engine.closes, 1);  // closing the page ends its engine
  EXPECT_EQ(engine.window, 0u);

  RunSteps(kButtonScenes, {[&](PageDialog& page) { TypeIntoTheSlot(page, u"お茶"); }});
  EXPECT_EQ(engine.commandLines.size(), 2u);  // the next page starts a new one
  EXPECT_EQ(engine.closes, 2);
}

TEST_F(Translation, ALateEngineIsReportedThenShownAndStillClosedWithThePage) {
  FakeEngine engine({.startDelayMs = 9000});
  RunSteps(kButtonScenes,
           {[&](PageDialog& page) {
              TypeIntoTheSlot(page, u"温かい牛乳");
              EXPECT_EQ(engine.window, 0u);  // not up within the start poll
              EXPECT_TRUE(ui_.waitCursor);
              clock_->Advance(8000);
            },
            [&](PageDialog& page) {
              EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"Translation Failed"});
              EXPECT_FALSE(ui_.waitCursor);
              EXPECT_EQ(DirectInputs(page), 0);
              clock_->Advance(1000);
            },
            [&](PageDialog& page) {
              EXPECT_EQ(FirstAlternative(page).chinese, u"热牛奶");  // the late reply is shown
              EXPECT_EQ(Boxes().size(), 1u);
              TypeIntoTheSlot(page, u"お茶");  // the late engine is the page's own
              EXPECT_EQ(engine.commandLines.size(), 1u);
              EXPECT_EQ(engine.translateMessages, 1);
            }});
  EXPECT_EQ(engine.closes, 1);
}

TEST_F(Translation, RepliesWithoutATabOrWithAnErrorFlag) {
  // The engine's reply and flag, not a whole script, in each row: GCC 12 at -O3 took the script's
  // string in an array of rows for one destroyed uninitialized.
  struct Row {
    const char* name;
    const char16_t* reply;
    std::uintptr_t wParam;
    int directInputs;
    std::u16string chinese, pinyin;
    std::vector<std::u16string> boxes;
  };
  const Row rows[] = {
      {"no TAB: empty Chinese and pinyin", u"热牛奶", 0, 1, u"", u"", {}},
      {"wParam 1: nothing inserted, the input stays", nullptr, 1, 0, u"", u"", {u"Translation Failed"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeEngine::Script script;
    if (row.reply != nullptr) script.reply = row.reply;
    script.wParam = row.wParam;
    FakeEngine engine(script);
    RunSteps(kButtonScenes, {[&](PageDialog& page) {
      const std::size_t boxesBefore = Boxes().size();
      TypeIntoTheSlot(page, u"温かい牛乳");
      EXPECT_EQ(DirectInputs(page), row.directInputs);
      if (row.directInputs > 0) {
        EXPECT_EQ(FirstAlternative(page).chinese, row.chinese);
        EXPECT_EQ(FirstAlternative(page).pinyin, row.pinyin);
      } else {
        EXPECT_EQ(page.app().database.PageKind, u"DIRECT");
        EXPECT_EQ(page.SearchText(), u"温かい牛乳");
      }
      const std::vector<std::u16string> boxes = Boxes();
      EXPECT_EQ(std::vector<std::u16string>(boxes.begin() + static_cast<std::ptrdiff_t>(boxesBefore), boxes.end()),
                row.boxes);
      EXPECT_FALSE(ui_.waitCursor);
    }});
  }
}

// An engine running for another window (left by another caller) would answer that window: the page
// closes it and starts its own.
TEST_F(Translation, AnEngineThePageDidNotStartIsReplacedNotUsed) {
  int foreignRequests = 0, foreignCloses = 0;
  platform::WindowOptions options;
  options.className = options.title = u"QUILMERA_TOLVANE";
  options.proc = [&](platform::WindowHandle w, unsigned message, std::uintptr_t, std::intptr_t) {
    if (message == platform::kWmUser + 1) ++foreignRequests;
    if (message == platform::kWmClose) {
      ++foreignCloses;
      platform::DestroyWindow(w);
    }
    return std::intptr_t{0};
  };
  ASSERT_NE(platform::CreateWindow(options), 0u);
  FakeEngine engine({});
  RunSteps(kButtonScenes, {[&](PageDialog& page) {
    TypeIntoTheSlot(page, u"温かい牛乳");
    EXPECT_EQ(foreignRequests, 0);
    EXPECT_EQ(foreignCloses, 1);
    EXPECT_EQ(engine.commandLines.size(), 1u);
    EXPECT_EQ(FirstAlternative(page).chinese, u"热牛奶");
  }});
}

TEST_F(Translation, ATextLongerThanTheEngineReadsIsCutAndTheUserTold) {
  FakeEngine engine({});
  // 128 kanji and one character outside the BMP, which must not be cut in half.
  const std::u16string typed = std::u16string(128, u'水') + u"\U00020B9F" + u"茶";
  RunSteps(kButtonScenes, {[&](PageDialog& page) {
    TypeIntoTheSlot(page, typed);
    ASSERT_EQ(engine.requests.size(), 1u);
    EXPECT_EQ(engine.requests[0], std::u16string(128, u'水'));
    ASSERT_FALSE(Boxes().empty());
    EXPECT_NE(Boxes().front().find(u"129"), std::u16string::npos);
    // The slot shows what was left out, marked.
    EXPECT_EQ(FirstAlternative(page).japanese, u"D_" + std::u16string(128, u'水') + u"〔未翻訳：\U00020B9F茶〕");
  }});
}

// Past the limit the text is cut where a word ends, never inside ホテル; the slot marks the rest.
TEST_F(Translation, ALongTextIsCutWhereAWordEndsAndTheRestIsMarked) {
  FakeEngine engine({});
  // 126 kanji, の, then ホテルです: the limit (129) falls inside ホテル.
  const std::u16string head = std::u16string(126, u'水') + u"の";
  RunSteps(kButtonScenes, {[&](PageDialog& page) {
    TypeIntoTheSlot(page, head + u"ホテル です");
    ASSERT_EQ(engine.requests.size(), 1u);
    EXPECT_EQ(engine.requests[0], head);
    EXPECT_EQ(FirstAlternative(page).japanese, u"D_" + head + u"〔未翻訳：ホテル です〕");
  }});
}

// Where a text longer than the limit is cut (limit 10 here; the engine's is 129), by the grammar of
// the text: a sentence's end, else a clause's, each when it keeps half the limit, else a word's end.
TEST(DirectInputCut, EndsAtASentenceAClauseOrAWordNeverInsideOne) {
  struct Case {
    std::u16string_view text;
    std::u16string_view kept;
  };
  const Case cases[] = {
      {u"駅はどこですか", u"駅はどこですか"},                     // within the limit: whole
      {u"駅はどこですか。ホテルは遠い", u"駅はどこですか。"},     // a sentence
      {u"駅の近くまで、歩いて行けますか", u"駅の近くまで、"},     // a clause
      {u"とても静かで綺麗なホテルです", u"とても静かで綺麗な"},  // before ホテル, not inside it
      {u"ホテルの部屋はとても静か", u"ホテルの部屋はとても"},     // kana then kanji: a word begins
      {u"。あいうえおかきくけこさし", u"。"},                       // the only end, however short
      {u"あいうえおかきくけこさし", u"あいうえおかきくけこ"},      // no end at all: the limit
      {u"静かに食べるとおいしいです", u"静かに"},                  // not between 食 and べる
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::u16string(c.text.substr(0, TranslatableLength(c.text, 10))), std::u16string(c.kept))
        << Utf16ToUtf8(c.text);
  }
  // A character outside the BMP across the limit is kept whole or left whole.
  const std::u16string pairs = u"\U00020B9F\U00020B9F\U00020B9F";
  EXPECT_EQ(TranslatableLength(pairs, 3), 2u);
}

TEST(DirectInputCut, MarksTheUntranslatedEndPastItsSpaces) {
  EXPECT_EQ(MarkUntranslated(u"温かい 牛乳", 0), u"温かい 牛乳");
  EXPECT_EQ(MarkUntranslated(u"温かい 牛乳", 2), u"温かい 〔未翻訳：牛乳〕");
  EXPECT_EQ(MarkUntranslated(u"温かい 牛乳", 3), u"温か〔未翻訳：い 牛乳〕");
  EXPECT_EQ(MarkUntranslated(u"牛乳", 9), u"〔未翻訳：牛乳〕");  // the typed text changed meanwhile
}

// The request mapping cannot be made, or (with the engine already running) its view cannot be
// mapped: the box says which, nothing reaches an engine, and the wait then runs out as usual.
TEST_F(Translation, AnUnusableRequestMappingIsReportedAndNothingIsSent) {
  struct Row {
    const char* name;
    platform::MappingFault fault;
    bool engineRunning;
    std::u16string box;
  };
  const Row rows[] = {
      {"the mapping cannot be made", platform::MappingFault::Create, false, u"翻訳できません"},
      {"its view cannot be mapped", platform::MappingFault::View, true, u"メモリアクセス失敗のためユーザ辞書が使えません。"},
  };
  struct FaultScope {
    ~FaultScope() { platform::SetMappingFault(u"Tolvane_Jc", platform::MappingFault::None); }
  } fault;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeEngine engine({});
    std::size_t boxesBefore = 0;
    RunSteps(kButtonScenes,
             {[&](PageDialog& page) {
                if (row.engineRunning) {
                  TypeIntoTheSlot(page, u"温かい牛乳");
                  ASSERT_EQ(engine.requests.size(), 1u);
                }
                boxesBefore = Boxes().size();
                platform::SetMappingFault(u"Tolvane_Jc", row.fault);
                TypeIntoTheSlot(page, u"冷たい水");
                const std::vector<std::u16string> boxes = Boxes();
                EXPECT_EQ(std::vector<std::u16string>(boxes.begin() + static_cast<std::ptrdiff_t>(boxesBefore), boxes.end()),
                          std::vector<std::u16string>{row.box});
                EXPECT_EQ(engine.commandLines.size(), row.engineRunning ? 1u : 0u);
                EXPECT_EQ(engine.requests.size(), row.engineRunning ? 1u : 0u);
                EXPECT_EQ(engine.translateMessages + engine.otherTranslateMessages, 0);
                EXPECT_EQ(page.app().database.PageKind, u"DIRECT");
                clock_->Advance(8000);
              },
              [&](PageDialog& page) {
                const std::vector<std::u16string> boxes = Boxes();
                EXPECT_EQ(std::vector<std::u16string>(boxes.begin() + static_cast<std::ptrdiff_t>(boxesBefore), boxes.end()),
                          (std::vector<std::u16string>{row.box, u"Translation Failed"}));
                EXPECT_FALSE(ui_.waitCursor);
                EXPECT_EQ(DirectInputs(page), row.engineRunning ? 1 : 0);
                // Once the mapping can be used again, the next input goes through.
                platform::SetMappingFault(u"Tolvane_Jc", platform::MappingFault::None);
                TypeIntoTheSlot(page, u"お茶");
                EXPECT_EQ(engine.requests.back(), u"お茶");
                EXPECT_EQ(FirstAlternative(page).japanese, u"D_お茶");
              }});
  }
}

}  // namespace
}  // namespace karavel::phrasebook

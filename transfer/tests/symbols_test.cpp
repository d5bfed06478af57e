/*
 * Checks what the symbol prepass does to brackets, commas, end marks and list symbols, first on
 * its own and then through the whole transfer. A row describes a parsed sentence as text, put
 * together from word lines and phrase headers. In the first test that text is loaded, the prepass
 * changes the sentence in place, and Summary flattens the result into one string to compare with
 * the row. The second test hands the description to the full transfer and compares the finished
 * Chinese.
 */
#include <gtest/gtest.h>

#include <string>

#include "karavel/transfer/phases.h"
#include "karavel/transfer/testing/phase_support.h"
#include "karavel/transfer/testing/sentence_builder.h"

namespace karavel::transfer {
namespace {

using testing::LoadedSentence;
using testing::TransferToChinese;
using testing::Utf8;

// What the prepass changed, in one line: the output ("out:"), the words switched off ("off:"),
// each node's text D ("D<node>:"), each pending bracket ("P<open>-<close>:") and the translation
// of every active "、" ("T<word>:"); Chinese in UTF-8.
std::string Summary(const JcSentence& s) {
  // The parts come in a fixed order, so one string comparison also fails on a change that the row
  // did not expect.
  std::string out;
  // The separator goes in only once something has been written, so the expected strings have no
  // leading space.
  auto add = [&out](const std::string& item) { out += (out.empty() ? "" : " ") + item; };
  if (s.output[0] != '\0') add("out:" + Utf8(Text(s.output)));
  std::string off;
  for (int w = 1; w <= s.last_word; ++w) {
    if (!IsActive(s, w)) off += (off.empty() ? "" : ",") + std::to_string(w);
  }
  if (!off.empty()) add("off:" + off);
  // Words and phrases share one numbering, with phrases after the words: in a single phrase of
  // three words, D4 is the text of the phrase itself.
  for (int n = 1; n <= s.node_count; ++n) {
    if (s.nodes[n].text_d[0] != '\0') add("D" + std::to_string(n) + ":" + Utf8(Text(s.nodes[n].text_d)));
  }
  // A start of 0 marks an unused slot, which works because words count from 1.
  for (const PendingText& p : s.pending) {
    if (p.start != 0) add("P" + std::to_string(p.start) + "-" + std::to_string(p.end) + ":" + Utf8(Text(p.text)));
  }
  for (int w = 1; w <= s.last_word; ++w) {
    // A comma switched off already shows under "off:", so only one still standing reports its
    // Chinese; the null check covers a word with no translation.
    if (ActiveSurfaceIs(s, w, Sj<"、">()) && s.nodes[w].translations != nullptr) {
      add("T" + std::to_string(w) + ":" + Utf8(Text(s.nodes[w].translations->chinese)));
    }
  }
  return out;
}

// Makes a translation too long for text D, to test that such a bracket is left where it is.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// One phrase holding the given word lines.
std::string OnePhrase(const std::string& words) { return "* -1D <係:文末>\n" + words + "E\n"; }

// Word lines shared by the rows. Each ends in a newline so that they can be joined in any order;
// "=" stands where the dictionary form would repeat the surface, unlike 行き 行く below.
const std::string kStation = "  駅 = 6.1 车站 N\n";
const std::string kAirport = "  空港 = 6.1 机场 N\n";
const std::string kGo = "  行く = 2.1.5.2 去 V1 1\n";
const std::string kKa = "  か = 9.4 吗\n";
const std::string kStop = "  。 = 1.1 。\n";
const std::string kOpen = "  「 = 1.3 「\n";
const std::string kClose = "  」 = 1.4 」\n";

// Take 行く, か, 。: word 3 is switched off and its mark moves to node 4, the phrase, as ？ because か
// precedes it, giving "off:3 D4:？". With よ instead of か the same move keeps 。.
TEST(SymbolPrepassTest, MarksGoWhereTheChineseNeedsThem) {
  struct Case {
    const char* name;
    // An owning string, since rows build it from temporaries that a stored pointer would outlive.
    std::string description;
    std::string expected;
  } cases[] = {
      {"leading list symbols go first into the output",
       OnePhrase("  ● = 1.5 ●\n  ■ = 1.5 ■\n" + kStation), "out:●■ off:1,2"},
      {"a bracketed numeral at the start goes to the output in order",
       OnePhrase("  （ = 1.3 （\n  １ = 6.7 １\n  ） = 1.4 ）\n" + kStation + "  へ = 9.1\n"),
       "out:（１） off:1,2,3"},
      {"a leading numeral that closes its phrase goes to the output",
       "* 1D <係:無格>\n  ３ = 6.7 ３\n* -1D <係:文末>\n" + kGo + "E\n", "out:３ off:1"},
      {"a parenthesis before a noun opens a pending pair; the one after the noun stays",
       OnePhrase("  （ = 1.3 （\n" + kStation + "  ） = 1.4 ）\n"), "off:1 P1-3:（"},
      {"か before the end mark makes it a question mark", OnePhrase(kGo + kKa + kStop), "off:3 D4:？"},
      {"another final particle keeps the mark", OnePhrase(kGo + "  よ = 9.4 哟\n" + kStop),
       "off:3 D4:。"},
      {"a time word that opens the sentence takes no comma",
       OnePhrase("  今 = 6.10 现在 t\n  、 = 1.2 、\n" + kGo), "off:2"},
      {"a noun that opens the sentence before a predicate takes no comma",
       OnePhrase(kStation + "  、 = 1.2 、\n" + kGo), "off:2"},
      {"an inner comma stays with the Chinese comma",
       OnePhrase(kStation + "  、 = 1.2 、\n" + kAirport + "  へ = 9.1\n"), "T2:，"},
      {"a comma ending its phrase but for particles is attached",
       OnePhrase(kStation + "  、 = 1.2 、\n  は = 9.2\n"), "off:2 D4:，"},
      {"a comma closing its phrase is attached",
       "* 1D <係:連用>\n  寒い = 3.0.18.2\n  、 = 1.2 、\n* -1D <係:文末>\n" + kGo + "E\n", "off:2 D4:，"},
      {"an enumeration mark closing its phrase becomes the enumeration comma",
       "* 1D <係:連用>\n" + kStation + "  ・ = 1.2 ·\n* -1D <係:文末>\n" + kGo + "E\n", "off:2 D4:、"},
      {"an unclosed bracket pairs with the last word", OnePhrase(kOpen + kStation + "  へ = 9.1\n" + kGo),
       "off:1 P1-4:「"},
      {"a fifth opening bracket stays", OnePhrase(kOpen + kOpen + kOpen + kOpen + kOpen + kStation),
       "off:1,2,3,4 P1-6:「 P2-6:「 P3-6:「 P4-6:「"},
      {"a closing bracket after a verb is attached", OnePhrase(kGo + kClose), "off:2 D3:」"},
      {"a closing bracket after か is attached", OnePhrase(kGo + kKa + kClose), "off:3 D4:」"},
      {"a closing bracket of a pending pair stays", OnePhrase(kOpen + kGo + kClose), "off:1 P1-3:「"},
      {"a closing bracket whose Chinese does not fit text D stays",
       OnePhrase(kGo + "  」 = 1.4 " + Repeat("」", 25) + "\n"), ""},
      {"an opening bracket whose Chinese does not fit a pending text stays",
       OnePhrase("  「 = 1.3 「「\n" + kStation), ""},
      {"two trailing list symbols are attached in order", OnePhrase(kGo + "  ● = 1.5 ●\n  ■ = 1.5 ■\n"),
       "off:2,3 D4:●■"},
      {"a full stop with a right sibling is no end mark", OnePhrase(kStation + "  ． = 1.1 ．\n" + kAirport), ""},
      {"a final full stop is", OnePhrase(kStation + "  ． = 1.1 ．\n"), "off:2 D3:．"},
  };
  for (const Case& c : cases) {
    LoadedSentence s(c.description);
    // A description that fails to load ends the whole test here, before the prepass runs on it; a
    // wrong summary lets the later rows go on.
    ASSERT_EQ(s.result(), kSentenceRead) << c.name;
    RunSymbolPrepass(*s);
    EXPECT_EQ(Summary(*s), c.expected) << c.name;
  }
}

// Shows that marks moved by the prepass reach the output in the right place: in 行きますか。 the 。 comes
// out as ？ after 吗.
TEST(SymbolPrepassTest, OneSentenceEndToEnd) {
  struct Case {
    const char* japanese;
    std::string description;
    const char* chinese;
  } cases[] = {
      {"こんにちは。", OnePhrase("  こんにちは = 12.0 你好\n" + kStop), "你好。"},
      {"行きますか。",
       OnePhrase("  行き 行く 2.1.5.7 去 V1 1\n  ます = 14.7.31.2 &\n" + kKa + kStop), "去吗？"},
      {"ありがとう！", OnePhrase("  ありがとう = 12.0 谢谢\n  ！ = 1.1 ！\n"), "谢谢！"},
      {"トイレ？", OnePhrase("  トイレ = 6.1 厕所 N\n  ？ = 1.1 ？\n"), "厕所？"},
  };
  // The Japanese only labels a failure; the transfer sees nothing but the description, so the two
  // must be kept in step by hand.
  for (const Case& c : cases) EXPECT_EQ(TransferToChinese(c.description), c.chinese) << c.japanese;
}

}  // namespace
}  // namespace karavel::transfer

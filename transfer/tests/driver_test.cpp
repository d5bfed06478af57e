/*
 * Drives RunJcTransfer from end to end on small hand-written parses and compares the Chinese it
 * writes to its output path. ParseFiles turns a readable description into the three things a run
 * needs: a word file on disk, the parse text that points into it, and a path for the output. The
 * phase tests also swap entries of the shared table behind InstalledPhases, and a ScopedPhases
 * must be alive while they do so.
 */
#include "karavel/transfer/driver.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "karavel/transfer/agenda.h"
#include "karavel/transfer/japanese.h"
#include "karavel/transfer/testing/phase_support.h"
#include "karavel/transfer/testing/sentence_builder.h"

namespace karavel::transfer {
namespace {

using testing::LoadedSentence;
using testing::ParseFiles;
using testing::Qx;
using testing::ScopedPhases;

// A wrong result code is reported with EXPECT, since gtest's ASSERT macros only work in functions
// returning void; the output is still read and returned.
std::string Transfer(const std::string& description, int first_sentence = 0) {
  ParseFiles files(description);
  EXPECT_EQ(RunJcTransfer(first_sentence, files.morph_path(), files.parse(), files.chngen_path()), kTransferDone);
  return ReadChineseOutput(files.chngen_path());
}

// Each constant closes with its own E line, so they can be joined with + into a parse of several
// sentences.
const std::string kGo = "* -1D <係:文末>\n  行く = 2.1.5.2 去 V1 1\n  。 = 1.1 。\nE\n";
const std::string kEat = "* -1D <係:文末>\n  食べる = 2.1.1.2 吃 V1 1\nE\n";

TEST(DriverTest, OnePhraseSentenceComesBackAsChinese) { EXPECT_EQ(Transfer(kGo), Qx("去。")); }

// Both noun phrases hang on phrase 2, the verb, counting phrases from 0. The source order 私, 本, 読む
// must become 我, 读, 书, and the two particles, which carry no Chinese, leave nothing behind.
TEST(DriverTest, SubjectVerbObjectInChineseOrder) {
  EXPECT_EQ(Transfer(R"(* 2D <係:未格><提題><WA1>
  私 = 6.1 我 N 1
  は = 9.2
* 2D <係:ヲ格><体言><WO1>
  本 = 6.1 书 N 1
  を = 9.1
* -1D <係:文末>
  読む = 2.1.7.2 读 V1 1
E
)"),
            Qx("我读书"));
}

TEST(DriverTest, SentencesStandBackToBackAndAtMostFour) {
  EXPECT_EQ(Transfer(kGo + kEat), Qx("去。吃"));
  // Five sentences go in and four come out: the last kGo would have added another 去。
  EXPECT_EQ(Transfer(kGo + kEat + kGo + kEat + kGo), Qx("去。吃去。吃"));
  // Sentence numbers count from 1 here, so 2 skips kGo and starts at kEat.
  EXPECT_EQ(Transfer(kGo + kEat, 2), Qx("吃"));  // sentences before the first one asked for
}

TEST(DriverTest, FileHoldsTheOutputsThenOneLineEnd) {
  ParseFiles files(kGo + kEat);
  ASSERT_EQ(RunJcTransfer(0, files.morph_path(), files.parse(), files.chngen_path()), kTransferDone);
  // Read raw in binary mode, because ReadChineseOutput hands back the text without the closing
  // line end.
  std::FILE* in = std::fopen(files.chngen_path().c_str(), "rb");
  char bytes[64] = {};
  std::size_t got = std::fread(bytes, 1, sizeof bytes, in);
  std::fclose(in);
  EXPECT_EQ(std::string(bytes, got), Qx("去。吃") + "\n");
}

TEST(DriverTest, EmptyParseGivesAnEmptyLine) {
  ParseFiles files("");
  ASSERT_EQ(RunJcTransfer(0, files.morph_path(), "", files.chngen_path()), kTransferDone);
  std::FILE* in = std::fopen(files.chngen_path().c_str(), "rb");
  char bytes[8] = {};
  std::size_t got = std::fread(bytes, 1, sizeof bytes, in);
  std::fclose(in);
  EXPECT_EQ(std::string(bytes, got), "\n");
}

TEST(DriverTest, MissingFilesGiveTheirResults) {
  ParseFiles files(kGo);
  // A whole folder is missing, not just a file, because opening a path for writing can create the
  // file but not the folder above it.
  EXPECT_EQ(RunJcTransfer(0, files.folder() / "none" / "MORPH.TMP", files.parse(), files.chngen_path()),
            kNoMorphFile);
  EXPECT_EQ(RunJcTransfer(0, files.morph_path(), files.parse(), files.folder() / "none" / "CHNGEN.TMP"),
            kNoChineseFile);
}

// The first sentence names phrase 9 as a head although it has only phrases 0 and 1. Rejection is
// not a failed run: Transfer still expects kTransferDone.
TEST(DriverTest, ARejectedSentenceGivesNothingAndTheNextStillComes) {
  EXPECT_EQ(Transfer("* 9D <係:ニ格>\n  駅 = 6.1 车站\n* -1D\nE\n" + kEat), Qx("吃"));
}

// A rejected sentence keeps its relation list and root phrase from the intake: no phase may run
// on it, or one that writes through the relations would print Chinese for it.
TEST(DriverTest, NoPhaseRunsOnARejectedSentence) {
  // Static, so that the lambda can count without a capture and still convert to a plain function
  // pointer; reset because it outlives a repeated run of the test.
  static int runs;
  runs = 0;
  ScopedPhases phases;
  phases.Set(&TransferPhases::symbols, [](JcSentence& js) {
    ++runs;
    AppendText(js.output, "!");
  });
  ParseFiles good(kEat);
  // The second word line points past MORPH.TMP: the intake rejects the sentence.
  std::string bad = "* 1D <係:ガ格>\n! 0\n* -1D <係:文末>\n! 99999\nE\n";
  ASSERT_EQ(RunJcTransfer(0, good.morph_path(), bad + good.parse(), good.chngen_path()), kTransferDone);
  EXPECT_EQ(ReadChineseOutput(good.chngen_path()), "!" + Qx("吃"));
  EXPECT_EQ(runs, 1);
}

TEST(DriverTest, TheTransfersOwnPhasesAreInstalledByDefault) {
  EXPECT_EQ(TransferPhases{}.symbols, &RunSymbolPrepass);
  EXPECT_EQ(TransferPhases{}.case_roles, &RunCaseRoleRules);
  EXPECT_EQ(InstalledPhases().symbols, &RunSymbolPrepass);
}

TEST(DriverTest, InstalledPhasesRunInTheirOrder) {
  static std::string order;
  order.clear();
  {
    ScopedPhases phases;
    // Set in the order 9, 1, 7, 2, so the expected 1279 can only come from the driver's own
    // sequence, with one run per phase for the one sentence.
    phases.Set(&TransferPhases::particles, [](JcSentence&) { order += "9"; })
        .Set(&TransferPhases::symbols, [](JcSentence&) { order += "1"; })
        .Set(&TransferPhases::case_roles, [](JcSentence&) { order += "7"; })
        .Set(&TransferPhases::expressions, [](JcSentence&) { order += "2"; });
    Transfer(kGo);
    EXPECT_EQ(order, "1279");
  }
  // The guard puts every entry back, the defaults included.
  EXPECT_EQ(InstalledPhases().symbols, &RunSymbolPrepass);
  EXPECT_EQ(InstalledPhases().particles, &RunParticleRules);
}

TEST(DriverTest, VowelVerbWithRareruIsAPotentialFrame) {
  LoadedSentence s(R"(* -1D <係:文末>
  食べ 食べる 2.1.1.1 吃 V1 1
  られる = 14.7.1.2
/ 0D2 default$V$
E
)");
  // Phrases are numbered after the words: two words put the phrase at 3, and the three words below
  // put it at 4. Both sentences have the same frame line, so the differing codes come from the
  // words.
  EXPECT_EQ(s->words[3].frame_code, '5');
  LoadedSentence passive(R"(* -1D <係:文末>
  食べ 食べる 2.1.1.1 吃 V1 1
  られ られる 14.7.1.7
  た = 5.0.25.2
/ 0D2 default$V$
E
)");
  EXPECT_EQ(passive->words[4].frame_code, '2');
}

// Parse buffers stitched at random from real and broken lines: every one ends in a result and a
// line of Chinese, never a crash or a hang.
TEST(DriverTest, ShuffledParsesNeverBreakTheDriver) {
  ParseFiles files(kGo + kEat + "* 0D <係:連用><ト><TO5>\n  と = 9.1\n  。 = 1.1 。\nE\n");
  const std::string pieces[] = {
      Utf8ToShiftJis("* -1D <係:文末>\n"), Utf8ToShiftJis("* 0D <係:連体>\n"), Utf8ToShiftJis("* 1D <係:ノ格><NO2>\n"),
      Utf8ToShiftJis("* 2A <係:ニ格><時間>\n"), Utf8ToShiftJis("* 1D <係:連用><ト><TO5><体言>\n"),
      "! 0\n", "! 1\n", "! 27\n", "! 99999\n", "/ 0D1 default$1+V$0:1\n", "/ 1D2 x<1>$V+2$-:0\n",
      "E\n", "#header\n", "\n", "* \n", "!\n", "/\n"};
  // A fixed seed gives the same 600 parses on every run, so a failure can be repeated.
  unsigned seed = 12345;
  // The comma operator updates the seed first, then returns its bits 16 to 30, as the low bits of
  // such a generator repeat quickly.
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int round = 0; round < 600; ++round) {
    std::string parse;
    int lines = 1 + static_cast<int>(next() % 14);
    for (int i = 0; i < lines; ++i) parse += pieces[next() % std::size(pieces)];
    ASSERT_EQ(RunJcTransfer(0, files.morph_path(), parse, files.chngen_path()), kTransferDone) << parse;
    EXPECT_LE(ReadChineseOutput(files.chngen_path()).size(), kChineseFileCapacity);
  }
}

}  // namespace
}  // namespace karavel::transfer

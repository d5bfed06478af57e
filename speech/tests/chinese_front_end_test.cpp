/*
 * Drives the Chinese front end through the fixture and checks the utterance it builds. Append puts
 * typed bytes into the open chunk, Run turns that chunk into syllables and phones at the end of
 * the utterance, and FinishUtterance then frames the whole. An empty utterance already counts two
 * syllables and two phones, so the first syllable read has index 2 and its phones start at 2 or
 * later. The last part writes English syllables straight into the chunk to check the steps that
 * Run applies afterwards.
 */
#include <gtest/gtest.h>

#include "chinese_fixture.h"
#include "karavel/speech/chinese_stages.h"

namespace karavel::speech {
namespace {

using testing::ChineseFrontEndFixture;
using testing::PrivateCode;

std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Syllable indexes for PrivateCode, which combines each with a tone digit into two input bytes.
constexpr std::size_t kMa = 190, kNi = 218, kHao = 115;

TEST(ChineseFrontEndTest, TextEntryRefusesWhatPassesTheUtteranceOnceTextIsHeld) {
  ChineseFrontEndFixture f;
  EXPECT_EQ(f.Append(kChineseRun, std::vector<std::uint8_t>(100, 0xB0)), 100u);
  // 100 held bytes plus 30 would make 130, past 126, so the whole run is refused and the count
  // held stays 100.
  EXPECT_EQ(f.Append(kChineseRun, std::vector<std::uint8_t>(30, 0xB0)), 0u);
  EXPECT_EQ(f.Append(kChineseRun, std::vector<std::uint8_t>(26, 0xB0)), 26u);  // up to 126 fits
  f.Reset();
  // With no text held the same overflow is cut instead: 126 of the 200 bytes are taken, which is
  // 63 two-byte characters.
  EXPECT_EQ(f.Append(kChineseRun, std::vector<std::uint8_t>(200, 0xB0)), 126u);
  EXPECT_EQ(f.sentence->work.length, 126);
}

TEST(ChineseFrontEndTest, ChunksAppendToTheUtteranceAndFinishingFramesIt) {
  ChineseFrontEndFixture f;
  f.Append(kChineseRun, Join({PrivateCode(kNi, 3), PrivateCode(kHao, 3)}));
  f.Run();
  f.sentence->work.flags[0] = kGivenMajorBreakFlag;  // the processor marks the next chunk's start
  f.Append(kChineseRun, PrivateCode(kMa, 5));
  f.Run();
  // A reference to the live utterance, so the checks after FinishUtterance see what it changed.
  const ChineseSentence& s = *f.sentence;
  ASSERT_EQ(s.syllable_count, 5);
  EXPECT_EQ(s.text_length, 6);
  // ni3 hao3 | pause ma5: the pause belongs to the syllable before it.
  const std::uint8_t phones[] = {0, 0, 20, 26, 18, 32, kPausePhone, 19, 22};
  // The first two entries of both arrays are placeholders that keep the indexes equal to the
  // utterance's; the loop starts at 2 and does not compare them.
  const std::uint8_t owners[] = {0, 0, 2, 2, 3, 3, 3, 4, 4};
  ASSERT_EQ(s.phone_count, std::size(phones));
  for (std::size_t p = 2; p < std::size(phones); ++p) {
    EXPECT_EQ(s.phones[p], phones[p]) << p;
    EXPECT_EQ(s.phone_syllables[p], owners[p]) << p;
  }
  EXPECT_EQ(s.syllables[4].first_phone, 7);
  EXPECT_EQ(s.syllables[4].text_offset, 4);
  EXPECT_EQ(s.syllables[4].break_level, kMajorBreak);
  EXPECT_EQ(f.Readings(), "ni3 hao3 ma5");

  FinishUtterance(f.sentence.get());
  // Index of the first closing phone, 9. Finishing adds phones 9 and 10 and syllables 5 and 6; the
  // inner boundary phones, 1 and 9, belong to the first and last spoken syllables, 2 and 4, while
  // the outermost phones belong to none.
  const std::size_t p = std::size(phones);
  EXPECT_EQ(s.phone_count, p + 2);
  EXPECT_EQ(s.syllable_count, 7);
  EXPECT_EQ(s.phones[1], kBoundaryPhone);
  EXPECT_EQ(s.phone_syllables[1], 2);
  EXPECT_EQ(s.phone_syllables[0], kNoSyllable);
  EXPECT_EQ(s.phones[p], kBoundaryPhone);
  EXPECT_EQ(s.phone_syllables[p], 4);
  EXPECT_EQ(s.phone_syllables[p + 1], kNoSyllable);
  EXPECT_EQ(s.syllables[5].first_phone, p);
  EXPECT_EQ(s.syllables[5].text_offset, 6);
  EXPECT_EQ(s.syllables[1].kind, kChineseSyllable);
  EXPECT_EQ(s.syllables[5].kind, kChineseSyllable);
}

TEST(ChineseFrontEndTest, AGivenMajorBreakOnTheFirstChunkStartsItWithAPause) {
  ChineseFrontEndFixture f;
  f.sentence->work.flags[0] = kGivenMajorBreakFlag;
  f.Append(kChineseRun, PrivateCode(kMa, 1));
  f.Run();
  // Two reserved phones, the pause, and the two phones of ma.
  ASSERT_EQ(f.sentence->phone_count, 5);
  EXPECT_EQ(f.sentence->phones[2], kPausePhone);
  EXPECT_EQ(f.sentence->phone_syllables[2], 1);  // the syllable before the first one
  EXPECT_EQ(f.Syllable(2).first_phone, 3);
  EXPECT_EQ(f.Syllable(2).break_level, kMajorBreak);
}

TEST(ChineseFrontEndTest, TextOffsetsBecomeUtteranceRelativeOnce) {
  ChineseFrontEndFixture f;
  f.Append(kChineseRun, PrivateCode(kMa, 1));
  f.Run();
  // ai4 has no initial, and B0 80 (outside GB2312) reads as silence.
  f.Append(kChineseRun, Join({PrivateCode(FindMandarinSyllableByName("ai", 2), 4), {0xB0, 0x80}, PrivateCode(kMa, 2)}));
  f.Run();
  ASSERT_EQ(f.sentence->syllable_count, 6);
  // The second chunk starts at utterance byte 2, so its own offsets 0, 2 and 4 become 2, 4 and 6.
  // Adding the base twice would give 4, 6 and 8.
  EXPECT_EQ(f.Syllable(3).text_offset, 2);
  EXPECT_EQ(f.Syllable(4).text_offset, 4);
  EXPECT_EQ(f.Syllable(5).text_offset, 6);
  EXPECT_EQ(f.Syllable(3).first_phone, 4);
  EXPECT_EQ(f.Syllable(4).first_phone, 5);  // silent: where the next syllable starts
  EXPECT_EQ(f.Syllable(5).first_phone, 5);
  // The silent syllable reads as an empty string, which leaves two blanks in a row.
  EXPECT_EQ(f.Readings(), "ma1 ai4  ma2");
}

TEST(ChineseFrontEndTest, AnEmptyChunkLeavesTheRecordAlone) {
  ChineseFrontEndFixture f;
  // Bytes of type kNoRun make no syllable, and Run then leaves the text length at 0 too.
  f.Append(kNoRun, {'.', '.'});
  f.Run();
  EXPECT_EQ(f.sentence->syllable_count, 2);
  EXPECT_EQ(f.sentence->phone_count, 2);
  EXPECT_EQ(f.sentence->text_length, 0);
}

TEST(ChineseFrontEndTest, TheUtteranceStopsAtItsListLimits) {
  ChineseFrontEndFixture f;
  std::vector<std::uint8_t> chunk;
  // 63 codes of two bytes fill the 126 bytes of text exactly.
  for (int i = 0; i < 63; ++i) chunk = Join({chunk, PrivateCode(kMa, 1)});
  // 63 syllables a chunk; the fifth chunk would pass 255 open syllables.
  for (int round = 0; round < 5; ++round) {
    // These three fields go back together to the start of the text buffer; otherwise the full text
    // of the first round would leave no room for the second.
    f.sentence->text_length = 0;  // reuse the text: only the lists grow
    f.sentence->work.held_text = 0;
    f.sentence->work.chunk_text = f.sentence->text;
    ASSERT_EQ(f.Append(kChineseRun, chunk), chunk.size());
    f.Run();
  }
  // Four rounds give 2 + 4 * 63 = 254 syllables, so the limit is met inside the fifth, which is
  // cut short rather than dropped whole.
  EXPECT_EQ(f.sentence->syllable_count, kMaxOpenSyllables);
  // Leaves room for the two phones that FinishUtterance appends.
  EXPECT_LE(f.sentence->phone_count, kMaxPhones - 2);
  FinishUtterance(f.sentence.get());
  EXPECT_EQ(f.sentence->syllable_count, kMaxSyllables - 1);
  EXPECT_LE(f.sentence->phone_count, kMaxPhones);
}

TEST(ChineseFrontEndTest, TheCantoneseMarkerInTheSpeakersContainerSelectsCantonese) {
  const char* kWithMarker =
      "entry {D4CCA58D-745F-4BEA-8F51-428E4CA7BAC6} container\n"
      "  entry {A728D074-3612-406F-8277-134CEB5E4089} bytes 00\n"
      "end\n";
  const char* kWithout =
      "entry {D4CCA58D-745F-4BEA-8F51-428E4CA7BAC6} container\n"
      "end\n"
      "entry {A728D074-3612-406F-8277-134CEB5E4089} bytes 00\n";  // not the speaker's
  // The marker counts when it is nested in the container whose id is the fixture's speaker. Beside
  // that container, or under a speaker other than the one asked for, the mode stays Mandarin.
  ChineseFrontEndFixture cantonese(speechres::BuildContainer(kWithMarker, "."));
  EXPECT_EQ(cantonese.fe.language_mode, kCantoneseMode);
  ChineseFrontEndFixture mandarin(speechres::BuildContainer(kWithout, "."));
  EXPECT_EQ(mandarin.fe.language_mode, kMandarinMode);
  ChineseFrontEndFixture other(speechres::BuildContainer(kWithMarker, "."), MakeGuid("00000000-0000-0000-0000-000000000001"));
  EXPECT_EQ(other.fe.language_mode, kMandarinMode);
}

}  // namespace
}  // namespace karavel::speech

namespace karavel::speech {
namespace {

using testing::ChineseFrontEndFixture;
using testing::PrivateCode;

// Adds an English syllable to the open chunk by hand, as the English stage will: its text, its
// phones and a one-syllable word.
void AddEnglishSyllable(FrontEndWork& w, char letter, std::initializer_list<PhoneId> phones) {
  // Index within the chunk, not the utterance. An earlier run must be closed first, so that its
  // syllables are already counted here.
  const std::size_t i = w.syllable_count;
  w.chunk_text[w.length] = static_cast<std::uint8_t>(letter);
  w.syllables[i] = SyllableEntry{};
  w.syllables[i].kind = kEnglishSyllable;
  w.syllables[i].tone = 2;
  // Taken before length grows below, so it is the offset of this letter.
  w.syllables[i].text_offset = w.length;
  w.syllables[i].first_phone = w.phone_count;
  for (PhoneId p : phones) {
    w.phones[w.phone_count] = p;
    w.phone_syllables[w.phone_count++] = static_cast<std::uint8_t>(i);
  }
  w.word_length[i] = 1;
  w.word_shape[i] = 1;
  w.length = static_cast<std::uint8_t>(w.length + 1);
  w.syllable_count = static_cast<std::uint8_t>(i + 1);
  // The entry past the last syllable holds the offset where the text ends; the next call
  // overwrites it with its own syllable.
  w.syllables[i + 1] = SyllableEntry{};
  w.syllables[i + 1].text_offset = w.length;
}

TEST(ChineseFrontEndTest, EnglishAfterChineseGetsABoundaryAndAFinalLetterAReadsEy) {
  constexpr PhoneId kAe = 115, kEy = 117, kB = 92, kIy = 124;
  ChineseFrontEndFixture f;
  f.Append(kChineseRun, PrivateCode(190, 1));  // ma1
  // Turns the pending ma1 bytes into a syllable now, so that the English ones added by hand follow
  // it.
  CloseRun(f.ctx, &f.fe, &f.sentence->work);
  AddEnglishSyllable(f.sentence->work, 'b', {kB, kIy});
  AddEnglishSyllable(f.sentence->work, 'a', {kAe});
  f.Run();
  const ChineseSentence& s = *f.sentence;
  // ma takes phones 2 and 3, the boundary 4, b 5 and 6, and the final a, entered as kAe, comes out
  // as kEy at 7.
  const std::uint8_t phones[] = {19, 22, kBoundaryPhone, kB, kIy, kEy};
  ASSERT_EQ(s.phone_count, 2 + std::size(phones));
  for (std::size_t p = 0; p < std::size(phones); ++p) EXPECT_EQ(s.phones[2 + p], phones[p]) << p;
  EXPECT_EQ(s.phone_syllables[4], 2);  // the boundary belongs to the Chinese syllable
  EXPECT_EQ(s.syllables[3].first_phone, 5);

  // An "a" that does not end the chunk keeps the phones of its written form.
  ChineseFrontEndFixture g;
  g.Append(kChineseRun, PrivateCode(190, 1));
  CloseRun(g.ctx, &g.fe, &g.sentence->work);
  AddEnglishSyllable(g.sentence->work, 'a', {kAe});
  AddEnglishSyllable(g.sentence->work, 'b', {kB, kIy});
  g.Run();
  // Phone 5 is the first after the boundary at 4, here the phone of the a.
  EXPECT_EQ(g.sentence->phones[5], kAe);
}

}  // namespace
}  // namespace karavel::speech

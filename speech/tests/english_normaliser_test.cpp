/*
 * Checks how English text is turned into spoken words, first through a whole engine and then
 * through the number readers alone. Read runs a text and passes the dispatcher's trace to Words,
 * which flattens it into one string to compare. Parameters set on the engine hold for the later
 * reads of the same test, so tests that depend on a strategy or range set it first. The last test
 * needs no engine: Collected gives digits to a reader and joins the words it calls back with.
 */
#include <gtest/gtest.h>

#include <string>

#include "karavel/speech/english_normaliser.h"
#include "text_engine.h"

namespace karavel::speech {
namespace {

using testing::Gb;
using testing::TextEngine;

// What a run in English wording sends the dispatcher, as "word, word, ，": blanks are left out.
std::string Words(const std::vector<testing::Segment>& trace) {
  std::string out;
  for (const testing::Segment& s : trace) {
    if (s.type == 0 || s.text == Gb("　")) continue;
    const std::string text = s.type == 4 ? s.text : testing::GbToUtf8(s.text);
    out += (out.empty() ? "" : ", ") + (s.type == 4 || s.type == 2 || s.type == 3 ? text : std::to_string(s.type) + ":" + text);
  }
  return out;
}

class EnglishNormaliser : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with an engine
    // that was not created.
    ASSERT_EQ(engine.code(), kTtsOk);
    engine.Set(kIdLanguage, 2);
  }
  // Uses the one engine of the test again, with the settings it has at that moment.
  std::string Read(std::string_view text) {
    engine.Run(text);
    return Words(engine.trace());
  }
  TextEngine engine;
};

struct ReadCase {
  const char* input;
  const char* words;
};

// Many inputs come in near pairs that show what decides the reading. "1905" alone is a plain
// number, but a comma, a full stop or the word "year" before it makes it a year, while "3905,"
// stays a number. A month name turns the number after it into a day, as "Apr. 3" gives "the,
// third". "No. 5" is "number", but "no. 5" keeps the word and its stop.
TEST_F(EnglishNormaliser, OrdinalsDatesYearsTimesAndAbbreviations) {
  // Odd endings are covered too: "11st" is still read as an ordinal, while "3th" falls apart into
  // the number and its letters. A time loses its zero minutes to "o'clock", two times joined by a
  // dash gain "from" and "to", and "123:45" is no time, so its colon stays.
  const ReadCase cases[] = {
      {"21st", "twenty, first"},
      {"11th", "eleventh"},
      {"11st", "eleventh"},
      {"3th", "three, th"},
      {"22nd floor", "twenty, second, floor"},
      {"105th", "one, hundred, and, fifth"},
      {"100th", "one, hundredth"},
      {"the 5 apples", "the, fifth, apples"},
      {"the 1990s", "the, nineteen, nineties"},
      {"the end", "the, end"},
      {"1990s", "nineteen, nineties"},
      {"1905,", "nineteen, O, five, ，"},
      {"1905.", "nineteen, O, five, ．"},
      {"year 1900", "year, nineteen, hundred"},
      {"2005,", "two, thousand, five, ，"},
      {"1990-1995", "nineteen, ninety, to, nineteen, ninety, five"},
      {"1990 to 1995", "nineteen, ninety, to, nineteen, ninety, five"},
      {"1990 and 1995", "nineteen, ninety, and, nineteen, ninety, five"},
      {"1905", "one, thousand, nine, hundred, and, five"},
      {"3905,", "three, thousand, nine, hundred, and, five, ，"},
      {"March 5, 1999", "march, the, fifth, ，, nineteen, ninety, nine"},
      {"Apr. 3", "april, the, third"},
      {"DEC 24th", "december, the, twenty, fourth"},
      {"May I", "May, I"},
      {"9:00 pm", "nine, o'clock, p, m"},
      {"9:05", "nine, five"},
      {"9:00 - 10:30", "from, nine, o'clock, to, ten, thirty"},
      {"10:20:30 AM", "ten, twenty, thirty, A, m"},
      {"12:00:00", "twelve, o'clock"},
      {"123:45", "one, hundred, and, twenty, three, ：, forty, five"},
      {"Mr. Smith", "mister, Smith"},
      {"DR. X", "doctor, X"},
      {"U.S.A.", "U, S, A"},
      {"A. B", "A, ．, B"},
      {"Co., Ltd.", "corporation, limited"},
      {"Co. x", "company, x"},
      {"No. 5", "number, five"},
      {"no. 5", "no, ．, five"},
      {"Int'l", "international"},
      {"hello 中文", "hello, 中文"},
  };
  for (const ReadCase& c : cases) EXPECT_EQ(Read(c.input), c.words) << c.input;
}

// Strategy 0 reads five digits as a value but six one by one, strategy 1 spells even five, and
// strategy 2 reads long numbers as values. Billions are the largest unit, so 1000000000000 becomes
// "one, thousand, billion". A zero before the point is "nought", and a zero after it is "O".
TEST_F(EnglishNormaliser, NumbersFollowTheStrategy) {
  const struct {
    ParamValue strategy;
    const char* input;
    const char* words;
  } cases[] = {
      {0, "0.5", "nought, point, five"},
      {0, "3.05", "three, point, O, five"},
      {0, "0", "zero"},
      {0, "007", "seven"},
      {0, "12345", "twelve, thousand, three, hundred, and, forty, five"},
      {0, "123456", "one, two, three, four, five, six"},
      {1, "12345", "one, two, three, four, five"},
      {1, "2.5", "two, point, five"},
      {2, "123456", "one, hundred, and, twenty, three, thousand, four, hundred, and, fifty, six"},
      {2, "1234567890123",
       "one, thousand, two, hundred, and, thirty, four, billion, five, hundred, and, sixty, seven, million, eight, "
       "hundred, and, ninety, thousand, one, hundred, and, twenty, three"},
      {2, "1000000000000", "one, thousand, billion"},
      {2, "1000001", "one, million, one"},
  };
  for (const auto& c : cases) {
    engine.Set(kIdNumberStrategy, c.strategy);
    EXPECT_EQ(Read(c.input), c.words) << c.input << " strategy " << c.strategy;
  }
}

// Strategy 0 alone would spell 123456 digit by digit and read 12 as a value. Each range gives the
// opposite result, which shows that the range wins.
TEST_F(EnglishNormaliser, TheTextRangeOverridesTheStrategy) {
  engine.Set(kIdNumberStrategy, 0);
  engine.Set(kIdTextRange, 2);   // 0x10002: numbers
  EXPECT_EQ(Read("123456"), "one, hundred, and, twenty, three, thousand, four, hundred, and, fifty, six");
  engine.Set(kIdTextRange, 1);   // 0x10001: digits
  EXPECT_EQ(Read("12"), "one, two");
}

TEST_F(EnglishNormaliser, AYearWordIsSeenAcrossTheWindowsCompaction) {
  // The consumed tokens move out of the arrays every 16 tokens; with every prefix length the
  // compaction falls once between "year" and its number.
  for (int pairs = 0; pairs < 20; ++pairs) {
    std::string text, expected;
    // The comma operator keeps both appends in the loop body, so the text and its expected words
    // grow together.
    for (int i = 0; i < pairs; ++i) text += "a ", expected += "a, ";
    EXPECT_EQ(Read(text + "year 1900"), expected + "year, nineteen, hundred") << pairs;
  }
  // Before the first tokens of a run there is nothing: a year alone is a number.
  EXPECT_EQ(Read("1900"), "one, thousand, nine, hundred");
}

// Calls a reader with a length and a callback, and joins the words with blanks. The lambda cannot
// capture, so the string travels through the user pointer; the empty check avoids a leading blank.
std::string Collected(void (*reader)(const std::uint8_t*, std::size_t, EnglishWordFn, void*), const char* digits) {
  std::string out;
  reader(reinterpret_cast<const std::uint8_t*>(digits), std::strlen(digits),
         [](void* user, const char* word) {
           auto* s = static_cast<std::string*>(user);
           *s += (s->empty() ? "" : " ") + std::string(word);
         },
         &out);
  return out;
}

TEST(EnglishNumberWords, CardinalsAndOrdinals) {
  // "and" follows a hundred, as in 101, but is absent in 1001, where no hundred is spoken. An
  // empty whole part reads as "zero", and zeros after the point are "O".
  const ReadCase cardinals[] = {
      {"7", "seven"}, {"19", "nineteen"}, {"20", "twenty"}, {"101", "one hundred and one"}, {"110", "one hundred and ten"},
      {"1001", "one thousand one"}, {"1000000000", "one billion"}, {"00", "zero"}, {".", "zero point"},
      {"12.0", "twelve point O"},
  };
  for (const ReadCase& c : cardinals) EXPECT_EQ(Collected(ReadCardinal, c.input), c.words) << c.input;
  // Only the last word takes the ordinal form, so 21 is "twenty first" and 2000000 "two
  // millionth". A leading zero is dropped, as in 05.
  const ReadCase ordinals[] = {
      {"0", "zeroth"}, {"1", "first"}, {"12", "twelfth"}, {"20", "twentieth"}, {"21", "twenty first"},
      {"100", "one hundredth"}, {"1000", "one thousandth"}, {"2000000", "two millionth"}, {"05", "fifth"},
  };
  for (const ReadCase& c : ordinals) EXPECT_EQ(Collected(ReadOrdinalNumber, c.input), c.words) << c.input;
  EXPECT_EQ(Collected(SpellDigits, "1024"), "one O two four");
}

}  // namespace
}  // namespace karavel::speech

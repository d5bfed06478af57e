#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "chinese_fixture.h"
#include "karavel/speech/chinese_english.h"
#include "karavel/speech/chinese_stages.h"
#include "karavel/speechres/english_dictionary_writer.h"
#include "karavel/speechres/english_lts_writer.h"
#include <fstream>

namespace karavel::speech {
namespace {

using testing::ChineseFrontEndFixture;

std::vector<PhoneId> Phones(std::string_view names) {
  std::vector<PhoneId> out;
  std::istringstream in{std::string(names)};
  for (std::string name; in >> name;) {
    PhoneId id = kFirstEnglishPhone;
    while (id <= kLastEnglishPhone && PhoneName(id) != name) ++id;
    EXPECT_LE(id, kLastEnglishPhone) << name;
    out.push_back(id);
  }
  return out;
}

TEST(EnglishPhones, TheNamedIdsAreTheTablesPhones) {
  EXPECT_EQ(PhoneName(kEnS), "s");
  EXPECT_EQ(PhoneName(kEnEl), "el");
  EXPECT_EQ(PhoneName(kEnEy), "ey");
  EXPECT_EQ(PhoneName(kEnUw), "uw");
  EXPECT_EQ(kEnUw, kLastEnglishPhone);
}

TEST(EnglishSyllables, NucleiAndTheConsonantsAfterThem) {
  const struct {
    const char* phones;
    const char* sizes;
  } cases[] = {
      {"d ah b l y uw", "2 2 2"},      // l between consonants is a nucleus
      {"hh ax l ow", "2 2"},
      {"k ae n d iy", "3 2"},          // n stays before the consonant d
      {"k ae n y uw", "2 3"},          // ... but not before y
      {"k ae n w ah", "2 3"},          // ... nor w
      {"m ae ng k ih ng", "3 3"},
      {"s t r iy t s", "6"},           // the last syllable ends with the word
      {"p l", "2"},                    // the word edge counts as a consonant
      {"s t", "2"},                    // no nucleus: one syllable
      {"ay ax", "1 1"},
      {"ax k l oo k", "1 4"},
  };
  for (const auto& c : cases) {
    const std::vector<PhoneId> phones = Phones(c.phones);
    std::uint8_t sizes[16];
    const std::size_t n = SplitEnglishSyllables(phones.data(), phones.size(), sizes, 16);
    std::string got;
    for (std::size_t k = 0; k < n; ++k) got += (k ? " " : "") + std::to_string(sizes[k]);
    EXPECT_EQ(got, c.sizes) << c.phones;
  }
  std::uint8_t sizes[1];
  const std::vector<PhoneId> two = Phones("ay ax");
  EXPECT_EQ(SplitEnglishSyllables(two.data(), two.size(), sizes, 1), 1u);   // capacity holds
}

// The open chunk's English syllables as "ay/3 | t iy/2" (phones / stress), after the run closed.
std::string ChunkSyllables(const FrontEndWork& w) {
  std::string out;
  for (std::size_t i = 0; i < w.syllable_count; ++i) {
    out += i ? " | " : "";
    std::string phones;
    for (std::size_t p = 0; p < w.phone_count; ++p) {
      if (w.phone_syllables[p] == i) phones += (phones.empty() ? "" : " ") + std::string(PhoneName(w.phones[p]));
    }
    out += phones + "/" + std::to_string(w.syllables[i].tone);
    if (w.syllables[i].kind != kEnglishSyllable) out += "(kind " + std::to_string(w.syllables[i].kind) + ")";
  }
  return out;
}

std::string ReadEnglish(std::string_view word, std::vector<std::uint8_t> image = {}) {
  ChineseFrontEndFixture f(std::move(image));
  f.Append(kEnglishRun, std::vector<std::uint8_t>(word.begin(), word.end()));
  CloseRun(f.ctx, &f.fe, &f.sentence->work);
  return ChunkSyllables(f.sentence->work);
}

TEST(EnglishRun, WithoutTheModulesWordsAreSpelledWithTheirSuffixes) {
  const struct {
    const char* word;
    const char* syllables;
  } cases[] = {
      {"IT", "ay/3 | t iy/2"},
      {"it", "ay/3 | t iy/2"},
      {"USA", "y uw/3 | eh/3 | s ey/2"},   // a consonant opens the next syllable
      {"W", "d ah/2 | b l/1 | y uw/1"},
      {"xyz", "eh/3 | k s w ay/3 | z eh d/2"},
      {"it's", "ay/3 | t iy z/2"},
      {"UK's", "y uw/3 | k ey z/2"},
      {"HP's", "eh/3 | ch p iy z/2"},
      {"don't", "d iy/3 | ow/3 | eh n t/2"},   // without the dictionary the n stays in the word
      {"we'll", "d ah/3 | b l/1 | y uw/1 | iy l/2"},
      {"o'clock", "ax/1 | k l oo k/2"},
      {"O'CLOCK", "ax/1 | k l oo k/2"},
      {"a1", ""},
      {"a-b", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadEnglish(c.word), c.syllables) << c.word;
}

// A dictionary of a few words, in the engine's English phones.
constexpr const char* kFixtureWords =
    "cat k ae t / 1\n"
    "dog d ao g / 1\n"
    "want w aa n t / 1\n"
    "can k ae n / 1\n"
    "must m ah s t / 1\n"
    "do d uw / 1\n"
    "city s ih t iy / 1\n"
    "leaf l iy f / 1\n"
    "run r ah n / 1\n"
    "stop s t aa p / 1\n"
    "it ih t / 1\n"
    "we w iy / 1\n"
    "I ay / 1\n"
    "they dh ey / 1\n"
    "box b aa k s / 1\n"
    "hotel hh ow t eh l / 2 1\n"
    "television t eh l ax v ih zh ax n / 1 3*\n"
    "make m ey k / 1\n"
    "long l ao ng / 1\n"
    "a ax / 1\n";

std::vector<std::uint8_t> DictionaryImage(std::vector<std::uint8_t> module) {
  speechres::ContainerBuilder builder;
  builder.Add(kEnglishDictionaryId, std::move(module));
  return builder.Build();
}

std::vector<std::uint8_t> FixtureDictionary() {
  return DictionaryImage(speechres::WriteEnglishDictionary(speechres::ReadEnglishWords(kFixtureWords)));
}

TEST(EnglishRun, TheDictionaryWithItsSuffixRules) {
  const struct {
    const char* word;
    const char* syllables;
  } cases[] = {
      {"cat", "k ae t/2"},
      {"cats", "k ae t s/2"},
      {"dogs", "d ao g z/2"},
      {"boxes", "b aa/2 | k s ih z/1"},
      {"wanted", "w aa n/2 | t ih d/1"},
      {"stopped", "s t aa p t/2"},
      {"running", "r ah/2 | n ih ng/1"},
      {"making", "m ey/2 | k ih ng/1"},
      {"longer", "l ao ng/2 | g ax/1"},
      {"longest", "l ao ng/2 | g ih s t/1"},
      {"cities", "s ih/2 | t iy/1 | ih z/1"},
      {"leaves", "l iy v z/2"},
      {"can't", "k aa n t/2"},
      {"mustn't", "m ah/2 | s n t/1"},
      {"don't", "d uw n t/2"},
      {"it's", "ih t s/2"},
      {"we'll", "w iy l/2"},
      {"I'd", "ay d/2"},
      {"I'm", "ay m/2"},
      {"they're", "dh ey/2 | aa/1"},
      {"we've", "w iy v/2"},
      {"hotel", "hh ow/3 | t eh l/2"},
      {"TELEVISION", "t eh/2 | l ax/1 | v ih/2 | zh ax n/1"},
      // The choice of method.
      {"IT", "ay/3 | t iy/2"},
      {"it", "ih t/2"},
      {"ASP", "ey/3 | eh/3 | s p iy/2"},
      {"WAP", "d ah/3 | b l/1 | y uw/1 | ey/3 | p iy/2"},
      {"BOX", "b aa k s/2"},
      {"nth", "eh n/3 | t iy/3 | eh ch/2"},
      {"XYZ", "eh/3 | k s w ay/3 | z eh d/2"},
      {"Xyz", "eh/3 | k s w ay/3 | z eh d/2"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadEnglish(c.word, FixtureDictionary()), c.syllables) << c.word;
}

TEST(EnglishRun, ADamagedDictionaryReadsAsAnAbsentOne) {
  std::vector<std::uint8_t> module = speechres::WriteEnglishDictionary(speechres::ReadEnglishWords(kFixtureWords));
  std::vector<std::uint8_t> truncated(module.begin(), module.end() - 40);   // the last lists are cut
  std::vector<std::uint8_t> wild = module;
  // The root's entry for c points at a child past the table, the one for d back at the root.
  const auto put = [&](std::size_t index, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) wild[4 + 4 * index + k] = static_cast<std::uint8_t>(v >> (8 * k));
  };
  put(1 + 3, 0x00FFFFFF << 5);
  put(1 + 4, 1u << 5);
  const std::vector<std::uint8_t> short_header = {0xFF, 0xFF, 0xFF, 0x00, 1, 2};
  const struct {
    const std::vector<std::uint8_t>& module;
    const char* word;
    const char* syllables;
  } cases[] = {
      {truncated, "we", "d ah/3 | b l/1 | y uw/1 | iy/2"},   // the w list is cut: spelled
      {truncated, "cat", "k ae t/2"},
      {wild, "cat", "s iy/3 | ey/3 | t iy/2"},
      {wild, "dog", "d iy/3 | ow/3 | jh iy/2"},
      {wild, "it", "ih t/2"},                               // the rest of the trie still reads
      {short_header, "it", "ay/3 | t iy/2"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadEnglish(c.word, DictionaryImage(c.module)), c.syllables) << c.word;
}

TEST(EnglishRun, LongWordsAreCutIntoWordsOfFifteenSyllables) {
  // Six W's: 18 syllables, a word of 15 and one of 3.
  ChineseFrontEndFixture f;
  f.Append(kEnglishRun, std::vector<std::uint8_t>(6, 'W'));
  CloseRun(f.ctx, &f.fe, &f.sentence->work);
  const FrontEndWork& w = f.sentence->work;
  ASSERT_EQ(w.syllable_count, 18);
  EXPECT_EQ(w.word_length[0], 15);
  EXPECT_EQ(w.word_length[14], -14);
  EXPECT_EQ(w.word_length[15], 3);
  EXPECT_EQ(w.word_length[17], -2);
  for (std::size_t i : {0, 15, 18}) EXPECT_EQ(w.syllables[i].break_level, kMinorBreak) << i;
  EXPECT_EQ(w.syllables[1].break_level, 0);
  EXPECT_EQ(w.syllables[17].text_offset, 0);
  EXPECT_EQ(w.syllables[18].text_offset, 6);

  // Twenty letters come as pieces of 15 and 5, each read as a word.
  ChineseFrontEndFixture g;
  g.Append(kEnglishRun, std::vector<std::uint8_t>(20, 'b'));
  CloseRun(g.ctx, &g.fe, &g.sentence->work);
  const FrontEndWork& v = g.sentence->work;
  ASSERT_EQ(v.syllable_count, 20);
  EXPECT_EQ(v.word_length[0], 15);
  EXPECT_EQ(v.word_length[15], 5);
  EXPECT_EQ(v.syllables[15].text_offset, 15);
  EXPECT_EQ(v.syllables[14].tone, kPrimaryStress);   // the last letter of its piece
  EXPECT_EQ(v.syllables[0].tone, kSecondaryStress);
}

TEST(EnglishRun, SpelledLettersStopAtTheChunksLimits) {
  // 126 W's would be 378 syllables and 756 phones.
  ChineseFrontEndFixture f;
  f.Append(kEnglishRun, std::vector<std::uint8_t>(126, 'W'));
  f.Run();
  const ChineseSentence& s = *f.sentence;
  EXPECT_EQ(s.syllable_count, kMaxOpenSyllables);
  EXPECT_LE(s.phone_count, kMaxPhones - 2);
  FinishUtterance(f.sentence.get());
  EXPECT_LE(s.syllable_count, kMaxSyllables - 1);
  EXPECT_LE(s.phone_count, kMaxPhones);
}

TEST(EnglishRun, AfterChineseABoundaryAndAFinalLetterAReadsEy) {
  ChineseFrontEndFixture f(FixtureDictionary());
  f.Append(kChineseRun, testing::PrivateCode(190, 1));   // ma1
  f.Append(kEnglishRun, {'a'});
  f.Append(kChineseRun, testing::PrivateCode(190, 1));
  f.Append(kEnglishRun, {'a'});
  f.Run();
  const ChineseSentence& s = *f.sentence;
  // The dictionary reads "a" ax; only the chunk's last one is read as the letter.
  const PhoneId expected[] = {19, 22, kBoundaryPhone, kEnAx, kBoundaryPhone, 19, 22, kBoundaryPhone, kEnEy};
  ASSERT_EQ(s.phone_count, 2 + std::size(expected));
  for (std::size_t p = 0; p < std::size(expected); ++p) EXPECT_EQ(s.phones[2 + p], expected[p]) << p;
}

// Every word of the demo list reads back with its phones and its primary stress.
TEST(EnglishRun, TheDemoWordListReadsBack) {
  const char* source = std::getenv("KARAVEL_SOURCE");
  const std::filesystem::path path = std::filesystem::path(source ? source : "..") / "data/speech/english_words.txt";
  const auto words = speechres::ReadEnglishWordFile(path);
  ASSERT_GT(words.size(), 100u);
  const std::vector<std::uint8_t> image = DictionaryImage(speechres::WriteEnglishDictionary(words));
  for (const auto& w : words) {
    ChineseFrontEndFixture f(image);
    f.Append(kEnglishRun, std::vector<std::uint8_t>(w.word.begin(), w.word.end()));
    CloseRun(f.ctx, &f.fe, &f.sentence->work);
    const FrontEndWork& chunk = f.sentence->work;
    std::vector<std::uint8_t> phones(chunk.phones, chunk.phones + chunk.phone_count);
    EXPECT_EQ(phones, w.phones) << w.word;
    ASSERT_GE(chunk.syllable_count, w.primary) << w.word;
    if (w.primary > 0) {
      EXPECT_EQ(chunk.syllables[w.primary - 1].tone, kPrimaryStress) << w.word;
    }
  }
}

std::string DemoSource(const char* name) {
  const char* source = std::getenv("KARAVEL_SOURCE");
  std::ifstream in(std::filesystem::path(source ? source : "..") / "data/speech" / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> DemoLetterToSound() {
  return speechres::WriteEnglishLetterToSound(DemoSource("english_letters.txt"), DemoSource("english_stress.txt"));
}

std::vector<std::uint8_t> EnglishImage(std::vector<std::uint8_t> dictionary, std::vector<std::uint8_t> lts) {
  speechres::ContainerBuilder builder;
  if (!dictionary.empty()) builder.Add(kEnglishDictionaryId, std::move(dictionary));
  builder.Add(kLetterToSoundId, std::move(lts));
  return builder.Build();
}

// Words the demo dictionary lacks, read by the demo rules; the phones were checked by hand once
// for plausible readings and are kept as a regression check.
TEST(EnglishRun, UnlistedWordsGoThroughLetterToSound) {
  const std::vector<std::uint8_t> image =
      EnglishImage(speechres::WriteEnglishDictionary(speechres::ReadEnglishWords(DemoSource("english_words.txt"))),
                   DemoLetterToSound());
  const struct {
    const char* word;
    const char* syllables;
  } cases[] = {
      {"Xyz", "z ih z/2"},
      {"snack", "s n ae k/2"},
      {"dish", "d ih sh/2"},
      {"game", "g ey m/2"},
      {"street", "s t r iy t/2"},
      {"rain", "r ey n/2"},
      {"chicken", "ch ih/2 | k eh n/1"},
      {"fish", "f ih sh/2"},
      {"ice", "ay s/2"},
      {"sunday", "s ah n/1 | d ey/2"},
      {"graph", "g r ae f/2"},
      {"nation", "n ey/2 | sh ax n/1"},
      {"XYZ", "eh/3 | k s w ay/3 | z eh d/2"},   // capitals are spelled
      {"hotel", "hh ow/1 | t eh l/2"},           // the dictionary comes first
  };
  for (const auto& c : cases) EXPECT_EQ(ReadEnglish(c.word, image), c.syllables) << c.word;
}

// The compiled trees decide as the rule file does, letter by letter.
TEST(EnglishLetterToSound, TheTreesReproduceTheRules) {
  const std::string rules = DemoSource("english_letters.txt");
  const std::vector<std::uint8_t> image = EnglishImage({}, DemoLetterToSound());
  for (const char* word : {"abacus", "quick", "knight", "thought", "yellow", "jazz", "vivid", "boat", "few", "cheese",
                           "axe", "gym", "whale", "rhythm", "queue", "zebra", "boys", "purple", "circle", "large"}) {
    ChineseFrontEndFixture f(image);
    PhoneId out[128];
    const std::size_t n = EnglishLetterToSound(f.fe.letter_to_sound, reinterpret_cast<const std::uint8_t*>(word),
                                               std::strlen(word), out, 128);
    std::string got;
    for (std::size_t k = 0; k < n; ++k) got += (k ? " " : "") + std::string(PhoneName(out[k]));
    EXPECT_EQ(got, speechres::ApplyLetterRules(rules, word)) << word;
  }
}

// Rule files the writer cannot compile are refused, not written as trees that decide otherwise.
TEST(EnglishLetterToSound, TheWriterRefusesRulesItCannotStore) {
  std::string others;
  for (char l = 'b'; l <= 'z'; ++l) others += std::string(1, l) + ": -> t\n";
  const struct {
    const char* letters;
    const char* stress;
  } cases[] = {
      {"a: +1=b -> ae\n", "-> 1 1\n"},                       // the letter's last rule has a test
      {"a: -> oe\n", "-> 1 1\n"},                            // no such class
      {"a: +9=b -> ae\na: -> ae\n", "-> 1 1\n"},             // no such test
      {"a: -> ae\n", "v=ur -> 1 1\n-> 1 1\n"},               // the vowel node cannot test class 19
      {"a: -> ae\n", "prev2=3 -> 1 1\n-> 1 1\n"},            // nor this node a value past 2
      {"a: -> ae\n", "count=1 -> 1 1\n"},                    // the stress rules end with a test
  };
  for (const auto& c : cases) {
    EXPECT_THROW(speechres::WriteEnglishLetterToSound(c.letters + others, c.stress), speechres::ManifestError)
        << c.letters << c.stress;
  }
  EXPECT_NO_THROW(speechres::WriteEnglishLetterToSound("a: -> ae\n" + others, "prev2=2 -> 1 1\n-> 1 1\n"));
}

TEST(EnglishLetterToSound, ADamagedTreeSpellsTheWord) {
  std::vector<std::uint8_t> cyclic = speechres::WriteEnglishLetterToSound("a: +1=b -> ae\na: -> ey\n" "b: -> b\nc: -> k\nd: -> d\ne: -> eh\nf: -> f\ng: -> g\nh: -> hh\ni: -> ih\nj: -> jh\nk: -> k\nl: -> l\nm: -> m\nn: -> n\no: -> ow\np: -> p\nq: -> k\nr: -> r\ns: -> s\nt: -> t\nu: -> ah\nv: -> v\nw: -> w\nx: -> k_s\ny: -> y\nz: -> z\n", "-> 1 1\n");
  std::vector<std::uint8_t> past = cyclic;
  const std::uint32_t a = cyclic[0] | cyclic[1] << 8;
  cyclic[a + 4] = 0, cyclic[a + 5] = 0;   // "no" jumps back to the node itself
  past[0] = 0xF0, past[1] = 0xFF;          // the tree lies past the module
  ChineseFrontEndFixture sound(EnglishImage({}, cyclic));
  PhoneId out[8];
  EXPECT_EQ(EnglishLetterToSound(sound.fe.letter_to_sound, reinterpret_cast<const std::uint8_t*>("ab"), 2, out, 8), 2u);
  for (const auto& module : {cyclic, past}) EXPECT_EQ(ReadEnglish("a", EnglishImage({}, module)), "ey/2") << "spelled";
}

TEST(PhoneticRun, SymbolsBecomeSyllablesWithTheirStress) {
  ChineseFrontEndFixture f;
  const std::uint8_t hello[] = {0x68, 0xC1, 0xCD, 0x6C, 0xC1, 0x75};
  AddPhoneticRun(f.ctx, &f.fe, &f.sentence->work, hello, sizeof hello);
  const FrontEndWork& w = f.sentence->work;
  EXPECT_EQ(ChunkSyllables(w), "hh ax/1 | l ow/2");
  EXPECT_EQ(w.length, 1);
  EXPECT_EQ(w.chunk_text[0], '?');
  EXPECT_EQ(w.word_length[0], 2);

  ChineseFrontEndFixture g;
  // Two-letter symbols, the compound symbols CA and C8, a secondary stress and skipped bytes.
  const std::uint8_t bytes[] = {0xCE, 0x61, 0x69, 0xCA, 0x01, 0xFF, 0x64, 0xC7, 0xC3, 0xCF, 0xC8};
  AddPhoneticRun(g.ctx, &g.fe, &g.sentence->work, bytes, sizeof bytes);
  EXPECT_EQ(ChunkSyllables(g.sentence->work), "ay/3 | t s jh ao d z/1");
}

}  // namespace
}  // namespace karavel::speech

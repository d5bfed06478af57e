/*
 * Compiles small text voice descriptions into the byte form a voice is stored in, and checks those
 * bytes against values worked out by hand. Each test edits the same minimal text, parses it into a
 * block with ReadVoiceDescription, then lays the block out as duration, pitch or spectrum fields,
 * or joins several blocks into a model. Slices of the result are compared at fixed offsets, so a
 * change to the header or record sizes moves them. Faulty text must end in a ManifestError.
 */
#include <gtest/gtest.h>

#include "karavel/speechres/voice_writer.h"

namespace karavel::speechres {
namespace {

// The smallest block that has every tree; `extra` adds lines, `phone_tree` replaces the phone tree.
std::string Description(const std::string& phone_tree = "  phone = a: long\n  else: short\n",
                        const std::string& extra = "") {
  std::string zeros;
  for (int i = 0; i < 24; ++i) zeros += " 0";
  // Later tests find and replace exact pieces of this text, and one replaces its first ten
  // characters, so changes to wording, spacing or the order of the lines must be carried over to
  // them.
  return "language 2\nf0 150\nprecision 1 2 3\n"
         "duration short 1000 100\nduration long 2000 -200\n"
         "states even 500 1 500 2 500 3 500 4 500 5\n"
         "pitch low 16384 -300\npitch high 32767 7,8,9,10,11,12\n"
         "spectrum flat 0" + zeros + "\n" + extra +
         "tree phone-duration\n" + phone_tree +
         "tree state-duration\n  else: even\n"
         "tree pitch *\n  else: low\n"
         "tree spectrum *\n  else: flat\n";
}

// The caller must keep from + count within b, as the iterators are not checked.
Bytes Range(const Bytes& b, std::size_t from, std::size_t count) {
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// Duration fields: 11 header bytes, 20 bytes of state records, the state tree (3 bytes), u16 Z,
// the phone records, the phone tree.
constexpr std::size_t kPhoneRecords = 11 + 20 + 3 + 2;

TEST(VoiceWriter, DurationFieldsLaidOutByHand) {
  const Bytes f = DurationFields(ReadVoiceDescription(Description()));
  // Numbers are little-endian: 500 is F4 01 and -200 is 38 FF. A question takes four bytes: the
  // feature with its top bit set, the value and a u16 jump for yes; a no falls through to the next
  // entry. A leaf takes three: the record's number and its byte offset, so long is record 1 at 4.
  const Bytes expected = {
      0, 0, 0, 0, 2, 0, 0, 0, 0, 20, 0,                                    // X = 3 - 1, Y = 20
      0xF4, 1, 1, 0, 0xF4, 1, 2, 0, 0xF4, 1, 3, 0, 0xF4, 1, 4, 0, 0xF4, 1, 5, 0,  // even
      0, 0, 0,                                                             // leaf 0, record 0
      8, 0, 0xE8, 3, 100, 0, 0xD0, 7, 0x38, 0xFF,                          // Z = 8, short, long
      0x83, 22, 7, 0, 0, 0, 0, 1, 4, 0};                                   // phone = a ? long : short
  EXPECT_EQ(f, expected);
}

TEST(VoiceWriter, NestedChainsJumpToTheirYesSubtrees) {
  const Bytes f = DurationFields(ReadVoiceDescription(Description(
      "  tone = M3:\n"
      "    phone[-1] = boundary: long\n"
      "    else: short\n"
      "  position in syllable = T: long\n"
      "  else: short\n")));
  // The outer chain comes first, up to its else leaf, and the yes branches follow, the last
  // question's first. Jumps count from the start of the whole tree, so the inner question at 14
  // jumps to 21, not to 7.
  const Bytes expected = {
      0x8A, 7, 14, 0,   // tone 3 (id 7)? yes at 14
      0x93, 'T', 11, 0, // last phone of its syllable? yes at 11
      0, 0, 0,          // else: short
      1, 4, 0,          // position T: long
      0x82, 244, 21, 0, // (14) phone before is the boundary? yes at 21
      0, 0, 0,          // short
      1, 4, 0};         // long
  // The extra 8 skips the two phone records of four bytes each.
  EXPECT_EQ(Range(f, kPhoneRecords + 8, f.size() - kPhoneRecords - 8), expected);
}

TEST(VoiceWriter, QuestionsNameTheirFeatureAndValue) {
  const struct {
    const char* question;
    // Signed and paired values are packed into the one byte: -1 becomes 0xFF, and the range 2-5
    // becomes 0x52, upper bound in the high half.
    std::uint8_t feature, value;
  } rows[] = {
      {"vowel after no consonant", 0, 0},
      {"sonorant at -1", 1, 0xFF},
      {"phone[+1] = E:l", 4, 103},
      {"phone = pause", 3, 243},
      {"phone[-1] in class 249", 5, 249},
      {"tone[+2] = C6", 12, 19},
      {"tone[-2] in class 16", 47, 16},
      {"boundary class is 130", 18, 130},
      {"position in unit 2/10 = A", 22, 'A'},
      {"position in unit 0/10 = H", 50, 'H'},
      {"syllables in unit 10 within 2-5", 45, 0x52},
      {"unit from end 0/2 <= 3", 52, 3},
      {"word end break <= 4", 44, 4},
      {"at or after nucleus = 1", 36, 1},
  };
  for (const auto& row : rows) {
    const Bytes f = DurationFields(ReadVoiceDescription(Description(std::string("  ") + row.question + ": long\n  else: short\n")));
    EXPECT_EQ(Range(f, kPhoneRecords + 8, 2), (Bytes{static_cast<std::uint8_t>(0x80 | row.feature), row.value}))
        << row.question;
  }
}

TEST(VoiceWriter, EachStateHoldsTheRecordsItsTreeNames) {
  // "pitch *" and a state of its own collide.
  EXPECT_THROW(ReadVoiceDescription(Description("  else: short\n", "tree pitch 0\n  else: low\n")), ManifestError);

  std::string own = Description("  else: short\n", "pitch mid.0 100 0\npitch mid.4 104 0\n");
  // 25 is the length of the text found, both line ends included. In a record name, # stands for
  // the state's number, so state 4 reads mid.4.
  own.replace(own.find("tree pitch *\n  else: low\n"), 25,
              "tree pitch *\n  tone = M1: high\n  else: mid.#\n");
  // A count of 0 inserts the three lines before mid.4 and overwrites nothing.
  own.replace(own.find("pitch mid.4"), 0, "pitch mid.1 101 0\npitch mid.2 102 0\npitch mid.3 103 0\n");
  const Bytes f = PitchFields(ReadVoiceDescription(own));
  // Header: u16 0, flags, F0 150, five tree sizes of 4 + 3 + 3 bytes.
  EXPECT_EQ(Range(f, 0, 16), (Bytes{0, 0, 0, 0, 150, 0, 10, 0, 10, 0, 10, 0, 10, 0, 10, 0}));
  // State 0: records high (11 bytes, declared first) then mid.0; the else leaf is record 1 at 11.
  const Bytes state0 = Range(f, 16, 2 + 22 + 10);
  // Two records of 11 bytes: low is declared as well, but no pitch tree names it now, so it is
  // left out.
  EXPECT_EQ(Range(state0, 0, 2), (Bytes{22, 0}));
  EXPECT_EQ(Range(state0, 2, 11), (Bytes{0xFF, 0x7F, 7, 0, 8, 0, 9, 0, 10, 11, 12}));
  // A single number in the description is the static value; both deltas become 0 and the last
  // three bytes come from the precision line, 1 2 3.
  EXPECT_EQ(Range(state0, 13, 11), (Bytes{100, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3}));
  EXPECT_EQ(Range(state0, 24, 10), (Bytes{0x8A, 5, 7, 0, 1, 11, 0, 0, 0, 0}));
  // State 4 ends the fields with its own record.
  EXPECT_EQ(Range(f, f.size() - 10 - 11, 2), (Bytes{104, 0}));
}

TEST(VoiceWriter, ModelsListOneLanguagePerBlock) {
  std::string mandarin = Description();
  mandarin.replace(0, 10, "language 1");
  const std::vector<VoiceBlock> blocks = {ReadVoiceDescription(mandarin), ReadVoiceDescription(Description())};
  const Bytes s = WriteSpectrumModel(blocks);
  const Bytes fields = SpectrumFields(blocks[0]);
  // The block's size includes its own 8 header bytes. It passes 255 here, so its second byte
  // counts too.
  EXPECT_EQ(Range(s, 0, 10), (Bytes{2, 0, static_cast<std::uint8_t>(8 + fields.size()), static_cast<std::uint8_t>((8 + fields.size()) >> 8), 0, 0, 1, 0, 1, 0}));
  // Spectrum: rate 16000, u32 record sizes of 225 bytes, u32 leaf offsets.
  EXPECT_EQ(Range(fields, 4, 2), (Bytes{0x80, 0x3E}));
  // 25 streams of 9 bytes, three u16 values and three precision bytes each; a pitch record has one
  // such stream after its two-byte weight.
  EXPECT_EQ(Range(fields, 16, 4), (Bytes{225, 0, 0, 0}));
  EXPECT_EQ(Range(fields, 20 + 225, 5), (Bytes{0, 0, 0, 0, 0}));
  EXPECT_EQ(s.size(), 2 + 2 * (8 + fields.size()));
  // Two blocks of the same language cannot share a model.
  EXPECT_THROW(WritePitchModel({blocks[1], blocks[1]}), ManifestError);
}

TEST(VoiceWriter, RefusesFaultyDescriptions) {
  const std::string ok = Description();
  // Changes the first match only, so each case differs from the valid text in one place. If the
  // piece is missing, replace throws out_of_range, and a stale case cannot pass unnoticed.
  const auto with = [&](const std::string& from, const std::string& to) {
    std::string text = ok;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const struct {
    const char* what;
    std::string text;
  } rows[] = {
      {"unknown question", Description("  phone is a: long\n  else: short\n")},
      {"unknown phone", Description("  phone = E:zz: long\n  else: short\n")},
      {"value past a byte", Description("  break <= 256: long\n  else: short\n")},
      {"chain without else", Description("  phone = a: long\n")},
      {"line after else", Description("  else: short\n  phone = a: long\n")},
      {"question without record or subtree", Description("  phone = a:\n  else: short\n")},
      {"record of another kind", Description("  phone = a: even\n  else: short\n")},
      {"unknown record", Description("  phone = a: longer\n  else: short\n")},
      {"tree missing", with("tree state-duration\n  else: even\n", "")},
      {"unknown tree", with("tree state-duration", "tree state-durations")},
      {"record twice", with("duration long", "duration short")},
      {"no language", with("language 2\n", "")},
      {"mean past 16 bits", with("2000 -200", "40000 -200")},
      {"a stream of three numbers", with("-300", "-300,0,0")},
      {"spectrum with 23 LSPs", with("spectrum flat 0 0", "spectrum flat 0")},
  };
  for (const auto& row : rows) EXPECT_THROW(ReadVoiceDescription(row.text), ManifestError) << row.what;
}

// `depth` questions nested in their yes branches.
std::string NestedTree(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    const std::string pad(static_cast<std::size_t>(2 + 2 * i), ' ');
    open += pad + "phone = a:\n";
    // Each deeper else goes in front of the outer ones, so the branches close from the inside out,
    // each at the indent of its own question.
    close = pad + "else: short\n" + close;
  }
  return open + std::string(static_cast<std::size_t>(2 + 2 * depth), ' ') + "else: long\n" + close;
}

TEST(VoiceWriter, RefusesATreeTooDeepToWalk) {
  // The back end walks at most 256 questions to a leaf.
  EXPECT_NO_THROW(DurationFields(ReadVoiceDescription(Description(NestedTree(256)))));
  // At 257 questions the tree takes only 257 * 4 + 258 * 3 = 1802 bytes, far below what a u16 jump
  // can reach, so it is the depth that is refused.
  EXPECT_THROW(DurationFields(ReadVoiceDescription(Description(NestedTree(257)))), ManifestError);
}

}  // namespace
}  // namespace karavel::speechres

/*
 * Checks how the engine's selector turns input bytes of several code pages into runs of GB codes
 * of one class, with mapping tables that hold just the fixture's few entries. ExpectDecodes sets
 * up a shared engine for a case and compares the string from DecodeAll twice: reading from memory,
 * then through a pull callback fed from two globals, which must be loaded and rewound before each
 * pulled pass. Further tests cover the position after a run, the limits of the classes and damaged
 * tables.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "karavel/speech/text_input.h"
#include "text_engine.h"

namespace karavel::speech {
namespace {

using testing::TextEngine;
using testing::TestResource;

// Set A's first stream maps a handful of characters; the second reaches beyond U+FFFF. The
// Big5 supplement and the four-byte table hold one entry each; there are no main tables, so the
// GBK decoder passes GB2312 codes through.
constexpr const char* kFixture =
    "entry {7F6D6595-F281-43B0-9EE5-6DD89A420548} mapping sparse 3000 3002=A1A3 FF0C=A3AC 4E2D=D6D0 597D=BAC3"
    " 574E=BFB2 FEFF=A1A4 DC00=A1A5 E000=8131 E001=8130\n"
    "entry {6E492B86-24A7-4A41-A9EF-6B7989B89628} mapping sparse 20000 20000=B0A1\n"
    "entry {9A8130C2-EECE-4D4D-8F89-42E7FE10DC2D} big5-supplement 8140=4E2D\n"
    "entry {611C81AA-D141-4BBC-B13E-30A65098CB30} four-byte 0=80\n";

// Every run of a decode as "class:hex bytes", joined with " | ".
std::string DecodeAll(TtsInstance* in) {
  in->selector->Reset();
  std::string out;
  for (int guard = 0; guard < 100; ++guard) {
    std::uint8_t buffer[kWindowBytes];
    // The variable takes the room in and brings the byte count out, so it must be set afresh for
    // each call.
    std::uint32_t size = sizeof buffer;
    const CharClass c = in->selector->Decode(buffer, &size);
    if (size == 0) {
      EXPECT_EQ(c, CharClass::kNone);
      break;
    }
    if (!out.empty()) out += " | ";
    out += std::to_string(static_cast<int>(c)) + ":";
    for (std::uint32_t i = 0; i < size; ++i) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", buffer[i]);
      out += hex;
    }
  }
  return out;
}

// The host's pull callback, delivering one byte per call.
std::string g_pulled;
std::size_t g_pull_at = 0;
// A nonzero return ends the text; with 0, the count says how many bytes were stored. The position
// lives in g_pull_at, so a finished text stays finished until that is set back to 0.
std::uint16_t PullOneByte(void*, void* destination, std::uint32_t* count) {
  if (g_pull_at >= g_pulled.size()) return 1;
  *static_cast<char*>(destination) = g_pulled[g_pull_at++];
  *count = 1;
  return 0;
}

struct DecodeCase {
  const char* name;
  std::uint16_t code_page;
  std::string bytes;
  const char* runs;
  bool taiwan = false;
};

// Takes the bytes as numbers so that zero bytes stay in the text; a string made from a plain
// literal would end at the first of them.
std::string Raw(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

void ExpectDecodes(TextEngine& engine, const DecodeCase& c) {
  TtsInstance* in = engine.instance();
  engine.Set(kIdInputCodePage, c.code_page);
  // Set for every case, also when false, because the engine is shared and the last case's rules
  // could otherwise leak into this one.
  engine.SetNamed(&gb::kParamTaiwanRules, c.taiwan);
  engine.Set(kIdInputMode, 0);
  // The engine gets only an address, so the case's bytes must stay in place until the decode is
  // done.
  engine.Set(kIdTextAddress, reinterpret_cast<ParamValue>(c.bytes.data()));
  engine.Set(kIdTextLength, static_cast<ParamValue>(c.bytes.size()));
  EXPECT_EQ(DecodeAll(in), c.runs) << c.name;
  // The same bytes pulled one at a time: every character split across input blocks.
  g_pulled = c.bytes;
  g_pull_at = 0;
  engine.Set(kIdInputMode, 1);
  engine.Set(kIdInputPullCallback, CallbackValue(&PullOneByte));
  EXPECT_EQ(DecodeAll(in), c.runs) << c.name << " (pulled)";
  engine.Set(kIdInputMode, 0);
}

TEST(InputDecoding, CodePagesToRunsOfOneClass) {
  // Classes in the results include 2 symbol, 3 digit, 5 letter and 6 hanzi. The surrogates D840
  // DC00 make 10000h + 40h * 400h = U+20000, found in the second stream. F0 94 B8 AD is U+14E2D,
  // whose low 16 bits equal the entry 4E2D, yet it must give nothing. U+5D01 has no entry and
  // comes out under the Taiwan rules as the BFB2 of U+574E. Of the private codes, 8130 is dropped
  // because its tone is 0.
  const DecodeCase cases[] = {
      {"UTF-16 mark read as U+FEFF", 1200, Raw({0xFF, 0xFE, 'A', 0}), "2:A1A4 | 5:41"},
      {"reversed mark flips the byte order", 1200, Raw({0xFE, 0xFF, 0, 'A', 0x4E, 0x2D}), "5:41 | 6:D6D0"},
      {"most significant byte first", 1201, Raw({0x4E, 0x2D, 0x59, 0x7D}), "6:D6D0BAC3"},
      {"surrogate pair", 1200, Raw({0x40, 0xD8, 0x00, 0xDC}), "6:B0A1"},
      {"lone low surrogate", 1200, Raw({0x00, 0xDC}), "2:A1A5"},
      {"trailing odd byte", 1200, Raw({'A', 0, 'B'}), "5:41"},
      {"letters digits hanzi", 65001, "AB12\xE4\xB8\xAD", "5:4142 | 3:3132 | 6:D6D0"},
      {"a symbol is a run of one", 65001, "\xEF\xBC\x8C\xE3\x80\x82", "2:A3AC | 2:A1A3"},
      {"blanks", 65001, "\t \n\r", "2:A1A1 | 2:A1A1 | 2:DC87"},
      {"iteration mark", 65001, "\xE5\xA5\xBD\xE3\x80\x83", "6:BAC3BAC3"},
      {"Taiwan rules", 65001, "\xE5\xB4\x81", "6:BFB2", true},
      {"without Taiwan rules", 65001, "\xE5\xB4\x81", ""},
      {"four-byte UTF-8", 65001, "\xF0\xA0\x80\x80", "6:B0A1"},
      {"beyond U+FFFF never hits a BMP entry", 65001, "\xF0\x94\xB8\xAD", ""},
      {"stray continuation and zero bytes", 65001, Raw({0x80, 0, 'a'}), "5:61"},
      {"private syllable codes", 65001, "\xEE\x80\x80\xEE\x80\x81", "6:8131"},
      {"euro", 65001, "\xE2\x82\xAC", "2:A2E3"},
      {"GBK four-byte linear index 0", 936, Raw({0x81, 0x30, 0x81, 0x30}), "2:A2E3"},
      {"GB2312 passes without the GBK table", 936, Raw({0xD6, 0xD0, 0xA3, 0xB1, 0xA3, 0xC1}), "6:D6D0 | 3:31 | 5:41"},
      {"GBK bad trail drops the lead", 936, Raw({0xD6, 0x20, 'x'}), "5:78"},
      {"Big5 supplement", 950, Raw({0x81, 0x40}), "6:D6D0"},
      {"code page 437", 437, Raw({0x82, 'e', '$'}), "5:8265 | 2:A1E7"},
      {"phonetic bytes", 23456, "a1", "8:61"},
      {"phonetic table", 23456, Raw({52, 'b', 130}), "8:CF6261"},
  };
  TextEngine engine({TestResource::FromManifest(kFixture).image});
  ASSERT_EQ(engine.code(), kTtsOk);
  for (const auto& c : cases) ExpectDecodes(engine, c);
}

TEST(InputDecoding, PositionLeavesOutWhatIsHeldBack) {
  TextEngine engine({TestResource::FromManifest(kFixture).image});
  const std::string text = "AB\xE4\xB8\xAD";
  engine.Set(kIdInputCodePage, 65001);
  engine.Set(kIdTextAddress, reinterpret_cast<ParamValue>(text.data()));
  engine.Set(kIdTextLength, static_cast<ParamValue>(text.size()));
  CodePageSelector* selector = engine.instance()->selector;
  selector->Reset();
  std::uint8_t buffer[8];
  std::uint32_t size = sizeof buffer;
  EXPECT_EQ(selector->Decode(buffer, &size), CharClass::kLetter);
  EXPECT_EQ(selector->Position(), 2u);  // 中 is decoded and held for the next call
  // A switch continues from there with the new decoder.
  selector->SetCodePage(1200);
  EXPECT_EQ(selector->GetCodePage(), 1200);
  // The switch gives the three bytes of 中 back: the source stands right after "AB" again, so the
  // new decoder starts with them.
  EXPECT_EQ(engine.instance()->buffer_input.SourceTell(), 2u);
  // A code page without a decoder is refused and leaves the current one in force.
  selector->SetCodePage(4242);
  EXPECT_EQ(selector->GetCodePage(), 1200);
}

// The tone is the low four bits of t. For D8 01, (D8h - 81h) * 128 + 1 = 11137; divided by 16 that
// is 696, less 1 gives x = 695 with tone 1. D7 61 gives 11105, then 694, then x = 693.
TEST(InputDecoding, ClassOfGbCodes) {
  struct Row {
    std::uint8_t c, t;
    bool voice_b;
    CharClass cls;
  } rows[] = {
      {0xB0, 0xA1, false, CharClass::kHanzi},  {0xF7, 0xFE, false, CharClass::kHanzi},
      {0xB0, 0xFF, false, CharClass::kHanzi},  {0xA1, 0xA1, false, CharClass::kSymbol},
      {0xA3, 0xB0, false, CharClass::kDigit},  {0xA3, 0xFA, false, CharClass::kLetter},
      {0xA3, 0xE0, false, CharClass::kSymbol}, {0x00, 0x41, false, CharClass::kNone},
      // Private codes: x = ((c - 81h) * 128 + t) / 16 - 1 below 696 (694 for set B), tone 1-9.
      {0x81, 0x31, false, CharClass::kHanzi},  {0x81, 0x30, false, CharClass::kNone},
      {0x81, 0x3A, false, CharClass::kNone},
      {0xD8, 0x01, false, CharClass::kHanzi},  // x = 695, the last of set A
      {0xD8, 0x11, false, CharClass::kNone},   // x = 696
      {0xD7, 0x61, true, CharClass::kHanzi},   // x = 693, the last of set B
      {0xD7, 0x71, true, CharClass::kNone},    // x = 694
  };
  for (const Row& r : rows) {
    std::uint8_t gb[2] = {r.c, r.t};
    EXPECT_EQ(ClassifyGb(gb, r.voice_b), r.cls) << std::hex << int{r.c} << ' ' << int{r.t} << ' ' << r.voice_b;
  }
}

TEST(InputDecoding, DamagedMappingStreamsMapNothing) {
  // A dense table whose count runs past its end, and a sparse one cut short.
  const std::string manifest =
      "entry {7F6D6595-F281-43B0-9EE5-6DD89A420548} bytes 00 00 00 00 01 00 00 00 00 4E 00 00 FF FF 00 00 D6 D0\n"
      "entry {6E492B86-24A7-4A41-A9EF-6B7989B89628} bytes 00 00 00 00 02 00 00 00 00 4E 00 00 00 00 00 00 09 00 00"
      " 00 2D 00 D6 D0\n";
  TextEngine engine({TestResource::FromManifest(manifest).image});
  ASSERT_EQ(engine.code(), kTtsOk);
  // The letter comes through without a table entry, while 中 finds no mapping and leaves no run.
  // The temporary case lives until the call returns, which keeps its text valid for both passes.
  ExpectDecodes(engine, {"damaged", 65001, "a\xE4\xB8\xAD", "5:61"});
}

}  // namespace
}  // namespace karavel::speech

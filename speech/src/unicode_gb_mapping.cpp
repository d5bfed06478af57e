// The Unicode-to-GB mapping of the input decoders: a few fixed remappings, the single-byte letter
// and phonetic codes, then the mapping resources of the current voice's set and the fallback.
#include <algorithm>
#include <array>
#include <utility>

#include "karavel/speech/text_input.h"

namespace karavel::speech {
namespace {

// Latin and IPA letters that the engine writes as one byte of its own.
constexpr std::array<std::pair<std::uint16_t, std::uint8_t>, 31> kLatinPhoneticTable{{
    {0x0192, 0x83}, {0x0160, 0x8A}, {0x0152, 0x8C}, {0x0161, 0x9A}, {0x0153, 0x9C}, {0x0178, 0x9F},
    {0x00A0, 0xA0}, {0x00AD, 0xAD}, {0x00E6, 0xE6}, {0x00F0, 0xF0}, {0x014B, 0xC0}, {0x019F, 0xCC},
    {0x01DD, 0xC1}, {0x01F3, 0xC8}, {0x0251, 'a'},  {0x0254, 0xC3}, {0x0259, 0xC1}, {0x025B, 0xC4},
    {0x0261, 'g'},  {0x026A, 'i'},  {0x0283, 0xC5}, {0x028A, 'u'},  {0x028C, 0xC6}, {0x0292, 0xC7},
    {0x02A3, 0xC8}, {0x02A4, 0xC9}, {0x02A6, 0xCA}, {0x02A7, 0xCB}, {0x02C8, 0xCD}, {0x02CC, 0xCE},
    {0x02D0, 0xCF},
}};

// Small-form punctuation and its full-width form.
constexpr std::array<std::pair<std::uint16_t, std::uint16_t>, 26> kSmallFormTable{{
    {0xFE30, 0x2236}, {0xFE50, 0xFF0C}, {0xFE51, 0x3001}, {0xFE52, 0xFF0E}, {0xFE54, 0xFF1B}, {0xFE55, 0xFF1A},
    {0xFE56, 0xFF1F}, {0xFE57, 0xFF01}, {0xFE59, 0xFF08}, {0xFE5A, 0xFF09}, {0xFE5B, 0xFF5B}, {0xFE5C, 0xFF5D},
    {0xFE5D, 0x3014}, {0xFE5E, 0x3015}, {0xFE5F, 0xFF03}, {0xFE60, 0xFF06}, {0xFE61, 0xFF0A}, {0xFE62, 0xFF0B},
    {0xFE63, 0xFF0D}, {0xFE64, 0xFF1C}, {0xFE65, 0xFF1E}, {0xFE66, 0xFF1D}, {0xFE68, 0xFF3C}, {0xFE69, 0xFF04},
    {0xFE6A, 0xFF05}, {0xFE6B, 0xFF20},
}};

// Place-name characters read as their common forms under the Taiwan rules.
constexpr std::array<std::pair<std::uint16_t, std::uint16_t>, 4> kTaiwanTable{{
    {0x5D01, 0x574E}, {0x6F27, 0x524D}, {0x823A, 0x5CAC}, {0x8914, 0x798F},
}};

// Scans from the front, so the first row with the key wins. The 16-bit keys are compared with a
// 32-bit code point, so nothing above U+FFFF can match. The result points into the table itself,
// or is null when no row has the key.
template <class Table>
auto Find(const Table& table, std::uint32_t key) -> const typename Table::value_type* {
  for (const auto& row : table) {
    if (row.first == key) return &row;
  }
  return nullptr;
}

// The GB bytes at an entry's offset; false when the read left the stream.
bool ReadGbAt(ResStream* stream, std::uint32_t offset, std::uint8_t out[2]) {
  if (!SeekResStream(stream, offset)) return false;
  return ReadResBytes(stream, out, 2) && !stream->failed;
}

// In the sparse form a second count sits at offset 16 and the entries start at 20. Each entry
// takes four bytes: a 16-bit difference from the first code point, then the two GB bytes. The
// search is linear and the first equal difference decides.
bool LookupSparse(ResStream* stream, std::uint32_t difference, std::uint8_t out[2]) {
  if (!SeekResStream(stream, 16)) return false;
  const std::uint32_t count = ReadResU32(stream);
  const std::uint32_t size = ResStreamSize(stream);
  // Dividing the size avoids the overflow that multiplying an untested count could bring. A stream
  // of 28 bytes, for example, leaves (28 - 20) / 4 = 2 entries at most.
  if (stream->failed || size < 20 || count > (size - 20) / 4) return false;
  // A code point more than 65535 past the first never equals an entry's 16-bit difference.
  if (difference > 0xFFFF) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (ReadResU16(stream) == difference) return ReadResBytes(stream, out, 2) && !stream->failed;
    // Steps over the GB bytes of an entry that does not match, so that the next read starts on a
    // difference.
    ReadResU16(stream);
  }
  return false;
}

}  // namespace

// Digits and letters stay one byte in out[0], and out[1] is then left as the caller set it.
// Symbols become two GB bytes. For kNone nothing is written.
CharClass MapAsciiToGb(std::uint8_t b, std::uint8_t out[2]) {
  if (b == 9 || b == 11 || b == 32) {
    out[0] = 0xA1, out[1] = 0xA1;
    return CharClass::kSymbol;
  }
  if (b == 10) {
    out[0] = 0xDC, out[1] = 0x87;
    return CharClass::kSymbol;
  }
  // Needs its own case: the general rule at the end would give A3 A4, which is the yuan sign in GB
  // 2312.
  if (b == '$') {
    out[0] = 0xA1, out[1] = 0xE7;
    return CharClass::kSymbol;
  }
  if (b == 128) {
    out[0] = 0xA2, out[1] = 0xE3;
    return CharClass::kSymbol;
  }
  // Has to come after the tests for 9, 10 and 11, which are control codes that do have a mapping.
  if (b < 32) return CharClass::kNone;
  out[0] = b;
  if (b >= '0' && b <= '9') return CharClass::kDigit;
  if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b > 128) return CharClass::kLetter;
  // Sets the high bit to reach the full-width row, so a comma, 0x2C, becomes A3 AC.
  out[0] = 0xA3, out[1] = static_cast<std::uint8_t>(b | 0x80);
  return CharClass::kSymbol;
}

// Finds u by its distance from the first code point that the header names. A missing stream or one
// that fails its size checks counts as not found, so the caller can go on to the next resource. A
// dense slot holding zero bytes still counts as found, and ClassifyGb then turns it into kNone.
bool LookupMappingResource(ResStream* stream, std::uint32_t u, std::uint8_t out[2]) {
  if (!stream) return false;
  // An earlier failed read leaves this flag set, and it would make each later lookup on the stream
  // fail too.
  stream->failed = false;
  if (!SeekResStream(stream, 4)) return false;
  const std::uint32_t form = ReadResU32(stream);
  const std::uint32_t first = ReadResU32(stream);
  const std::uint32_t count = ReadResU32(stream);
  // Without the test against first, the unsigned subtraction below would wrap to a huge
  // difference.
  if (stream->failed || u < first) return false;
  const std::uint32_t difference = u - first;
  if (form == kMappingDense) {
    const std::uint32_t size = ResStreamSize(stream);
    if (difference >= count || size < 16 || count > (size - 16) / 2) return false;
    // The dense form is a plain array of byte pairs after the 16-byte header. With first 0x4E00,
    // the code point 0x4E02 has difference 2 and is read at offset 20.
    return ReadGbAt(stream, 16 + 2 * difference, out);
  }
  return form == kMappingSparse && LookupSparse(stream, difference, out);
}

// Besides choosing the class, folds full-width digits and letters to one ASCII byte in out[0]: A3
// B1 becomes '1'. Only out[0] counts then, since out[1] keeps its old value.
CharClass ClassifyGb(std::uint8_t out[2], bool voice_b) {
  const std::uint8_t c = out[0], t = out[1];
  if (c == 0) return CharClass::kNone;
  if (c >= 0xB0 && c <= 0xF7 && t >= 0xA1) return CharClass::kHanzi;
  if (c > 0x80 && t < 0x80) {
    // A private syllable code: valid below the voice set's count, with a tone digit 1-9.
    const auto x = static_cast<std::uint16_t>(((c - 0x81) * 128 + t) / 16 - 1);
    const bool tone = (t & 15) >= 1 && (t & 15) <= 9;
    // For 82 13 the index is (128 + 19) / 16 - 1 = 8 and the tone 3. For 81 01 the index would be
    // -1, which wraps to 65535 in 16 bits and fails the limit.
    return x < (voice_b ? 694 : 696) && tone ? CharClass::kHanzi : CharClass::kNone;
  }
  if (c == 0xA3) {
    if (t >= 0xB0 && t <= 0xB9) {
      out[0] = t & 0x7F;
      return CharClass::kDigit;
    }
    if ((t >= 0xC1 && t <= 0xDA) || (t >= 0xE1 && t <= 0xFA)) {
      out[0] = t & 0x7F;
      return CharClass::kLetter;
    }
  }
  return CharClass::kSymbol;
}

// Streams that do not open stay null and are skipped by the lookups, so only a failed allocation
// or listener registration returns null. The object lives in the context's arena and is given back
// through Destroy.
UnicodeGbMapping* UnicodeGbMapping::Create(TtsContext* context, const ResourceSet* resources, ParamStore* params) {
  auto* m = ArenaNew<UnicodeGbMapping>(context->arena);
  if (!m) return nullptr;
  m->context_ = context;
  m->resources_ = resources;
  m->params_ = params;
  for (int i = 0; i < 6; ++i) {
    m->set_a_[i] = resources ? OpenResourceByGuid(context, resources, kMappingSetA[i]) : nullptr;
    m->set_b_[i] = resources ? OpenResourceByGuid(context, resources, kMappingSetB[i]) : nullptr;
  }
  m->fallback_ = resources ? OpenResourceByGuid(context, resources, kMappingFallback) : nullptr;
  if (!AddParamListener(context, params, OnParam, m)) {
    // Clearing params_ tells Destroy that there is no listener to remove.
    m->params_ = nullptr;
    m->Destroy(context);
    return nullptr;
  }
  return m;
}

// Removes the listener first, so that OnParam is not called on a half-closed object, then closes
// the streams in the reverse of the order in which Create opened them.
void UnicodeGbMapping::Destroy(TtsContext* context) {
  if (params_) RemoveParamListener(context, params_);
  CloseResStream(context, fallback_);
  for (int i = 5; i >= 0; --i) {
    CloseResStream(context, set_b_[i]);
    CloseResStream(context, set_a_[i]);
  }
  ArenaDelete(context->arena, this);
}

// Parameters are recognised by the address of their name constant, not by its text. The speaker's
// value carries a pointer to a Guid.
std::uint16_t UnicodeGbMapping::OnParam(TtsContext* context, void* user, ParamName name, ParamValue value) {
  auto* m = static_cast<UnicodeGbMapping*>(user);
  if (name == &gb::kParamTaiwanRules) {
    m->taiwan_rules_ = value != 0;
  } else if (name == &gb::kParamSpeaker) {
    // Starts from set A, so a null speaker or a voice that cannot be selected does not keep the
    // previous speaker's choice.
    m->voice_flag_ = 0;
    const auto* speaker = reinterpret_cast<const Guid*>(value);
    if (!speaker || !m->resources_) return 0;
    ResourceSet* voice = SelectResourcesByGuid(context, m->resources_, *speaker);
    if (!voice) return 0;
    ResourceSet* mark = SelectResourcesByGuid(context, voice, kCantoneseVoiceMark);
    if (mark) m->voice_flag_ = -1;
    CloseResourceSet(context, mark);
    CloseResourceSet(context, voice);
  }
  return 0;
}

// The six resources are tried in index order and the first hit wins, so the order of the set is
// its priority.
bool UnicodeGbMapping::Lookup(std::uint32_t u, std::uint8_t out[2]) {
  ResStream* const* set = voice_flag_ ? set_b_ : set_a_;
  for (int i = 0; i < 6; ++i) {
    if (LookupMappingResource(set[i], u, out)) return true;
  }
  return false;
}

CharClass UnicodeGbMapping::Map(std::uint32_t u, std::uint8_t out[2]) {
  out[0] = out[1] = 0;
  // The ditto and iteration marks stand for the character before them. They are not remembered
  // themselves, so 4EBA 3005 3005 reads as 4EBA three times. What is remembered is the code point
  // before any remapping.
  if (u == 0x3003 || u == 0x3005) {
    u = last_code_point_;
  } else {
    last_code_point_ = u;
  }
  if (taiwan_rules_) {
    if (const auto* row = Find(kTaiwanTable, u)) u = row->second;
  }
  if (u <= 0x80) return MapAsciiToGb(static_cast<std::uint8_t>(u), out);
  if (u == 0x20AC) return MapAsciiToGb(0x80, out);
  if (const auto* row = Find(kLatinPhoneticTable, u)) {
    out[0] = row->second;
    return CharClass::kLetter;
  }
  // The ideographic zero is looked up as the ordinary character for zero.
  if (u == 0x3007) u = 0x96F6;
  // The voice's set sees the code point as it came. The full-width replacement applies to the
  // fallback alone, so U+FE50 is tried there as U+FF0C.
  if (!Lookup(u, out)) {
    if (const auto* row = Find(kSmallFormTable, u)) u = row->second;
    if (!LookupMappingResource(fallback_, u, out)) return CharClass::kNone;
  }
  return ClassifyGb(out, voice_flag_ != 0);
}

}  // namespace karavel::speech

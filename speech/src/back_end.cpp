// The back end's access to voice data: model streams, language blocks, decision trees and the
// context features the trees ask about.
#include "karavel/speech/back_end.h"

#include <array>
#include <bitset>
#include <string_view>

#include "karavel/speech/synthesis.h"

namespace karavel::speech {
namespace {

// Phone classes 0-241: Mandarin phones bare, English ones as "E:", Cantonese ones as "C:".
constexpr std::string_view kPhoneClassNames[] = {
    "z c s",  // 0
    "z s",  // 1
    "j q x",  // 2
    "zh ch sh",  // 3
    "zh sh",  // 4
    "zh ch sh r",  // 5
    "z zh",  // 6
    "c ch",  // 7
    "s sh",  // 8
    "b d f",  // 9
    "b d g",  // 10
    "b d",  // 11
    "b p",  // 12
    "d t",  // 13
    "g k h",  // 14
    "g k",  // 15
    "m n l",  // 16
    "n l",  // 17
    "p t k",  // 18
    "p t k h",  // 19
    "z s zh sh r",  // 20
    "b p f",  // 21
    "b p f d t",  // 22
    "b p f d t g k h",  // 23
    "p t k h c ch",  // 24
    "z c s j q x zh ch sh r",  // 25
    "a ia ua ao iao",  // 26
    "o uo e ie ve er ai uai",  // 27
    "i ei uei u ou iou v",  // 28
    "an ian uan van en in uen vn ang iang uang eng ing ong iong ueng fn fng",  // 29
    "an ian uan van en in uen vn fn",  // 30
    "an ian uan van",  // 31
    "en in uen vn",  // 32
    "ang iang uang eng ing ong iong ueng fng",  // 33
    "ang iang uang",  // 34
    "eng ing ong iong ueng",  // 35
    "ii iii",  // 36
    "a ia ua",  // 37
    "o uo e ie ve",  // 38
    "e ie ve",  // 39
    "er ai uai",  // 40
    "u ou iou",  // 41
    "i ei uei",  // 42
    "a ao an ang",  // 43
    "ao an ang",  // 44
    "ao iao",  // 45
    "o ou e ei ai er en eng ong",  // 46
    "o ou e ei ai er en eng",  // 47
    "e ei en eng",  // 48
    "i iou ie ia ian iao iang in ing iong",  // 49
    "iou ie ia ian iao iang in ing iong",  // 50
    "ia ian iao iang",  // 51
    "in ing iong",  // 52
    "in ing",  // 53
    "u uo ua uei uan uang uen ueng uai",  // 54
    "uo ua uei uan uang uen ueng uai",  // 55
    "v ve vn van",  // 56
    "ve vn van",  // 57
    "ei uei",  // 58
    "ai uai",  // 59
    "ao iao",  // 60
    "a an",  // 61
    "o uo",  // 62
    "ua uo",  // 63
    "ia ua",  // 64
    "ia ie",  // 65
    "ian van",  // 66
    "ie ve",  // 67
    "ai ei",  // 68
    "uai uei",  // 69
    "ai ao",  // 70
    "ou ao",  // 71
    "an ang",  // 72
    "en eng",  // 73
    "uan uang uen ueng",  // 74
    "uan uen",  // 75
    "uang ueng",  // 76
    "uan uang",  // 77
    "uen ueng",  // 78
    "ian iang",  // 79
    "iao iou",  // 80
    "i iou ie ia ian iao iang in ing iong u uo ua uei uan uang uen uai",  // 81
    "E:b E:d E:g E:p E:t E:k",  // 82
    "E:m E:n E:ng",  // 83
    "E:f E:s E:z E:th E:dh E:sh E:zh E:ch E:jh E:v E:hh",  // 84
    "E:b E:p E:m E:f E:v",  // 85
    "E:b E:p E:m",  // 86
    "E:th E:dh",  // 87
    "E:f E:v",  // 88
    "E:t E:d E:z E:s E:n",  // 89
    "E:sh E:ch E:jh E:zh",  // 90
    "E:g E:k E:ng",  // 91
    "E:b E:p",  // 92
    "E:d E:t",  // 93
    "E:g E:k",  // 94
    "E:b E:d E:g",  // 95
    "E:b E:d",  // 96
    "E:p E:t E:k",  // 97
    "E:z E:s E:dh E:th E:jh E:sh",  // 98
    "E:z E:s E:jh E:sh",  // 99
    "E:z E:s",  // 100
    "E:jh E:sh",  // 101
    "E:dh E:th",  // 102
    "E:z E:jh E:dh",  // 103
    "E:s E:sh E:th",  // 104
    "E:z E:jh",  // 105
    "E:s E:sh",  // 106
    "E:iy E:ih E:eh E:ae E:ey E:ar E:ir",  // 107
    "E:er E:ax E:ah E:el E:l E:ow",  // 108
    "E:uh E:uw E:oo E:ao E:aa E:oy E:ay E:aw E:ur",  // 109
    "E:iy E:ih E:eh E:ae E:ey E:oy E:ay",  // 110
    "E:er E:ax E:ah E:el E:l E:ur E:ar E:ir",  // 111
    "E:uh E:uw E:oo E:ao E:aa E:ow E:aw",  // 112
    "E:y E:ih E:iy E:ir",  // 113
    "E:uh E:uw E:ur",  // 114
    "E:eh E:er E:ar E:ax E:ao E:el E:l E:ow",  // 115
    "E:eh E:er E:ar",  // 116
    "E:ax E:ao E:el E:l E:ow",  // 117
    "E:ae E:ey E:ah E:oo E:aa E:oy E:ay E:aw",  // 118
    "E:ih E:iy E:ey E:oy E:ay",  // 119
    "E:uh E:uw E:aw E:ow",  // 120
    "E:eh E:er E:ax E:el E:l E:ao E:ir E:ar E:ur",  // 121
    "E:eh E:er",  // 122
    "E:ax E:ao E:el E:l E:ir E:ar E:ur",  // 123
    "E:ae E:ah E:oo E:aa",  // 124
    "E:aa E:ah E:aw E:ay",  // 125
    "E:ae E:aa E:ah E:aw E:ay",  // 126
    "E:ao E:oo E:oy",  // 127
    "E:eh E:ar",  // 128
    "E:ax E:er E:el E:l",  // 129
    "E:ax E:ow E:er",  // 130
    "E:ax E:er",  // 131
    "E:ih E:iy E:ir",  // 132
    "E:y E:ih E:iy E:ir",  // 133
    "E:uh E:uw E:ur",  // 134
    "E:w E:ah E:aw E:ay",  // 135
    "E:ao E:oo E:oy E:ae E:ar E:eh E:ey E:ax E:ow E:er E:el E:l",  // 136
    "E:ae E:ar E:eh E:ey E:ax E:ow E:er E:el E:l",  // 137
    "E:ao E:oo E:oy E:eh E:ey E:ax E:ow E:er E:el E:l",  // 138
    "E:eh E:ey E:ax E:ow E:er E:el E:l",  // 139
    "E:ah E:aa",  // 140
    "E:er E:ar E:ur E:ir",  // 141
    "E:ax E:er E:ar E:ur E:ir",  // 142
    "E:uw E:ow E:aw",  // 143
    "E:uh E:uw E:ow E:aw",  // 144
    "E:iy E:ay E:ey E:oy",  // 145
    "E:ih E:iy E:ay E:ey E:oy",  // 146
    "C:b C:d C:g C:gw C:p C:t C:k C:kw",  // 147
    "C:b C:d C:g C:gw",  // 148
    "C:p C:t C:k C:kw",  // 149
    "C:f C:g C:h",  // 150
    "C:z C:c C:s",  // 151
    "C:m C:n C:ng",  // 152
    "C:b C:p C:m C:f",  // 153
    "C:b C:p",  // 154
    "C:d C:t C:n C:l",  // 155
    "C:d C:t",  // 156
    "C:g C:k C:ng",  // 157
    "C:g C:k",  // 158
    "C:gw C:kw",  // 159
    "C:aa C:aai C:aak C:aam C:aan C:aang C:aap C:aat C:aau",  // 160
    "C:aak C:aam C:aan C:aang C:aap C:aat",  // 161
    "C:aam C:aan C:aang",  // 162
    "C:aan C:aang",  // 163
    "C:ai C:ak C:am C:an C:ang C:ap C:at C:au",  // 164
    "C:ak C:am C:an C:ang C:ap C:at",  // 165
    "C:am C:an C:ang",  // 166
    "C:an C:ang",  // 167
    "C:e C:ei C:ek C:eng",  // 168
    "C:oe C:eoi C:eon C:eot C:oek C:oeng",  // 169
    "C:eon C:eot C:oek C:oeng",  // 170
    "C:eon C:oeng",  // 171
    "C:i C:ik C:im C:in C:ing C:ip C:it C:iu",  // 172
    "C:ik C:im C:in C:ing C:ip C:it",  // 173
    "C:im C:in C:ing",  // 174
    "C:in C:ing",  // 175
    "C:iai C:iam C:ian C:iap C:iat C:iau C:iaa C:ie C:ieng C:ieoi C:ieon C:iuk C:iung C:iyu C:iyun C:iyut",  // 176
    "C:iai C:iam C:ian C:iap C:iat C:iau",  // 177
    "C:iam C:ian C:iap C:iat",  // 178
    "C:iam C:ian",  // 179
    "C:ie C:ieng",  // 180
    "C:ieoi C:ieon C:ioek C:ioeng",  // 181
    "C:ieon C:ioeng",  // 182
    "C:iuk C:iung",  // 183
    "C:iyu C:iyun C:iyut",  // 184
    "C:o C:oi C:ok C:on C:ong C:ot C:ou",  // 185
    "C:on C:ong",  // 186
    "C:ok C:ot",  // 187
    "C:u C:ui C:uk C:un C:ung C:ut",  // 188
    "C:uk C:ut",  // 189
    "C:un C:ung",  // 190
    "C:uai C:uan C:uang C:uat C:uaa C:uaai C:uaak C:uaan C:uaang C:uaat C:uik C:uing C:uo C:uok C:uong",  // 191
    "C:uai C:uan C:uang C:uat",  // 192
    "C:uan C:uang",  // 193
    "C:uaa C:uaai C:uaak C:uaan C:uaang C:uaat",  // 194
    "C:uaak C:uaat",  // 195
    "C:uaan C:uaang",  // 196
    "C:uik C:uing",  // 197
    "C:uo C:uok C:uong",  // 198
    "C:yu C:yun C:yut",  // 199
    "C:aai C:ai C:ei C:iai C:oi C:ui C:uai C:uaai",  // 200
    "C:aai C:ai C:ei C:iai C:uai C:uaai",  // 201
    "C:aai C:ai",  // 202
    "C:uai C:uaai",  // 203
    "C:aau C:au C:iu C:iau C:ou C:eoi C:ieoi",  // 204
    "C:aau C:au C:iau",  // 205
    "C:au C:iau",  // 206
    "C:eoi C:ieoi",  // 207
    "C:aap C:ap C:ip C:iap",  // 208
    "C:aap C:ap",  // 209
    "C:ap C:iap",  // 210
    "C:aat C:at C:eot C:it C:iat C:iyut C:ot C:ut C:uat C:uaat C:yut",  // 211
    "C:aat C:at C:eot C:iat C:uat C:uaat",  // 212
    "C:aat C:uaat",  // 213
    "C:at C:iat C:uat",  // 214
    "C:it C:iyut C:ut C:yut",  // 215
    "C:iyut C:ut C:yut",  // 216
    "C:iyut C:yut",  // 217
    "C:aak C:ak C:ek C:oek C:ik C:ioek C:iuk C:ok C:uk C:uaak C:uik C:uok",  // 218
    "C:aak C:ak C:oek C:ioek C:uaak",  // 219
    "C:aak C:uaak",  // 220
    "C:oek C:ioek",  // 221
    "C:ik C:uik",  // 222
    "C:iuk C:uk",  // 223
    "C:ok C:uok",  // 224
    "C:aam C:am C:im C:iam",  // 225
    "C:aam C:am C:iam",  // 226
    "C:am C:iam",  // 227
    "C:aan C:an C:eon C:in C:ian C:ieon C:iyun C:on C:un C:uan C:uaan C:yun",  // 228
    "C:aan C:an C:eon C:ian C:ieon C:uan C:uaan",  // 229
    "C:aan C:an C:ian C:uan C:uaan",  // 230
    "C:an C:ian C:uan",  // 231
    "C:eon C:ieon",  // 232
    "C:iyun C:yun",  // 233
    "C:aang C:ang C:eng C:oeng C:ing C:ieng C:ioeng C:iung C:ong C:ung C:uang C:uaang C:uing C:uong",  // 234
    "C:aang C:ang C:uang C:uaang",  // 235
    "C:aang C:uaang",  // 236
    "C:eng C:ieng",  // 237
    "C:oeng C:ioeng",  // 238
    "C:iung C:ung",  // 239
    "C:ong C:uong",  // 240
    "C:ing C:uing",  // 241
};
// The row number is the class number a decision tree asks for, so rows can't be moved, inserted or
// removed without changing what existing voice data means. PhoneInClass gives 247 to 255 meanings
// of their own, above the table.
constexpr std::size_t kPhoneClassCount = std::size(kPhoneClassNames);
static_assert(kPhoneClassCount == 242);

using ClassMembers = std::array<std::bitset<kPhoneCount>, kPhoneClassCount>;

// Splits each row at its blanks and sets one bit per phone name. For "b p" the first blank is at
// 1, which yields "b" and leaves "p"; the next search finds no blank, so "p" is taken whole and
// the list becomes empty.
ClassMembers MakeClassMembers() {
  ClassMembers members;
  for (std::size_t c = 0; c < kPhoneClassCount; ++c) {
    std::string_view list = kPhoneClassNames[c];
    while (!list.empty()) {
      const std::size_t blank = list.find(' ');
      const PhoneId id = FindPhoneByName(list.substr(0, blank));
      // A name that isn't found adds nothing to the class instead of setting a bit for kNoPhone.
      if (id != kNoPhone) members[c].set(id);
      list = blank == std::string_view::npos ? std::string_view{} : list.substr(blank + 1);
    }
  }
  return members;
}

// The table is built on the first question that needs it and then shared; the language guarantees
// that the static is initialised once even when threads race for it.
const ClassMembers& ClassMembersTable() {
  static const ClassMembers members = MakeClassMembers();
  return members;
}

// PhoneInClass uses these four to draw the line between consonants and vowels differently: class
// 249 takes them out of the consonants and class 250 adds them to the vowels.
bool IsEnglishGlide(PhoneId phone) {
  return phone == FindPhoneByName("E:l") || phone == FindPhoneByName("E:y") || phone == FindPhoneByName("E:w") ||
         phone == FindPhoneByName("E:r");
}

// Language blocks.

struct Block {
  std::uint32_t fields = 0;  // stream offset behind the id list
  std::uint32_t end = 0;     // stream offset of the next block
};

// A size of kNoEnd is turned into 0, so that no block passes the fit check in FindLanguageBlock.
std::uint32_t StreamSize(const ResStream* stream) {
  const std::uint32_t size = ResStreamSize(stream);
  return size == kNoEnd ? 0 : size;
}

// The first block that lists the language; false when none does or when any block of the list
// does not fit the stream (a damaged list is not read at all).
bool FindLanguageBlock(ResStream* stream, std::uint8_t language, Block* out) {
  if (!stream) return false;
  stream->failed = false;
  const std::uint32_t size = StreamSize(stream);
  if (!SeekResStream(stream, 0)) return false;
  const std::uint16_t count = ReadResU16(stream);
  // The blocks start behind the 16-bit count. Each opens with a 32-bit size that covers the whole
  // block, then a 16-bit id count and the 16-bit ids.
  std::uint32_t position = 2;
  bool found = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!SeekResStream(stream, position)) return false;
    const std::uint32_t block_size = ReadResU32(stream);
    const std::uint16_t ids = ReadResU16(stream);
    // Six bytes hold the size and the id count, and each id takes two: a block at 2 with three ids
    // has its fields at 2 + 6 + 6 = 14. The sums are done in 64 bits because a 32-bit one could
    // wrap on a huge block size and pass the check.
    const std::uint64_t fields = std::uint64_t{position} + 6 + 2u * ids;
    if (stream->failed || block_size < 6 || position + std::uint64_t{block_size} > size ||
        fields > position + std::uint64_t{block_size}) {
      return false;
    }
    bool match = false;
    // Just the low byte of an id is compared. The loop doesn't stop at a match, so the failure
    // check below covers the whole id list.
    for (std::uint16_t j = 0; j < ids; ++j) match |= (ReadResU16(stream) & 0xFF) == language;
    if (stream->failed) return false;
    if (match && !found) {
      *out = {static_cast<std::uint32_t>(fields), position + block_size};
      found = true;
    }
    position += block_size;
  }
  // Success leaves the stream at the block's fields, and the block readers below read on from
  // there without a seek of their own.
  return found && SeekResStream(stream, out->fields);
}

// A span of `records` bytes of records and a tree of `tree` bytes at the stream position, moved
// behind them; false when they pass the block's end.
bool TakeSpan(ResStream* stream, const Block& block, std::uint32_t records, std::uint64_t tree, TreeSpan* out) {
  // The sum is kept in 64 bits so that large sizes can't wrap below block.end. The records come
  // first in the stream, then the tree, whose first byte becomes the root.
  const std::uint64_t start = TellResStream(stream);
  const std::uint64_t end = start + records + tree;
  if (stream->failed || end > block.end) return false;
  *out = {static_cast<std::uint32_t>(start), records, static_cast<std::uint32_t>(start + records),
          static_cast<std::uint32_t>(end)};
  return SeekResStream(stream, static_cast<std::uint32_t>(end));
}

// Two spans share this block: the state durations, whose tree size is stored, and the phone
// durations, whose tree has no stored size and takes what is left of the block. The fields are
// read in stream order, so the reads whose values are dropped are still needed to reach the next
// field.
bool ReadDurationBlock(ResStream* stream, std::uint8_t language, SelectedVoice* out) {
  Block block;
  if (!FindLanguageBlock(stream, language, &block)) return false;
  ReadResU16(stream);
  out->duration_offsets = (ReadResU16(stream) & kRecordOffsetFlag) != 0;
  const std::uint16_t state_tree = ReadResU16(stream);
  ReadResU16(stream);
  ReadResU8(stream);
  const std::uint16_t state_records = ReadResU16(stream);
  // The stored state tree size is one less than the tree's length in bytes, hence the + 1.
  if (!TakeSpan(stream, block, state_records, std::uint64_t{state_tree} + 1, &out->state_duration)) return false;
  const std::uint16_t phone_records = ReadResU16(stream);
  const std::uint64_t here = TellResStream(stream);
  // This must come before the subtraction below, which would wrap if the records passed the
  // block's end. With here at 100, 40 bytes of records and the end at 200, the tree gets 60 bytes.
  if (stream->failed || here + phone_records > block.end) return false;
  return TakeSpan(stream, block, phone_records, block.end - here - phone_records, &out->phone_duration);
}

// The tree sizes of all states come first in the stream, then for each state its record size,
// records and tree. The record size is read through a callback because its width differs: 16 bits
// in the pitch block, 32 in the spectrum block.
template <class RecordSize>
bool ReadStateTrees(ResStream* stream, const Block& block, TreeSpan* trees, RecordSize record_size) {
  std::uint16_t sizes[kStateCount];
  if (!ReadResU16s(stream, sizes, kStateCount)) return false;
  for (int k = 0; k < kStateCount; ++k) {
    const std::uint32_t records = record_size(stream);
    if (!TakeSpan(stream, block, records, sizes[k], &trees[k])) return false;
  }
  return true;
}

bool ReadPitchBlock(ResStream* stream, std::uint8_t language, SelectedVoice* out) {
  Block block;
  if (!FindLanguageBlock(stream, language, &block)) return false;
  ReadResU16(stream);
  out->pitch_offsets = (ReadResU16(stream) & kRecordOffsetFlag) != 0;
  out->f0_reference = static_cast<std::int16_t>(ReadResU16(stream));
  out->voice_class = VoiceClassOf(out->f0_reference);
  return ReadStateTrees(stream, block, out->pitch, [](ResStream* s) -> std::uint32_t { return ReadResU16(s); });
}

bool ReadSpectrumBlock(ResStream* stream, std::uint8_t language, SelectedVoice* out) {
  Block block;
  if (!FindLanguageBlock(stream, language, &block)) return false;
  ReadResU16(stream);
  out->spectrum_offsets = (ReadResU16(stream) & kRecordOffsetFlag) != 0;
  // Read here but judged by SelectVoiceData, which rejects a rate other than kVoiceSampleRate.
  out->sample_rate = ReadResU16(stream);
  return ReadStateTrees(stream, block, out->spectrum, [](ResStream* s) { return ReadResU32(s); });
}

// Context features.

using FeatureFn = bool (*)(const FeatureContext& c);

const UtteranceAccessor& Acc(const FeatureContext& c) { return *c.accessor; }
int Lo(const FeatureContext& c) { return c.k & 0x0F; }
int Hi(const FeatureContext& c) { return (c.k & 0xFF) >> 4; }
// The position is signed: for the first phone an offset of -1 gives -1, not a huge index.
PhoneId PhoneAtOffset(const FeatureContext& c, int offset) { return Acc(c).PhoneAt(std::ptrdiff_t{c.p} + offset); }
std::int8_t SignedV(const FeatureContext& c) { return static_cast<std::int8_t>(c.v); }
std::ptrdiff_t Syl(const FeatureContext& c, int k = 0) { return std::ptrdiff_t{c.s} + k; }

// Tone at relative syllable k; a pause phone belongs to the syllable before it and has no tone.
std::uint8_t ToneAtOffset(const FeatureContext& c, int k) {
  // With a pause after syllable 5, s is 5: k = -1 asks for the tone of syllable 5 itself, k = -2
  // for syllable 4, and k = 1 for syllable 6.
  if (Acc(c).PhoneAt(c.p) == kPausePhone) {
    if (k == 0) return 0;
    if (k < 0) return Acc(c).ToneOf(Syl(c, k + 1));
  }
  return Acc(c).ToneOf(Syl(c, k));
}

// PrevBoundary gives the unit's first syllable and NextBoundary its last, both included, hence the
// + 1: a unit of syllables 3 to 5 counts 3.
std::size_t UnitSyllableCount(const FeatureContext& c, std::uint8_t level) {
  return Acc(c).NextBoundary(c.s, level) - Acc(c).PrevBoundary(c.s, level) + 1;
}

// The codes are compared with the operand byte: 'A' for a phone that is the whole syllable, 'H'
// for its first, 'T' for its last, and 'M' for one between or outside a valid syllable.
// SyllableEnd is one past the last phone, so in a syllable of phones 4 to 6 it is 7 and phone 6
// gives 'T'.
char PositionInSyllable(const FeatureContext& c) {
  if (!Acc(c).InUtterance(c.s)) return 'M';
  const bool first = c.p == Acc(c).utt->syllables[c.s].first_phone;
  const bool last = c.p + 1u == Acc(c).SyllableEnd(c.s);
  return first && last ? 'A' : first ? 'H' : last ? 'T' : 'M';
}

// A break is stored with the syllable behind it, so the break that closes a unit is found at its
// last syllable + 1.
std::uint8_t BreakAt(const FeatureContext& c, std::size_t s) { return Acc(c).BreakOf(static_cast<std::ptrdiff_t>(s)); }

// Places the lo-level unit around the syllable inside its hi-level unit. With lo 2 and hi 4, a
// unit with break 4 before it and break 2 after it opens the larger unit but doesn't close it,
// which gives 'H'.
char UnitPosition(const FeatureContext& c, int lo, int hi) {
  const auto level = static_cast<std::uint8_t>(lo);
  const bool opens = BreakAt(c, Acc(c).PrevBoundary(c.s, level)) >= hi;
  const bool closes = BreakAt(c, Acc(c).NextBoundary(c.s, level) + 1) >= hi;
  return opens && closes ? 'A' : opens ? 'H' : closes ? 'T' : 'M';
}

// Counts lo-level units from 1, going back until a break of hi or the utterance start. With units
// starting at syllables 0, 2 and 5 and no hi break between them, syllable 6 visits the starts 5, 2
// and 0 and gives 3.
std::size_t UnitIndexFromStart(const FeatureContext& c, int lo, int hi) {
  const auto level = static_cast<std::uint8_t>(lo);
  std::size_t index = 1;
  std::size_t start = Acc(c).PrevBoundary(c.s, level);
  while (start > 0 && BreakAt(c, start) < hi) {
    start = Acc(c).PrevBoundary(start - 1, level);
    ++index;
  }
  return index;
}

std::size_t UnitIndexFromEnd(const FeatureContext& c, int lo, int hi) {
  const auto level = static_cast<std::uint8_t>(lo);
  std::size_t index = 1;
  std::size_t end = Acc(c).NextBoundary(c.s, level);
  // The count check comes first, so the walk ends at the last syllable whatever break is reported
  // behind it.
  while (end + 1 < Acc(c).utt->syllable_count && BreakAt(c, end + 1) < hi) {
    end = Acc(c).NextBoundary(end + 1, level);
    ++index;
  }
  return index;
}

// The syllable's first vowel, else its last sonorant; false with neither.
bool AtOrAfterNucleus(const FeatureContext& c) {
  // This guards the direct index into syllables below; MakeFeatureContext can leave s at
  // kNoSyllable.
  if (!Acc(c).InUtterance(Syl(c))) return false;
  const std::uint8_t* phones = Acc(c).utt->phones;
  const std::size_t first = Acc(c).utt->syllables[c.s].first_phone, end = Acc(c).SyllableEnd(c.s);
  for (std::size_t p = first; p < end; ++p) {
    if (IsVowelPhone(phones[p])) return c.p >= p;
  }
  // p stays one above the phone tested, so the unsigned count can end at first even when first is
  // 0. For phones 3 to 5 it runs from 6 to 4 and tests 5, 4 and 3.
  for (std::size_t p = end; p > first; --p) {
    if (IsSonorantPhone(phones[p - 1])) return c.p >= p - 1;
  }
  return false;
}

// Goes back to the nearest syllable with a break of at least kMinorBreak. If there is none,
// syllable 0 ends the walk and its break is returned, even if it is lower.
std::uint8_t WordStartBreak(const FeatureContext& c) {
  std::size_t s = c.s;
  while (s > 0 && BreakAt(c, s) < kMinorBreak) --s;
  return BreakAt(c, s);
}

std::uint8_t WordEndBreak(const FeatureContext& c) { return BreakAt(c, Acc(c).NextBoundary(c.s, kMinorBreak) + 1); }

std::uint8_t BreakAfter(const FeatureContext& c) { return Acc(c).BreakOf(Syl(c, 1)); }

// The family functions each answer one yes-or-no question about the phone and syllable in the
// context. Where they take parameters, k is fixed by the feature table and v is the operand byte
// read from the tree node; this one uses neither.
bool FamilyA(const FeatureContext& c) { return IsVowelPhone(PhoneAtOffset(c, 0)) && !IsConsonantPhone(PhoneAtOffset(c, -1)); }
// Here the operand is the offset: v = 0xFF is -1 and asks about the phone before.
bool FamilyB(const FeatureContext& c) { return IsSonorantPhone(PhoneAtOffset(c, SignedV(c))); }
bool FamilyC(const FeatureContext& c) { return PhoneAtOffset(c, c.k) == c.v; }
bool FamilyD(const FeatureContext& c) { return PhoneInClass(PhoneAtOffset(c, c.k), c.v); }
bool FamilyE(const FeatureContext& c) { return ToneAtOffset(c, c.k) == c.v; }
bool FamilyF(const FeatureContext& c) { return ToneInClass(ToneAtOffset(c, c.k), c.v); }
// Asks for a pair of neighbouring tones: v's low nibble is the tone of syllable s + k and its high
// nibble that of the next one, with 0 meaning the same tone again. So 0x23 stands for tone 3
// followed by 2, and 0x03 for 3 followed by 3.
bool FamilyG(const FeatureContext& c) {
  if (Acc(c).PhoneAt(c.p) == kPausePhone) return false;
  std::uint8_t h = static_cast<std::uint8_t>(SignedV(c) >> 4);
  if (h == 0) h = c.v & 0x0F;
  return (Acc(c).ToneOf(Syl(c, c.k)) & 0x0F) == (c.v & 0x0F) && (Acc(c).ToneOf(Syl(c, c.k + 1)) & 0x0F) == h;
}
bool FamilyH(const FeatureContext& c) { return MatchBoundaryClass(BoundaryClass(Acc(c), c.s), c.v); }
bool FamilyI(const FeatureContext& c) { return PositionInSyllable(c) == c.v; }
bool FamilyJ(const FeatureContext& c) { return UnitPosition(c, Lo(c), Hi(c)) == c.v; }
bool FamilyK(const FeatureContext& c) { return UnitSyllableCount(c, static_cast<std::uint8_t>(c.k)) <= c.v; }
bool FamilyL(const FeatureContext& c) { return UnitIndexFromStart(c, Lo(c), Hi(c)) <= c.v; }
bool FamilyM(const FeatureContext& c) { return UnitIndexFromEnd(c, Lo(c), Hi(c)) <= c.v; }
bool FamilyN(const FeatureContext& c) { return Acc(c).CategoryOf(Syl(c)) == c.v; }
bool FamilyO(const FeatureContext& c) { return CategoryInRange(Acc(c).CategoryOf(Syl(c)), c.v); }
// A zero operand turns the question round: it holds for phones before the nucleus, and also where
// no nucleus is found.
bool FamilyP(const FeatureContext& c) { return AtOrAfterNucleus(c) == (SignedV(c) != 0); }
bool FamilyQ(const FeatureContext& c) { return Acc(c).BreakOf(Syl(c)) == c.v; }
bool FamilyR(const FeatureContext& c) { return Acc(c).BreakOf(Syl(c)) <= c.v; }
bool FamilyS(const FeatureContext& c) { return BreakAfter(c) == c.v; }
bool FamilyT(const FeatureContext& c) { return BreakAfter(c) <= c.v; }
bool FamilyU(const FeatureContext& c) { return WordStartBreak(c) == c.v; }
bool FamilyV(const FeatureContext& c) { return WordStartBreak(c) <= c.v; }
bool FamilyW(const FeatureContext& c) { return WordEndBreak(c) == c.v; }
bool FamilyX(const FeatureContext& c) { return WordEndBreak(c) <= c.v; }
// The operand is an inclusive range of syllable counts with the low limit in the low nibble: 0x42
// holds for 2 to 4. The high nibble is read with its sign, so the upper limit goes no higher than
// 7.
bool FamilyY(const FeatureContext& c) {
  const int count = static_cast<int>(UnitSyllableCount(c, static_cast<std::uint8_t>(c.k)));
  return (c.v & 0x0F) <= count && count <= (SignedV(c) >> 4);
}
bool FamilyZ(const FeatureContext& c) { return UnitSyllableCount(c, static_cast<std::uint8_t>(c.k)) >= c.v; }
// Fills the slots without a question, so that EvaluateFeature can call the entry without a null
// check.
bool Never(const FeatureContext&) { return false; }

struct FeatureEntry {
  FeatureFn fn;
  // Its meaning depends on fn: a phone or syllable offset, a break level, or two levels packed by
  // Nibbles.
  std::int8_t k;
};

// Packs two break levels for Lo and Hi. Nibbles(2, 10) is 2 | 160 = 162, kept as -94 in the signed
// byte; Hi masks it back to 162 and shifts out 10.
constexpr std::int8_t Nibbles(int lo, int hi) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(lo | hi << 4)); }

// The slot number is the low seven bits of a tree node's first byte, so it is part of the voice
// data format: a question can't move to another slot without breaking stored trees.
constexpr std::array<FeatureEntry, kFeatureCount> MakeFeatureTable() {
  std::array<FeatureEntry, kFeatureCount> t{};
  for (auto& e : t) e = {Never, 0};
  t[0] = {FamilyA, 0};
  t[1] = {FamilyB, 0};
  // Offsets run from -1 to 1: slots 2, 3 and 4 ask about the phone before, the current one and the
  // next one.
  for (int i = 0; i < 3; ++i) {
    t[2 + i] = {FamilyC, static_cast<std::int8_t>(i - 1)};
    t[5 + i] = {FamilyD, static_cast<std::int8_t>(i - 1)};
    t[13 + i] = {FamilyF, static_cast<std::int8_t>(i - 1)};
  }
  // These five slots reach two syllables each way; slot 10 is the current syllable.
  for (int i = 0; i < 5; ++i) t[8 + i] = {FamilyE, static_cast<std::int8_t>(i - 2)};
  t[16] = {FamilyG, 0};
  t[17] = {FamilyG, -1};
  t[18] = {FamilyH, 0};
  t[19] = {FamilyI, 0};
  t[20] = {FamilyJ, Nibbles(0, 2)};
  t[21] = {FamilyJ, Nibbles(2, 4)};
  t[22] = {FamilyJ, Nibbles(2, 10)};
  t[23] = {FamilyJ, Nibbles(4, 10)};
  t[24] = {FamilyK, 4};
  t[25] = {FamilyK, 10};
  // FamilyL and FamilyM share the pairs in the same order, so slot 26 + i counts from the start
  // what slot 30 + i counts from the end.
  constexpr std::int8_t kUnits[4] = {Nibbles(0, 4), Nibbles(2, 4), Nibbles(2, 10), Nibbles(4, 10)};
  for (int i = 0; i < 4; ++i) {
    t[26 + i] = {FamilyL, kUnits[i]};
    t[30 + i] = {FamilyM, kUnits[i]};
  }
  t[34] = {FamilyN, 0};
  t[35] = {FamilyO, 0};
  t[36] = {FamilyP, 0};
  t[37] = {FamilyQ, 0};
  t[38] = {FamilyR, 0};
  t[39] = {FamilyS, 0};
  t[40] = {FamilyT, 0};
  t[41] = {FamilyU, 0};
  t[42] = {FamilyV, 0};
  t[43] = {FamilyW, 0};
  t[44] = {FamilyX, 0};
  t[45] = {FamilyY, 10};
  t[46] = {FamilyZ, 10};
  // FamilyF's offsets are spread over the table: -1 to 1 in slots 13 to 15, and -2 and 2 here.
  t[47] = {FamilyF, -2};
  t[48] = {FamilyF, 2};
  t[49] = {FamilyJ, Nibbles(0, 4)};
  t[50] = {FamilyJ, Nibbles(0, 10)};
  t[51] = {FamilyL, Nibbles(0, 2)};
  t[52] = {FamilyM, Nibbles(0, 2)};
  return t;
}
constexpr auto kFeatureTable = MakeFeatureTable();

// Rows with fewer than four tones are filled up with 0 by the language; ToneInClass turns tone 0
// away first, so the filling can't match.
constexpr std::uint8_t kToneClasses[16][4] = {
    {5, 6}, {5, 7}, {5, 8}, {6, 7}, {7, 8}, {8, 9}, {5, 6, 8}, {10, 11, 12, 13},
    {2, 3}, {14, 15}, {14, 16}, {15, 16}, {15, 18}, {16, 18}, {17, 18}, {17, 19},
};

// Both limits are included, and ranges may overlap: category 22 lies in rows 0 and 1. The last row
// matches just category 0.
constexpr std::uint8_t kCategoryRanges[12][2] = {
    {21, 41}, {21, 23}, {24, 29}, {30, 33}, {35, 38}, {39, 41}, {42, 52}, {42, 44}, {45, 49}, {50, 51}, {53, 54}, {0, 0},
};

}  // namespace

// Voice data.

void OpenBackEnd(TtsContext* ctx, BackEndContext* backEnd, const ResourceSet* resources, const Guid& speaker,
                 AudioSink* audio, VoiceControls* controls, EventSink** eventSlot, const std::uint8_t* displayForm) {
  *backEnd = BackEndContext{};
  backEnd->audio = audio;
  backEnd->controls = controls;
  backEnd->event_slot = eventSlot;
  backEnd->display_form = displayForm;
  // The early returns leave the voice and streams as the reset above set them. A failure shows up
  // later, when SelectVoiceData finds no duration or pitch stream and returns -1.
  if (!resources) return;
  backEnd->voice = SelectResourcesByGuid(ctx, resources, speaker);
  if (!backEnd->voice) return;
  backEnd->durations = OpenResourceByGuid(ctx, backEnd->voice, kDurationModelId);
  backEnd->pitch = OpenResourceByGuid(ctx, backEnd->voice, kPitchModelId);
  backEnd->spectrum = OpenResourceByGuid(ctx, backEnd->voice, kSpectrumModelId);
}

void CloseBackEnd(TtsContext* ctx, BackEndContext* backEnd) {
  // Closing runs in the reverse of the opening order, with the voice set last because the streams
  // were opened from it. The pointers are cleared on the way, so a second call finds nothing to
  // close.
  for (ResStream** stream : {&backEnd->spectrum, &backEnd->pitch, &backEnd->durations}) {
    if (*stream) CloseResStream(ctx, *stream);
    *stream = nullptr;
  }
  if (backEnd->voice) CloseResourceSet(ctx, backEnd->voice);
  backEnd->voice = nullptr;
}

bool SpeakerSupportsLanguage(TtsContext* ctx, const ResourceSet* resources, std::uint8_t language, const Guid& speaker) {
  if (!resources) return false;
  ResourceSet* voice = SelectResourcesByGuid(ctx, resources, speaker);
  if (!voice) return false;
  bool supported = false;
  // With a spectrum model, its language list decides. The kVoiceDataId resource is tried just when
  // that model can't be opened, and then its presence is enough, whatever the language.
  if (ResStream* spectrum = OpenResourceByGuid(ctx, voice, kSpectrumModelId)) {
    Block block;
    supported = FindLanguageBlock(spectrum, language, &block);
    CloseResStream(ctx, spectrum);
  } else if (ResStream* data = OpenResourceByGuid(ctx, voice, kVoiceDataId)) {
    supported = true;
    CloseResStream(ctx, data);
  }
  CloseResourceSet(ctx, voice);
  return supported;
}

std::uint8_t VoiceClassOf(std::int16_t f0) {
  // Picks the nearer of 150 and 220, with a tie going to 0. 180 is 30 and 40 away and gives 0; 190
  // is 40 and 30 away and gives 1; the tie is at 185.
  const int low = f0 - 150, high = f0 - 220;
  return (low < 0 ? -low : low) <= (high < 0 ? -high : high) ? 0 : 1;
}

// Returns 0 on success and -1 on failure, when out may be partly filled. The duration and pitch
// blocks are required for the language.
int SelectVoiceData(BackEndContext* backEnd, SelectedVoice* out, std::uint8_t language) {
  *out = SelectedVoice{};
  if (!ReadDurationBlock(backEnd->durations, language, out)) return -1;
  if (!ReadPitchBlock(backEnd->pitch, language, out)) return -1;
  // A voice without a spectrum stream still succeeds, with the spectrum spans and sample rate left
  // at their defaults.
  if (!backEnd->spectrum) return 0;
  if (!ReadSpectrumBlock(backEnd->spectrum, language, out)) return -1;
  return out->sample_rate == kVoiceSampleRate ? 0 : -1;
}

// A node's first byte tells its kind. Below 0x80 it is a leaf and the byte is the result;
// otherwise its low seven bits number the question, followed by the operand byte and a 16-bit
// offset. Yes jumps to root + offset, no goes on with the node 4 bytes ahead: from a node at 100
// in a tree rooted at 100, offset 9 leads to 109 for yes, and no leads to 104.
int WalkDecisionTree(ResStream* stream, const TreeSpan& tree, const UtteranceAccessor& accessor, std::size_t phone) {
  if (!stream) return -1;
  stream->failed = false;
  FeatureContext context = MakeFeatureContext(accessor, phone);
  std::uint32_t position = tree.root;
  // Offsets can point backwards, so a damaged tree may loop; the step limit ends the walk with -1.
  for (int step = 0; step <= kMaxTreeSteps; ++step) {
    if (position >= tree.end || !SeekResStream(stream, position)) return -1;
    const std::uint8_t q = ReadResU8(stream);
    if (stream->failed) return -1;
    // The stream now stands right behind the leaf byte, where ReadLeafRecord expects to read the
    // record offset.
    if (q < 0x80) return q;
    if (position + 4u > tree.end) return -1;
    context.v = ReadResU8(stream);
    if (EvaluateFeature(&context, q & 0x7F)) {
      position = tree.root + std::uint32_t{ReadResU16(stream)};
    } else {
      // The unread offset needs no skipping, as the next step seeks to its own position.
      position += 4;
    }
    if (stream->failed) return -1;
  }
  return -1;
}

// Call this with the stream right behind a leaf byte, as WalkDecisionTree leaves it. The stored
// offset counts from the start of the records, and the result is a stream offset: records at 1000
// and a stored 20 give 1020, or 1024 when shifted. The signed 64-bit result leaves room for -1
// beside the 32-bit offsets.
std::int64_t ReadLeafRecord(ResStream* stream, const TreeSpan& tree, bool wide, bool shifted, std::uint32_t size) {
  std::uint64_t offset = wide ? ReadResU32(stream) : ReadResU16(stream);
  if (stream->failed) return -1;
  if (shifted) offset += 4;
  // The whole record must lie inside the span, not just its first byte.
  if (offset + size > tree.record_size) return -1;
  return static_cast<std::int64_t>(tree.records + offset);
}

// Goes through the nodes in stored order instead of following branches, so parts that a given
// utterance wouldn't reach are checked as well: question targets must lie inside the tree, and
// leaf records inside the record span.
bool TreeSound(ResStream* stream, const TreeSpan& tree, bool wide, bool shifted, std::uint32_t size) {
  if (!stream || tree.root >= tree.end) return false;
  stream->failed = false;
  // A leaf is its byte plus a record offset of two or four bytes, so 3 or 5 in all.
  const std::uint32_t leafSize = 1 + (wide ? 4u : 2u);
  std::uint32_t position = tree.root;
  // Every node takes three bytes or more, so the walk ends within the tree's size.
  while (position < tree.end) {
    if (!SeekResStream(stream, position)) return false;
    const std::uint8_t q = ReadResU8(stream);
    if (q >= 0x80) {
      if (std::uint64_t{position} + 4 > tree.end) return false;
      ReadResU8(stream);
      if (std::uint64_t{tree.root} + ReadResU16(stream) >= tree.end) return false;
      position += 4;
    } else {
      if (std::uint64_t{position} + leafSize > tree.end) return false;
      if (ReadLeafRecord(stream, tree, wide, shifted, size) < 0) return false;
      position += leafSize;
    }
    if (stream->failed) return false;
  }
  return true;
}

namespace {
// The recorder is shared by the whole process, so one that is set receives the utterances of each
// back end.
UtteranceRecorder g_recorder = nullptr;
void* g_recorder_user = nullptr;
}  // namespace

void SetUtteranceRecorder(UtteranceRecorder recorder, void* user) {
  g_recorder = recorder;
  g_recorder_user = user;
}

void SynthesizeUtterance(TtsContext* ctx, BackEndContext* backEnd, UtteranceAccessor* accessor) {
  // A recorder takes the utterance in place of synthesis, so no work memory is needed. Setting a
  // null recorder switches synthesis back on.
  if (g_recorder) {
    g_recorder(g_recorder_user, *backEnd, *accessor);
    return;
  }
  // The work area lives for one utterance at the bottom of the arena. If it doesn't fit, the call
  // returns without synthesising.
  void* block = ArenaAllocTemp(ctx->arena, sizeof(SynthesisWork));
  if (!block) return;
  auto* work = new (block) SynthesisWork();
  SynthesizeUtteranceIn(ctx, backEnd, work, accessor);
  // Placement new needs the destructor called by hand. Temporary blocks taken in between must be
  // given back by now, since ArenaFreeTemp expects this one to be the last.
  work->~SynthesisWork();
  ArenaFreeTemp(ctx->arena, block, sizeof(SynthesisWork));
}

// Features.

FeatureContext MakeFeatureContext(const UtteranceAccessor& accessor, std::size_t phone) {
  FeatureContext context;
  context.accessor = &accessor;
  context.repeat = accessor.repeat;
  context.p = static_cast<std::uint16_t>(phone);
  context.s = accessor.SyllableOfPhone(phone);
  // A phone outside the syllables, such as a pause, takes the syllable of the phone before it;
  // ToneAtOffset relies on this. Phone 0 has none before it, so there s stays kNoSyllable.
  if (context.s == kNoSyllable && phone > 0) context.s = accessor.SyllableOfPhone(phone - 1);
  return context;
}

// Writes the slot's k into the context before the call; the caller must already have set v. An
// unknown question number answers 0, which sends a tree walk down the no branch.
int EvaluateFeature(FeatureContext* context, int n) {
  if (n < 0 || n >= kFeatureCount) return 0;
  context->k = kFeatureTable[static_cast<std::size_t>(n)].k;
  return kFeatureTable[static_cast<std::size_t>(n)].fn(*context) ? 1 : 0;
}

// a is the break before the syllable and b the one after. The order of the tests matters: a = 4
// with b = 4 gives 5 and not 9, and 9 is left for b of 2 or 3 with a from 2 to 9.
int BoundaryClass(const UtteranceAccessor& accessor, std::size_t s) {
  const std::uint8_t a = accessor.BreakOf(static_cast<std::ptrdiff_t>(s));
  const std::uint8_t b = accessor.BreakOf(static_cast<std::ptrdiff_t>(s + 1));
  if (a >= 10) {
    if (b >= 10) return 3;
    if (b >= 2) return 10;
    // An opening syllable with a break below 2 after it has its own class 1 in utterances of four
    // syllables or more; in shorter ones it shares class 4 with syllables that have a break of 4
    // to 9 before them.
    return accessor.utt->syllable_count >= 4 ? 1 : 4;
  }
  if (b >= 10) return 2;
  if (b >= 4) return 5;
  if (b >= 2 && a >= 2) return 9;
  if (a >= 4) return 4;
  if (a >= 2) return 6;
  if (b >= 2) return 7;
  return 8;
}

bool MatchBoundaryClass(int c, std::uint8_t v) {
  // Operands from 128 name groups: 128 and 130 collect classes with a break of 2 or more before
  // the syllable and less than 2 after it; 129 and 131 collect classes with 2 or more after it.
  // Other values from 128 match nothing.
  switch (v) {
    case 128: return c == 1 || c == 4 || c == 6;
    case 129: return c == 2 || c == 5 || c == 7;
    case 130: return c == 1 || c == 4;
    case 131: return c == 2 || c == 5;
    default: return v < 128 && c == v;
  }
}

bool PhoneInClass(PhoneId phone, std::uint8_t c) {
  // The range check on phone comes first because bitset::test throws for a position past its end.
  if (c < kPhoneClassCount) return phone < kPhoneCount && ClassMembersTable()[c].test(phone);
  // Classes 247 to 250 follow from the phone predicates and 251 to 255 from literal phone numbers,
  // so phones 243 to 246 must keep their numbers. 242 to 246 match nothing as class numbers.
  switch (c) {
    case 247: return IsConsonantPhone(phone);
    case 248: return IsVowelPhone(phone);
    case 249: return IsConsonantPhone(phone) && !IsEnglishGlide(phone);
    case 250: return IsVowelPhone(phone) || IsEnglishGlide(phone);
    case 251: return phone == 243 || phone == 244;
    case 252: return phone == 244 || phone == 245;
    case 253: return phone == 245 || phone == 246;
    case 254: return phone == 244 || phone == 246;
    case 255: return phone >= 243 && phone <= 246;
    default: return false;
  }
}

bool ToneInClass(std::uint8_t tone, std::uint8_t c) {
  if (c >= std::size(kToneClasses) || tone == 0) return false;
  for (std::uint8_t t : kToneClasses[c]) {
    if (t == tone) return true;
  }
  return false;
}

bool CategoryInRange(std::uint8_t category, std::uint8_t c) {
  // The class number is an operand from voice data, so one past the table matches nothing instead
  // of reading beyond it.
  return c < std::size(kCategoryRanges) && category >= kCategoryRanges[c][0] && category <= kCategoryRanges[c][1];
}

}  // namespace karavel::speech

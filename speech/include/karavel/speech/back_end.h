#pragma once
// The acoustic back end's view of a speaker's voice: the three model streams (durations, pitch,
// spectrum) with one block per language, the choice of a block, the decision trees and the
// context features their questions ask.
//
// Model stream layout (little-endian): u16 block count, then blocks of {u32 size (from the size
// field to the next block), u16 language count m, m u16 language ids, fields}. A block serves a
// language when the low byte of one of its ids equals it; its fields follow the whole id list.
//   durations: u16 -, u16 flags, u16 state-tree size X, u16 -, u8 -, u16 Y, Y bytes of state
//              records, the state tree (X + 1 bytes), u16 Z, Z bytes of phone records, the phone tree
//   pitch:     u16 -, u16 flags, u16 F0 reference (Hz), u16 tree sizes[5], then per state
//              {u16 record size, records, tree}
//   spectrum:  u16 -, u16 flags, u16 sample rate, u16 tree sizes[5], then per state
//              {u32 record size, records, tree}
// Flag bit 15: record offsets are 4 larger.
//
// Tree byte code: a byte q >= 0x80 asks feature q & 0x7F with the next byte as question value;
// "yes" continues at root + the following u16, "no" right behind it. A byte below 0x80 is a leaf
// followed by its record offset (u16; u32 in the spectrum model).
#include <cstddef>
#include <cstdint>

#include "karavel/speech/guid.h"
#include "karavel/speech/resource.h"
#include "karavel/speech/utterance_accessor.h"

namespace karavel::speech {

class AudioSink;
class EventSink;
class OutputGate;
struct VoiceControls;

inline constexpr Guid kDurationModelId = MakeGuid("{5F07ED22-A7B0-4D92-8689-6F2563C4BA5B}");
inline constexpr Guid kPitchModelId = MakeGuid("{2C258D39-3825-405A-8485-61A89D32CC8F}");
inline constexpr Guid kSpectrumModelId = MakeGuid("{98FB194B-582D-4EC0-995A-5EA14F64F1C9}");
inline constexpr Guid kVoiceDataId = MakeGuid("{66C2F58F-B3FB-4E4F-B99B-61F44F0FBE28}");

inline constexpr std::uint8_t kMandarinLanguage = 1;
inline constexpr std::uint8_t kEnglishLanguage = 2;
inline constexpr std::uint16_t kVoiceSampleRate = 16000;
inline constexpr std::uint16_t kRecordOffsetFlag = 0x8000;
inline constexpr int kStateCount = 5;
// Longest walk through a tree: deeper (or cyclic) trees are damaged.
inline constexpr int kMaxTreeSteps = 256;

struct BackEndContext {
  ResourceSet* voice = nullptr;
  ResStream* durations = nullptr;
  ResStream* pitch = nullptr;
  ResStream* spectrum = nullptr;
  AudioSink* audio = nullptr;
  OutputGate* gate = nullptr;  // mutes the format changes while the output voice is off
  VoiceControls* controls = nullptr;
  EventSink** event_slot = nullptr;
  const std::uint8_t* display_form = nullptr;
};

// A tree: where its root and its record area lie in the stream, and where it ends.
struct TreeSpan {
  std::uint32_t records = 0;
  std::uint32_t record_size = 0;
  std::uint32_t root = 0;
  std::uint32_t end = 0;
};

// The block SelectVoiceData chose.
struct SelectedVoice {
  std::int16_t f0_reference = 0;
  std::uint8_t voice_class = 0;
  bool duration_offsets = false, pitch_offsets = false, spectrum_offsets = false;  // flag bit 15
  std::uint16_t sample_rate = 0;
  TreeSpan phone_duration, state_duration;
  TreeSpan pitch[kStateCount], spectrum[kStateCount];
};

void OpenBackEnd(TtsContext* ctx, BackEndContext* backEnd, const ResourceSet* resources, const Guid& speaker,
                 AudioSink* audio, VoiceControls* controls, EventSink** eventSlot, const std::uint8_t* displayForm);
// Closes whatever was opened, in reverse order.
void CloseBackEnd(TtsContext* ctx, BackEndContext* backEnd);
bool SpeakerSupportsLanguage(TtsContext* ctx, const ResourceSet* resources, std::uint8_t language, const Guid& speaker);

// 0 when every model has a sound block for the language and the spectrum is at 16000 Hz; -1 when
// a model lacks the block, a block does not fit its stream, the rate differs, or the spectrum model
// is absent.
int SelectVoiceData(BackEndContext* backEnd, SelectedVoice* out, std::uint8_t language);
// 0 = voice class of a lower F0 reference, 1 of a higher one.
std::uint8_t VoiceClassOf(std::int16_t f0);

// The leaf byte the walk reaches, the stream positioned after it; -1 when the tree is damaged (a
// jump or read outside it, or more than kMaxTreeSteps questions).
int WalkDecisionTree(ResStream* stream, const TreeSpan& tree, const UtteranceAccessor& accessor, std::size_t phone);
// The record offset after a leaf (u16, or u32 when wide), checked against the record area: the
// absolute stream offset of a record of `size` bytes, or -1.
std::int64_t ReadLeafRecord(ResStream* stream, const TreeSpan& tree, bool wide, bool shifted, std::uint32_t size);
// Whether every node of a tree lies inside it, read in order from its root: each question's "yes"
// leads inside the tree and each leaf's record of `size` bytes lies inside the record area. A walk
// then never leaves the tree, and no leaf gives silence for want of its record.
bool TreeSound(ResStream* stream, const TreeSpan& tree, bool wide, bool shifted, std::uint32_t size);

// Hands a finished utterance to the synthesis driver (synthesis.h), in a work area taken from the
// arena for the utterance. An installed recorder (test support) receives each utterance instead,
// and nothing is sounded.
using UtteranceRecorder = void (*)(void* user, const BackEndContext& backEnd, const UtteranceAccessor& accessor);
void SetUtteranceRecorder(UtteranceRecorder recorder, void* user);
void SynthesizeUtterance(TtsContext* ctx, BackEndContext* backEnd, UtteranceAccessor* accessor);

struct FeatureContext {
  const UtteranceAccessor* accessor = nullptr;
  std::int32_t repeat = 0;
  std::uint16_t p = 0;
  std::uint8_t s = 0;
  std::int8_t k = 0;
  std::uint8_t v = 0;
};
FeatureContext MakeFeatureContext(const UtteranceAccessor& accessor, std::size_t phone);
inline constexpr int kFeatureCount = 87;
// Nonzero for true; features outside the table answer false.
int EvaluateFeature(FeatureContext* context, int n);

int BoundaryClass(const UtteranceAccessor& accessor, std::size_t s);
bool MatchBoundaryClass(int c, std::uint8_t v);
bool PhoneInClass(PhoneId phone, std::uint8_t c);
bool ToneInClass(std::uint8_t tone, std::uint8_t c);
bool CategoryInRange(std::uint8_t category, std::uint8_t c);

}  // namespace karavel::speech

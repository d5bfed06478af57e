#pragma once
// Parameters of the speech engine: the numeric ids callers use, the named parameters behind them
// and the listener chain through which a named parameter reaches every module that cares.
//
// A named parameter is one GB constant (karavel/speech/gb_literals.h) with one value. The engine
// keeps no table of values: setting a named parameter calls every listener, newest first, and each
// module keeps what it needs. Listeners recognise a parameter by the address of its constant.
#include <array>
#include <cstdint>

#include "karavel/speech/arena.h"
#include "karavel/speech/gb_literals.h"
#include "karavel/speech/guid.h"

namespace karavel::speech {

// Parameter values are pointer-wide: some of them are addresses (a speaker's identifier, a text,
// an effect record, a callback).
using ParamValue = std::intptr_t;
using ParamName = const GbText*;

// Result codes of the engine's operations.
enum TtsCode : std::uint16_t {
  kTtsOk = 0,
  kTtsRefusedValue = 0x8000,    // id 258 with value 2
  kTtsReservedId = 0x8001,      // id 260
  kTtsBadInstance = 0x8002,     // null instance or signature mismatch
  kTtsBadArgument = 0x8003,     // null work area, descriptors or out pointer; a bad descriptor or file
  kTtsWorkTooSmall = 0x8004,    // work area below the minimum, or exhausted while creating
  kTtsWrongState = 0x8005,      // running when it must be idle, or the other way round
  kTtsUnknownId = 0x8006,       // an id outside the table, or one that cannot be set or read
  kTtsBadValue = 0x8007,        // a value outside the id's range
};

// Numeric parameter ids.
enum ParamId : std::uint32_t {
  kIdNotifyCallback = 0,
  kIdLanguage = 256,
  kIdInputCodePage = 257,
  kIdMarkup = 258,
  kIdTextRange = 259,
  kIdReserved = 260,
  kIdPinyinInput = 261,
  kIdInputMode = 512,
  kIdTextAddress = 513,
  kIdTextLength = 514,
  kIdInputPullCallback = 515,
  kIdProgressPosition = 516,
  kIdProgressLength = 517,
  kIdProgressCallback = 518,
  kIdReadPunctuation = 768,
  kIdNameReading = 769,
  kIdNumberStrategy = 770,
  kIdReadingOfOne = 771,
  kIdGivenProsody = 772,
  kIdOutputVoice = 1024,
  kIdAudioCallback = 1025,
  kIdDisplayForm = 1026,
  kIdEventCallback = 1027,
  kIdSpeaker = 1280,
  kIdStyle = 1281,
  kIdSpeed = 1282,
  kIdPitch = 1283,
  kIdVolume = 1284,
  kIdEffectPreset = 1536,
  kIdAmplitudeModulation = 1537,
  kIdFeedbackEcho = 1538,
  kIdMultiTapDelay = 1539,
  kIdModulatedDelay = 1540,
  kIdFrequencyChange = 1541,
};

// The speakers, by number; the value of "TTS 发音人" is the address of one of these identifiers.
struct SpeakerEntry {
  std::uint8_t number;
  Guid id;
};
inline constexpr std::size_t kSpeakerCount = 21;
extern const std::array<SpeakerEntry, kSpeakerCount> kSpeakerTable;
const SpeakerEntry* FindSpeaker(int number);
// The speaker whose table entry's identifier lies at `address`, or null.
const SpeakerEntry* SpeakerAt(ParamValue address);

// The value of "语种" is the address of one of these 3-byte codes (language 1, 2, 3).
using LanguageCode = std::array<std::uint8_t, 3>;
extern const std::array<LanguageCode, 3> kLanguageCodes;

// A listener gets (context, its user data, name, value) and returns a 16-bit code.
using ParamListenerFn = std::uint16_t (*)(TtsContext* context, void* user, ParamName name, ParamValue value);

struct ParamListener {
  ParamListenerFn callback;
  void* user;
  ParamListener* next;
};

// The named-parameter store: the head of the listener chain.
struct ParamStore {
  ParamListener* head = nullptr;
};

// Pushes a listener at the head (taken from the arena); false when the arena is exhausted.
bool AddParamListener(TtsContext* context, ParamStore* store, ParamListenerFn callback, void* user);
// Pops the head listener: owners remove their listeners in the reverse order of adding them.
void RemoveParamListener(TtsContext* context, ParamStore* store);
// Calls every listener, head first; returns the last listener's result (0 when there is none).
std::uint16_t NotifyParamListeners(TtsContext* context, ParamStore* store, ParamName name, ParamValue value);

}  // namespace karavel::speech

// Numeric parameters of the engine and the instance's own listener, which mirrors the named
// parameters into the instance and reports their changes to the host.
#include <cstring>

#include "karavel/speech/engine.h"
#include "karavel/speech/fixed_point.h"

namespace karavel::speech {
namespace {

bool SignatureMatches(const TtsInstance* instance) {
  return instance && instance->signature == GuidBytes(kInstanceSignature);
}

// Both ends belong to the range.
bool InRange(ParamValue v, ParamValue low, ParamValue high) { return v >= low && v <= high; }

// The setters below change named parameters through this call. OnParamChanged, itself on the list,
// then writes the instance field, so the field and the other listeners stay in step.
std::uint16_t Notify(TtsInstance& in, ParamName name, ParamValue value) {
  return NotifyParamListeners(in.context, &in.params, name, value);
}

// Sets a named parameter when the value lies in [low, high].
std::uint16_t SetNamedInRange(TtsInstance& in, ParamName name, ParamValue value, ParamValue low, ParamValue high) {
  if (!InRange(value, low, high)) return kTtsBadValue;
  Notify(in, name, value);
  return kTtsOk;
}

// The index is the number the host uses, the entry is the value listeners receive. Mirror searches
// the same table to go back.
constexpr ParamValue kTextRangeValues[4] = {0, 0x10001, 0x10002, 0x10005};

// Ids whose value may only change while no run is active.
bool IdleOnly(std::uint32_t id) {
  // A run reads these while it works: a new text address half-way, for instance, would change the
  // buffer under BufferInputSource. TtsSetParam answers kTtsWrongState for them during a run.
  switch (id) {
    case kIdNotifyCallback: case kIdInputCodePage: case kIdInputMode: case kIdTextAddress: case kIdTextLength:
    case kIdInputPullCallback: case kIdProgressCallback: case kIdAudioCallback: case kIdEventCallback:
      return true;
    default:
      return false;
  }
}

// Ties an effect id to its flag bit and to the place and size of its record inside the instance.
struct EffectSlot {
  std::uint32_t id;
  std::uint8_t flag;
  std::uint8_t* record;
  std::size_t size;
};

// The callers pass effect ids alone, so the default case stands for the frequency change.
EffectSlot EffectSlotOf(TtsInstance& in, std::uint32_t id) {
  EffectBlock& e = in.effects;
  switch (id) {
    case kIdAmplitudeModulation: return {id, kEffectAmplitude, e.amplitude, sizeof e.amplitude};
    case kIdFeedbackEcho: return {id, kEffectEcho, e.echo, sizeof e.echo};
    case kIdMultiTapDelay: return {id, kEffectMultiTap, e.multi_tap, sizeof e.multi_tap};
    case kIdModulatedDelay: return {id, kEffectModulated, e.modulated, sizeof e.modulated};
    default: return {id, kEffectFrequency, e.frequency, sizeof e.frequency};
  }
}

// Records whose numbers would run the effects outside their arrays are refused.
bool EffectRecordSound(std::uint32_t id, const std::uint8_t* r) {
  // The count is used as an index limit for the gain and delay arrays; a count equal to kMaxTaps
  // still fits.
  if (id == kIdMultiTapDelay) return r[1] <= kMaxTaps;
  if (id == kIdFrequencyChange) {
    // Low byte first: 0xF4, 0x01 is 500, which lies within 1 to 20000.
    const unsigned rate = r[2] | r[3] << 8;
    return r[0] <= 90 && rate >= 1 && rate <= 20000;
  }
  // What the other records ask for is limited by the buffer, and SetupVoiceEffects measures that.
  return true;
}

// This effect needs no delay line, so SetupVoiceEffects is not involved. Listeners receive the
// address of the record, or 0 when a null record switches the effect off.
std::uint16_t SetFrequencyChange(TtsInstance& in, const std::uint8_t* record) {
  EffectSlot slot = EffectSlotOf(in, kIdFrequencyChange);
  if (!record) {
    in.effect_flags &= ~kEffectFrequency;
    Notify(in, &gb::kParamFrequencyChange, 0);
    return kTtsOk;
  }
  if (!EffectRecordSound(kIdFrequencyChange, record)) return kTtsBadValue;
  // Copied before the notification, because listeners are given the instance's copy and not the
  // host's pointer.
  std::memcpy(slot.record, record, slot.size);
  in.effect_flags |= kEffectFrequency;
  Notify(in, &gb::kParamFrequencyChange, reinterpret_cast<ParamValue>(slot.record));
  return kTtsOk;
}

// A null record switches the effect off, any other replaces its settings. Effects already on stay
// on, so their delay lines have to fit in the buffer together.
std::uint16_t SetEffect(TtsInstance& in, std::uint32_t id, const std::uint8_t* record) {
  if (id == kIdFrequencyChange) return SetFrequencyChange(in, record);
  EffectSlot slot = EffectSlotOf(in, id);
  // Taken before anything changes. If the new layout does not fit, the records, the state and the
  // flags all go back, and the old effects continue with their lines intact.
  const EffectBlock saved = in.effects;
  const std::uint8_t saved_flags = in.effect_flags;
  if (record) {
    if (!EffectRecordSound(id, record)) return kTtsBadValue;
    std::memcpy(slot.record, record, slot.size);
    in.effect_flags |= slot.flag;
  } else {
    in.effect_flags &= ~slot.flag;
  }
  // Needed after switching off as well, since the remaining lines move and the block grows.
  if (SetupVoiceEffects(in)) return kTtsOk;
  in.effects = saved;
  in.effect_flags = saved_flags;
  return kTtsBadValue;
}

// The records of the effect presets 1-7.
constexpr std::uint8_t kPresetAmplitude[4] = {0xD0, 0x07, 20, 100};   // 2000 ms, 20 %, 100 %
// Share 51 %, level 49 %, then the delay with its low byte first: 0x05DC is 1500, or 2400 samples
// at 16000 Hz.
constexpr std::uint8_t kPresetEchoSoft[4] = {51, 49, 0xDC, 0x05};     // 1500 x 0.1 ms
// At 16000 Hz the line is just 38 samples long. With 96 % coming back on each pass, the echoes
// merge into a ringing tone near 421 Hz.
constexpr std::uint8_t kPresetEchoMetal[4] = {100, 96, 24, 0};         // 2.4 ms
// Taps at 14 %, direct sound at 70 %, delays from 20 to 36 ms, base frequency 1 Hz and a spread of
// 45 %. The fifth byte is not read by SetUpModulated.
constexpr std::uint8_t kPresetModulatedA[7] = {14, 70, 20, 36, 4, 1, 45};
// Stronger taps at 75 % over 25 % direct sound, with short delays of 2 to 7 ms and a base of 14
// Hz.
constexpr std::uint8_t kPresetModulatedB[7] = {75, 25, 2, 7, 1, 14, 1};
// An overall level of 10 % and five taps. Gains fill bytes 2 to 17 and delays in milliseconds
// bytes 18 to 33, so the first tap is 97 % at 15 ms. The fifth has gain 0 and adds nothing.
constexpr std::uint8_t kPresetMultiTap[34] = {10, 5, 97, 95, 84, 94, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                              15, 22, 91, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t kPresetFrequency[4] = {70, 0, 0xF4, 0x01};      // 500

// A preset replaces whatever effects were on, including those set one by one. The range is checked
// first, so a refused number leaves them running. Preset 0 just switches everything off.
std::uint16_t ApplyEffectPreset(TtsInstance& in, ParamValue preset) {
  if (!InRange(preset, 0, 7)) return kTtsBadValue;
  in.effect_flags = 0;
  // Clearing the flag does not reach the listeners, so they are told separately that the frequency
  // change has ended.
  Notify(in, &gb::kParamFrequencyChange, 0);
  switch (preset) {
    case 1: return SetEffect(in, kIdAmplitudeModulation, kPresetAmplitude);
    case 2: return SetEffect(in, kIdFeedbackEcho, kPresetEchoSoft);
    case 3: return SetEffect(in, kIdFeedbackEcho, kPresetEchoMetal);
    case 4: return SetEffect(in, kIdModulatedDelay, kPresetModulatedA);
    case 5: return SetEffect(in, kIdModulatedDelay, kPresetModulatedB);
    case 6: return SetEffect(in, kIdMultiTapDelay, kPresetMultiTap);
    case 7: return SetEffect(in, kIdFrequencyChange, kPresetFrequency);
    // Preset 0 still needs a new layout, which gives the whole buffer to the block.
    default: return SetupVoiceEffects(in) ? kTtsOk : kTtsBadValue;
  }
}

std::uint16_t SetSpeaker(TtsInstance& in, ParamValue value) {
  std::uint16_t result = kTtsOk;
  int preset = 0;
  // A number from the speaker table wins. Failing that, 51 to 55 choose voice-change presets 1 to
  // 5, so 53 becomes preset 3. The range test comes before the cast, so a large value cannot be
  // cut down to a valid number.
  if (const SpeakerEntry* s = InRange(value, 1, 99) ? FindSpeaker(static_cast<int>(value)) : nullptr) {
    Notify(in, &gb::kParamSpeaker, reinterpret_cast<ParamValue>(&s->id));
  } else if (InRange(value, 51, 55)) {
    preset = static_cast<int>(value - 50);
  } else {
    result = kTtsBadValue;
  }
  // Runs on every path: choosing a real speaker passes 0 and so ends a preset that was active.
  ApplyVoiceChangePreset(in.context, &in.params, preset);
  return result;
}

// Speed and pitch are left alone while a voice-change preset holds them.
std::uint16_t SetPresetHeld(TtsInstance& in, ParamName name, ParamValue value) {
  if (!InRange(value, -32768, 32767)) return kTtsBadValue;
  // While a preset holds the value the call still returns kTtsOk, but the new number is not kept
  // for later.
  if (in.voice_change == 0) Notify(in, name, value);
  return kTtsOk;
}

// Both sources are members of the instance, so switching just moves a pointer. Mode 0 reads the
// text address and length, mode 1 calls the pull callback.
std::uint16_t SetInputMode(TtsInstance& in, ParamValue value) {
  in.input_mode = value;
  if (value == 0) {
    in.input = &in.buffer_input;
  } else if (value == 1) {
    in.input = &in.pull_input;
  } else {
    return kTtsBadValue;
  }
  return kTtsOk;
}

// Accepts the code pages that have a decoder slot. Without a selector the choice is kept in the
// instance, and TtsGetParam looks in the same place.
std::uint16_t SetInputCodePage(TtsInstance& in, ParamValue value) {
  for (std::uint16_t page : kDecoderCodePages) {
    if (value != page) continue;
    if (in.selector) {
      in.selector->SetCodePage(page);
    } else {
      in.fallback_code_page = page;
    }
    return kTtsOk;
  }
  return kTtsBadValue;
}

// One integer type carries every kind of value: numbers, addresses and callbacks. Settings backed
// by a named parameter go through Notify; those that concern this instance alone are stored
// directly.
std::uint16_t ApplySetting(TtsInstance& in, std::uint32_t id, ParamValue v) {
  if (IdleOnly(id) && in.running) return kTtsWrongState;
  switch (id) {
    case kIdNotifyCallback: in.notify = ValueCallback<std::remove_pointer_t<NotifyCallback>>(v); return kTtsOk;
    case kIdLanguage:
      if (!InRange(v, 1, 3)) return kTtsBadValue;
      // The host counts languages from 1 and the table from 0. Listeners receive the address of
      // the table entry, not the number.
      Notify(in, &gb::kParamLanguage, reinterpret_cast<ParamValue>(&kLanguageCodes[v - 1]));
      return kTtsOk;
    case kIdInputCodePage: return SetInputCodePage(in, v);
    case kIdMarkup:
      // The value 2 has a result code of its own, while other values outside 0 and 1 give
      // kTtsBadValue.
      if (v == 2) return kTtsRefusedValue;
      return SetNamedInRange(in, &gb::kParamMarkup, v, 0, 1);
    case kIdTextRange:
      if (!InRange(v, 0, 3)) return kTtsBadValue;
      Notify(in, &gb::kParamTextRange, kTextRangeValues[v]);
      return kTtsOk;
    case kIdReserved: return kTtsReservedId;
    // No range check is needed for the mirrored field, because Mirror turns any nonzero value into
    // 1.
    case kIdPinyinInput: Notify(in, &gb::kParamPinyinInput, v); return kTtsOk;
    case kIdInputMode: return SetInputMode(in, v);
    // The address is stored and the text is not copied, so the host must keep the buffer in place
    // until the run is over.
    case kIdTextAddress: in.text = reinterpret_cast<const std::uint8_t*>(v); return kTtsOk;
    case kIdTextLength: in.text_length = static_cast<std::uint32_t>(v); return kTtsOk;
    case kIdInputPullCallback: in.input_pull = ValueCallback<std::remove_pointer_t<InputPullCallback>>(v); return kTtsOk;
    case kIdProgressCallback: in.progress = ValueCallback<std::remove_pointer_t<ProgressCallback>>(v); return kTtsOk;
    case kIdReadPunctuation: Notify(in, &gb::kParamReadPunctuation, v); return kTtsOk;
    case kIdNameReading: Notify(in, &gb::kParamNameReading, v); return kTtsOk;
    case kIdNumberStrategy: return SetNamedInRange(in, &gb::kParamNumberStrategy, v, 0, 2);
    case kIdReadingOfOne: return SetNamedInRange(in, &gb::kParamReadingOfOne, v, 0, 1);
    case kIdGivenProsody: Notify(in, &gb::kParamGivenProsody, v); return kTtsOk;
    case kIdOutputVoice: Notify(in, &gb::kParamOutputVoice, v); return kTtsOk;
    case kIdAudioCallback: in.audio = ValueCallback<std::remove_pointer_t<AudioCallback>>(v); return kTtsOk;
    case kIdDisplayForm: return SetNamedInRange(in, &gb::kParamDisplayForm, v, 0, 1);
    case kIdEventCallback: in.event = ValueCallback<std::remove_pointer_t<EventCallback>>(v); return kTtsOk;
    case kIdSpeaker: return SetSpeaker(in, v);
    case kIdStyle: return SetNamedInRange(in, &gb::kParamStyle, v, 0, 2);
    case kIdSpeed: return SetPresetHeld(in, &gb::kParamSpeed, v);
    case kIdPitch: return SetPresetHeld(in, &gb::kParamPitch, v);
    case kIdVolume: return SetNamedInRange(in, &gb::kParamVolume, v, -32768, 32767);
    case kIdEffectPreset: return ApplyEffectPreset(in, v);
    case kIdAmplitudeModulation: case kIdFeedbackEcho: case kIdMultiTapDelay: case kIdModulatedDelay:
    case kIdFrequencyChange:
      // The value is the address of a record, and 0 switches the effect off.
      return SetEffect(in, id, reinterpret_cast<const std::uint8_t*>(v));
    // The progress position and length also end up here, since they can be read but not set.
    default: return kTtsUnknownId;
  }
}

// The value a reported kind of named parameter stands for, with its numeric id; false for the
// kinds that are mirrored without a report.
bool Mirror(TtsInstance& in, ParamName name, ParamValue value, std::uint32_t* id, ParamValue* stored) {
  auto flag = [](ParamValue v) -> std::uint32_t { return v != 0 ? 1 : 0; };
  if (name == &gb::kParamLanguage) {
    for (int i = 0; i < 3; ++i) {
      const auto* code = reinterpret_cast<const std::uint8_t*>(value);
      // Three bytes decide the match. An unknown or null code leaves the language as it was, and
      // the old number is then what gets reported.
      if (code && std::memcmp(code, kLanguageCodes[i].data(), 3) == 0) in.language = static_cast<std::uint8_t>(i + 1);
    }
    *id = kIdLanguage, *stored = in.language;
  } else if (name == &gb::kParamSpeaker) {
    // The value is an address, which SpeakerAt resolves to a table entry; without one the previous
    // speaker number stays.
    if (const SpeakerEntry* s = SpeakerAt(value)) in.speaker = s->number;
    *id = kIdSpeaker, *stored = in.speaker;
  } else if (name == &gb::kParamStyle) {
    *id = kIdStyle, *stored = in.style = static_cast<std::uint8_t>(value);
  } else if (name == &gb::kParamNumberStrategy) {
    *id = kIdNumberStrategy, *stored = in.number_strategy = static_cast<std::uint8_t>(value);
  } else if (name == &gb::kParamReadingOfOne) {
    *id = kIdReadingOfOne, *stored = in.reading_of_one = static_cast<std::uint8_t>(value);
  } else if (name == &gb::kParamMarkup) {
    *id = kIdMarkup, *stored = in.markup = static_cast<std::uint8_t>(value);
  } else if (name == &gb::kParamTextRange) {
    // The low byte is the fallback for a value outside the table. A listed one is replaced by its
    // index, so 0x10005 is reported as 3.
    std::uint8_t range = static_cast<std::uint8_t>(value);
    for (std::uint8_t i = 0; i < 4; ++i) {
      if (value == kTextRangeValues[i]) range = i;
    }
    *id = kIdTextRange, *stored = in.text_range = range;
  } else if (name == &gb::kParamPinyinInput) {
    *id = kIdPinyinInput, *stored = in.pinyin_input = flag(value);
  } else if (name == &gb::kParamNameReading) {
    *id = kIdNameReading, *stored = in.name_reading = flag(value);
  } else if (name == &gb::kParamReadPunctuation) {
    *id = kIdReadPunctuation, *stored = in.read_punctuation = flag(value);
  } else if (name == &gb::kParamGivenProsody) {
    *id = kIdGivenProsody, *stored = in.given_prosody = flag(value);
  } else if (name == &gb::kParamOutputVoice) {
    *id = kIdOutputVoice, *stored = in.output_voice = flag(value);
  } else if (name == &gb::kParamDisplayForm) {
    *id = kIdDisplayForm, *stored = in.display_form = value;
  } else if (name == &gb::kParamVolume) {
    // Values from markup may lie outside the 16-bit range; they are clipped, never wrapped.
    *id = kIdVolume, *stored = in.volume = Saturate16(value);
  } else if (name == &gb::kParamSpeed) {
    *id = kIdSpeed, *stored = in.speed = Saturate16(value);
  } else if (name == &gb::kParamPitch) {
    *id = kIdPitch, *stored = in.pitch = Saturate16(value);
  } else {
    // The caller then returns without calling the host.
    return false;
  }
  return true;
}

}  // namespace

// The single place where named parameters reach the instance fields, whoever changed them. The
// four kinds handled first are internal and are not reported to the host; the rest go through
// Mirror. It returns 0 in every case, and a refusal by the host acts through the stop code
// instead.
std::uint16_t OnParamChanged(TtsContext*, void* user, ParamName name, ParamValue value) {
  TtsInstance& in = *static_cast<TtsInstance*>(user);
  if (name == &gb::kParamTimbre) {
    in.timbre_ratio = static_cast<std::uint16_t>(ScaleCurveFalling(Saturate16(value)));
    in.format_code = 0;  // the next audio block sets the resampler up again
    return 0;
  }
  if (name == &gb::kParamVoiceChange) {
    in.voice_change = static_cast<std::uint8_t>(value);
    return 0;
  }
  if (name == &gb::kParamRunState) {
    in.run_state = static_cast<std::int32_t>(value);
    return 0;
  }
  if (name == &gb::kParamEffectMode) {
    // ApplyEffectPreset sends notifications of its own, which come back into this function. The
    // flag marks them as internal, and the former value is put back because this may already be
    // running inside TtsSetParam.
    const bool was_setting = in.setting;
    in.setting = true;
    ApplyEffectPreset(in, value);
    in.setting = was_setting;
    return 0;
  }
  std::uint32_t id = 0;
  ParamValue stored = 0;
  if (!Mirror(in, name, value, &id, &stored)) return 0;
  // The host hears of changes it did not make through TtsSetParam, such as those that come from
  // markup. A nonzero answer stops the run.
  if (!in.setting && in.notify) in.TakeHostResult(in.notify(in.host_user, id, stored));
  return 0;
}

// The flag keeps OnParamChanged from reporting the host's own change back to it. It is restored
// and not simply cleared, so a nested call does not end the quiet period of the outer one.
std::uint16_t TtsSetParam(TtsInstance* in, std::uint32_t id, ParamValue value) {
  if (!SignatureMatches(in)) return kTtsBadInstance;
  const bool was_setting = in->setting;
  in->setting = true;
  const std::uint16_t result = ApplySetting(*in, id, value);
  in->setting = was_setting;
  return result;
}

// Reads the mirrored fields, so it shows what listeners were last told, including changes made
// during a run. Nothing is written to the result when the id is reserved or unknown.
std::uint16_t TtsGetParam(TtsInstance* in, std::uint32_t id, ParamValue* value) {
  if (!SignatureMatches(in)) return kTtsBadInstance;
  if (!value) return kTtsBadArgument;
  // Returns the address of the record inside the instance, not a copy, so its bytes change with
  // the next setting. An effect that is off reads as 0 even though its old record is still stored.
  const auto effect_record = [&](std::uint32_t effect_id) -> ParamValue {
    const EffectSlot slot = EffectSlotOf(*in, effect_id);
    return (in->effect_flags & slot.flag) ? reinterpret_cast<ParamValue>(slot.record) : 0;
  };
  const bool preset_held = in->voice_change != 0;
  switch (id) {
    case kIdNotifyCallback: *value = CallbackValue(in->notify); break;
    case kIdLanguage: *value = in->language; break;
    // With a selector the answer is the selector's own page, which may differ from the one the
    // host set.
    case kIdInputCodePage: *value = in->selector ? in->selector->GetCodePage() : in->fallback_code_page; break;
    case kIdMarkup: *value = 0; break;
    case kIdTextRange: *value = in->text_range; break;
    case kIdReserved: return kTtsReservedId;
    case kIdPinyinInput: *value = in->pinyin_input; break;
    case kIdInputMode: *value = in->input_mode; break;
    case kIdTextAddress: *value = reinterpret_cast<ParamValue>(in->text); break;
    case kIdTextLength: *value = in->text_length; break;
    case kIdInputPullCallback: *value = CallbackValue(in->input_pull); break;
    case kIdProgressPosition: *value = in->progress_position; break;
    case kIdProgressLength: *value = in->progress_length; break;
    case kIdProgressCallback: *value = CallbackValue(in->progress); break;
    case kIdReadPunctuation: *value = in->read_punctuation; break;
    case kIdNameReading: *value = in->name_reading; break;
    case kIdNumberStrategy: *value = in->number_strategy; break;
    case kIdReadingOfOne: *value = in->reading_of_one; break;
    case kIdGivenProsody: *value = in->given_prosody; break;
    // Stored as a flag: the default of -1 set at creation reads back as 1.
    case kIdOutputVoice: *value = in->output_voice; break;
    case kIdAudioCallback: *value = CallbackValue(in->audio); break;
    case kIdDisplayForm: *value = in->display_form; break;
    case kIdEventCallback: *value = CallbackValue(in->event); break;
    // Gives back the number SetSpeaker accepts: preset 3 reads as 53, and the real speaker number
    // shows again once the preset ends.
    case kIdSpeaker: *value = preset_held ? in->voice_change + 50 : in->speaker; break;
    case kIdStyle: *value = in->style; break;
    // The signed number is returned as 16 bits, so -100 reads as 65436 and the host has to convert
    // it back to a signed 16-bit value. While a preset holds speed and pitch, both read as 0.
    case kIdSpeed: *value = preset_held ? 0 : static_cast<std::uint16_t>(in->speed); break;
    case kIdPitch: *value = preset_held ? 0 : static_cast<std::uint16_t>(in->pitch); break;
    // Volume has the same 16-bit form but is not held by a preset.
    case kIdVolume: *value = static_cast<std::uint16_t>(in->volume); break;
    case kIdAmplitudeModulation: case kIdFeedbackEcho: case kIdMultiTapDelay: case kIdModulatedDelay:
    case kIdFrequencyChange:
      *value = effect_record(id);
      break;
    default: return kTtsUnknownId;
  }
  return kTtsOk;
}

}  // namespace karavel::speech

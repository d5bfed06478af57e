/*
 * Creates, runs and destroys an engine instance that lives inside a work area supplied by the
 * host, and feeds it text. Creation builds the arena, the instance, the resource caches, the
 * parameter listener, the output gate and the modules in that order, and any failure goes back
 * through one shared teardown. A run rewinds the input, clears the results of the last run and
 * hands control to the text controller until it returns. Text comes either from a host buffer or
 * from a pull callback read through a small window. The run state and the stop code are the shared
 * means of ending a run early.
 */
#include "karavel/speech/engine.h"

#include <cstring>
#include <thread>

namespace karavel::speech {
namespace {

bool SignatureMatches(const TtsInstance* instance) {
  return instance && instance->signature == GuidBytes(kInstanceSignature);
}

// Builds one module when its factory exists; false when the factory ran out of arena.
template <class T, class Factory, class... Args>
bool MakeModule(T*& slot, Factory factory, TtsInstance& instance, Args... args) {
  // A missing factory is not an error: the module is simply left out, and TtsRun tests for the
  // selector and the text controller before using them.
  if (!factory) return true;
  slot = factory(instance, args...);
  return slot != nullptr;
}

template <class T>
void DestroyModule(TtsContext* context, T*& module) {
  if (module) module->Destroy(context);
  module = nullptr;
}

// Building stops at the first failure, so the later slots stay unfilled and TearDown skips them.
// TearDown mirrors this order, so a module added here needs its place there too.
bool BuildModules(TtsInstance& in, const EngineModules& m) {
  if (!MakeModule(in.mapping, m.mapping, in)) return false;
  for (int i = 0; i < 7; ++i) {
    in.decoders[i].code_page = kDecoderCodePages[i];
    if (!MakeModule(in.decoders[i].decoder, m.decoder, in, kDecoderCodePages[i])) return false;
  }
  return MakeModule(in.selector, m.selector, in) && MakeModule(in.prompt_source, m.prompt_source, in) &&
         MakeModule(in.prompt_list, m.prompt_list, in) && MakeModule(in.markup_processor, m.markup_processor, in) &&
         MakeModule(in.pause_processor, m.pause_processor, in) &&
         MakeModule(in.chinese_processor, m.chinese_processor, in) && MakeModule(in.dispatcher, m.dispatcher, in) &&
         MakeModule(in.text_controller, m.text_controller, in);
}

// The values go through the parameter list and not straight into the fields, so OnParamChanged and
// any other listener hear them. This must therefore come after the listener has been added.
void SetDefaultParameters(TtsInstance& in) {
  TtsContext* ctx = in.context;
  NotifyParamListeners(ctx, &in.params, &gb::kParamLanguage, reinterpret_cast<ParamValue>(&kLanguageCodes[0]));
  NotifyParamListeners(ctx, &in.params, &gb::kParamStyle, 2);
  NotifyParamListeners(ctx, &in.params, &gb::kParamOutputVoice, -1);
  NotifyParamListeners(ctx, &in.params, &gb::kParamMarkup, 1);
  NotifyParamListeners(ctx, &in.params, &gb::kParamTimbre, 0);
  NotifyParamListeners(ctx, &in.params, &gb::kParamVolume, 32767);
  NotifyParamListeners(ctx, &in.params, &gb::kParamRunState, 1);
}

// Takes the first speaker, in table order, whose resources are present. The set is opened just to
// find that out and is closed again. The parameter carries the address of the table's own id, and
// it is not set when no speaker matches.
void SelectFirstSpeaker(TtsInstance& in) {
  for (const auto& speaker : kSpeakerTable) {
    ResourceSet* found = SelectResourcesByGuid(in.context, in.resources, speaker.id);
    if (!found) continue;
    NotifyParamListeners(in.context, &in.params, &gb::kParamSpeaker, reinterpret_cast<ParamValue>(&speaker.id));
    CloseResourceSet(in.context, found);
    return;
  }
}

// Releases everything the instance holds, in the reverse order of creation; copes with an
// instance whose creation stopped half-way.
void TearDown(TtsInstance* in, bool listener_added) {
  // Fetched first because the instance is gone by the time the arena is released.
  TtsContext* ctx = in->context;
  TtsArena* arena = ctx->arena;
  DestroyModule(ctx, in->text_controller);
  DestroyModule(ctx, in->dispatcher);
  DestroyModule(ctx, in->chinese_processor);
  DestroyModule(ctx, in->pause_processor);
  DestroyModule(ctx, in->markup_processor);
  DestroyModule(ctx, in->prompt_list);
  DestroyModule(ctx, in->prompt_source);
  DestroyModule(ctx, in->selector);
  for (int i = 6; i >= 0; --i) DestroyModule(ctx, in->decoders[i].decoder);
  DestroyModule(ctx, in->mapping);
  CloseResourceSet(ctx, in->resources);
  if (in->gate) in->gate->Destroy(ctx);
  // The flag is false when creation failed before or during the adding of the listener.
  if (listener_added) RemoveParamListener(ctx, &in->params);
  if (in->caches) ArenaFreeTemp(arena, in->caches, sizeof(ResourceCache) * in->cache_count);
  // Wiped before the memory goes back, so that the old handle no longer matches the signature.
  in->signature = {};
  ArenaDelete(arena, in);
  ArenaRelease(ctx);
}

bool ResourcesSound(const TtsInstance& in) {
  for (std::uint32_t i = 0; i < in.resources->count; ++i) {
    if (CheckResourceDirectory(&in.resources->streams[i]) != ResourceStatus::kFound) return false;
  }
  return true;
}

}  // namespace

// Keeps the host's answer as the result of the run. Any code but 0 also lowers the run state, and
// the code is returned so that callers can leave their own loops.
std::uint16_t TtsInstance::TakeHostResult(std::uint16_t code) {
  stop_code = code;
  if (code != 0) SetRunState(0);
  return code;
}

// A timbre change sets the format code to 0, so a rate must be available even when the format
// yields none.
std::uint32_t TtsInstance::OutputRate() const {
  const std::uint32_t rate = FormatRate(format_code);
  return rate ? rate : 16000;
}

// All arguments are checked before the work area is touched, and the result pointer stays null on
// every later failure. The instance lies in the work area, which the host must keep until
// TtsDestroy.
std::uint16_t TtsCreate(TtsInstance** out, void* work_area, std::size_t work_size, void* host_user,
                        const ResourceDescriptor* descriptors, std::uint32_t count, const EngineModules& modules) {
  if (!out) return kTtsBadArgument;
  *out = nullptr;
  if (!work_area || !descriptors) return kTtsBadArgument;
  if (work_size < kMinWorkAreaSize) return kTtsWorkTooSmall;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!CheckResourceDescriptor(descriptors[i])) return kTtsBadArgument;
  }

  TtsContext* ctx = nullptr;
  if (!ArenaInit(&ctx, work_area, work_size)) return kTtsWorkTooSmall;
  TtsInstance* in = ArenaNew<TtsInstance>(ctx->arena);
  if (!in) {
    // TearDown needs an instance, so here the arena is released directly.
    ArenaRelease(ctx);
    return kTtsWorkTooSmall;
  }
  in->context = ctx;
  in->signature = GuidBytes(kInstanceSignature);
  in->work_area = work_area;
  in->work_size = work_size;
  in->host_user = host_user;

  in->caches = static_cast<ResourceCache*>(ArenaAllocTemp(ctx->arena, sizeof(ResourceCache) * count));
  // With no descriptors a null block is acceptable.
  if (!in->caches && count) {
    TearDown(in, false);
    return kTtsWorkTooSmall;
  }
  in->cache_count = count;
  // The arena gives raw memory, so each cache is constructed in place before it is filled.
  for (std::uint32_t i = 0; i < count; ++i) InitResourceCache(new (&in->caches[i]) ResourceCache, descriptors[i]);

  in->input = &in->buffer_input;
  if (!AddParamListener(ctx, &in->params, OnParamChanged, in)) {
    TearDown(in, false);
    return kTtsWorkTooSmall;
  }
  in->gate = OutputGate::Create(ctx, &in->params);
  // A missing gate leaves the resources null, so the one test below covers both failures.
  in->resources = in->gate ? OpenResourceSet(ctx, in->caches, count) : nullptr;
  if (!in->resources) {
    TearDown(in, true);
    return kTtsWorkTooSmall;
  }
  if (!ResourcesSound(*in)) {
    TearDown(in, true);
    return kTtsBadArgument;
  }
  if (!BuildModules(*in, modules)) {
    TearDown(in, true);
    return kTtsWorkTooSmall;
  }
  SetDefaultParameters(*in);
  SelectFirstSpeaker(*in);
  *out = in;
  return kTtsOk;
}

std::uint16_t TtsDestroy(TtsInstance* instance) {
  if (!SignatureMatches(instance)) return kTtsBadInstance;
  TearDown(instance, true);
  return kTtsOk;
}

// Works synchronously and returns the stop code, 0 when nothing stopped it. The running flag
// refuses a second run started from a callback, and it also locks the settings that IdleOnly
// names.
std::uint16_t TtsRun(TtsInstance* in) {
  if (!SignatureMatches(in)) return kTtsBadInstance;
  if (in->running) return kTtsWrongState;
  in->running = true;
  if (in->selector) {
    in->selector->Reset();
  } else {
    in->input->SourceSeek(0);
  }
  in->progress_position = 0;
  in->progress_length = 0;
  // Cleared before the run state is raised, so that the code of an earlier run cannot end this
  // one.
  in->stop_code = 0;
  in->SetRunState(1);
  // Lays the delay lines out for the present output rate and empties them, so the tail of the last
  // run is not heard.
  SetupVoiceEffects(*in);
  if (in->text_controller) in->text_controller->Run(in->context);
  if (in->stop_code == 0) in->gate->Flush();
  in->running = false;
  return in->stop_code;
}

// Lowers the run state and returns at once; the run itself ends when its modules notice. No stop
// code is set, so TtsRun still flushes the gate.
std::uint16_t TtsExit(TtsInstance* in) {
  if (!SignatureMatches(in)) return kTtsBadInstance;
  if (!in->running) return kTtsWrongState;
  in->SetRunState(0);
  return kTtsOk;
}

// Text buffer input.

std::uint32_t BufferInputSource::SourcePeek(const std::uint8_t** bytes) {
  // At the end the pointer is one past the text and the count is 0.
  const TtsInstance& in = *instance_;
  if (!in.text || position_ >= in.text_length) {
    *bytes = in.text ? in.text + in.text_length : nullptr;
    return 0;
  }
  *bytes = in.text + position_;
  return in.text_length - position_;
}

void BufferInputSource::SourceSkip(std::uint32_t n) {
  // The skip is limited to what is left, so the position cannot run past the text.
  const std::uint32_t left = instance_->text_length > position_ ? instance_->text_length - position_ : 0;
  position_ += n < left ? n : left;
}

// Host pull input through the window.

namespace {
// Pulls that deliver nothing yet do not end the input; after this many the input counts as ended,
// so a host that never delivers cannot hold the run for ever.
constexpr int kMaxEmptyPulls = 1000;
}  // namespace

// Bytes pulled less those still unread: 100 pulled with 30 in the window means 70 consumed.
std::uint32_t PullInputSource::SourceTell() { return instance_->pulled - instance_->window_count; }

// Drops the window and sets the count. The host is not told, so its next pull goes on from
// wherever it stands.
void PullInputSource::SourceSeek(std::uint32_t consumed) {
  TtsInstance& in = *instance_;
  in.window_offset = 0;
  in.window_count = 0;
  in.end_of_input = false;
  in.pulled = consumed;
}

std::uint32_t PullInputSource::SourcePeek(const std::uint8_t** bytes) {
  TtsInstance& in = *instance_;
  // Callers get at least two bytes until the input ends, so a two-byte character is not cut at the
  // edge of the window. A single leftover byte moves to the front to make room behind it.
  if (in.window_count < 2) {
    if (in.window_count == 1) in.window[0] = in.window[in.window_offset];
    in.window_offset = 0;
    for (int empty = 0; !in.end_of_input && in.window_count < 2; ++empty) {
      if (!in.input_pull || empty >= kMaxEmptyPulls) {
        in.end_of_input = true;
        break;
      }
      // On the way in this is the free space, on the way out the number of bytes delivered.
      std::uint32_t room = kPullWindowSize - in.window_count;
      const std::uint16_t code = in.input_pull(in.host_user, in.window + in.window_count, &room);
      in.stop_code = code;
      // Code 1 is the normal end of input, so it must not remain as the stop code.
      if (code == 1) {
        in.end_of_input = true;
        in.stop_code = 0;
        break;
      }
      // Any other code stays in stop_code and becomes the result of TtsRun.
      if (code != 0) {
        in.SetRunState(0);
        *bytes = in.window;
        return 0;
      }
      // A count larger than the space offered is cut, which keeps the window count within the
      // array.
      room = std::min(room, kPullWindowSize - in.window_count);
      in.window_count += room;
      in.pulled += room;
      if (in.window_count < 2) std::this_thread::yield();
    }
  }
  *bytes = in.window + in.window_offset;
  return in.window_count;
}

void PullInputSource::SourceSkip(std::uint32_t n) {
  TtsInstance& in = *instance_;
  n = std::min(n, in.window_count);
  in.window_offset += n;
  in.window_count -= n;
}

}  // namespace karavel::speech

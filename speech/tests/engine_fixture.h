/*
 * Builds a speech engine for a test and records what the engine does with its surroundings. SetUp
 * publishes the log through g_log, then Create makes the resource and calls TtsCreate with module
 * factories whose products log themselves in their constructors. A run reaches the test's own code
 * through StandIn::Run, which hands the instance to the script, and sound comes back through
 * AudioRecord::Callback. TearDown destroys the instance while g_log is still set, because the
 * modules write to it as they go.
 */
#pragma once
// An engine over a test resource, with recording stand-ins for the modules that are not part of
// the core: each logs its creation and destruction, and the text controller runs a script.
#include <functional>
#include <string>
#include <vector>

#include "karavel/speech/engine.h"
#include "test_resource.h"

namespace karavel::speech::testing {

struct StandInLog {
  std::vector<std::string> events;
  std::function<void(TtsInstance&)> script;  // what the text controller's run does
};
// The factories get only the instance, and the decoder one also a page, so the modules reach the
// log through this pointer. Their constructors and Destroy methods use it without a check: it must
// be set before the first module is made and stay set until the last is destroyed.
inline StandInLog* g_log = nullptr;

class StandIn final : public TextController {
 public:
  StandIn(TtsInstance& instance, std::string name) : instance_(instance), name_(std::move(name)) {
    g_log->events.push_back("create " + name_);
  }
  void Destroy(TtsContext* context) override {
    g_log->events.push_back("destroy " + name_);
    // The object lies in the instance's arena and deletes itself here, so the event that uses
    // name_ has to be logged before this call.
    ArenaDelete(context->arena, this);
  }
  void Run(TtsContext*) override {
    // Calling an empty std::function throws, so a test that sets no script gets a run that does
    // nothing.
    if (g_log->script) g_log->script(instance_);
  }

 private:
  TtsInstance& instance_;
  std::string name_;
};

class StandInProcessor final : public SegmentProcessor {
 public:
  explicit StandInProcessor(std::string name) : name_(std::move(name)) { g_log->events.push_back("create " + name_); }
  void Destroy(TtsContext* context) override {
    g_log->events.push_back("destroy " + name_);
    ArenaDelete(context->arena, this);
  }
  std::int32_t Probe(TtsContext*, std::int32_t, ParamValue) override { return 0; }
  ProcessorChannel* Open(TtsContext*) override { return nullptr; }

 private:
  std::string name_;
};

class StandInDispatcher final : public SegmentDispatcher {
 public:
  StandInDispatcher() { g_log->events.push_back("create dispatcher"); }
  void Destroy(TtsContext* context) override {
    g_log->events.push_back("destroy dispatcher");
    ArenaDelete(context->arena, this);
  }
  std::uint16_t Begin(TtsContext*) override { return 0; }
  std::uint16_t End(TtsContext*) override { return 0; }
  std::uint16_t Dispatch(TtsContext*, std::uint8_t, const std::uint8_t*, std::uint32_t) override { return 0; }
};

class StandInDecoder final : public CodePageSelector {
 public:
  explicit StandInDecoder(std::string name) : name_(std::move(name)) { g_log->events.push_back("create " + name_); }
  void Destroy(TtsContext* context) override {
    g_log->events.push_back("destroy " + name_);
    ArenaDelete(context->arena, this);
  }
  std::uint32_t Position() override { return 0; }
  void Seek(std::uint32_t) override {}
  CharClass Decode(std::uint8_t*, std::uint32_t* size) override {
    *size = 0;
    return CharClass::kNone;
  }
  std::uint16_t GetCodePage() override { return code_page_; }
  void SetCodePage(std::uint16_t page) override { code_page_ = page; }
  // Logged so that a test can see a run reset the selector.
  void Reset() override { g_log->events.push_back("reset " + name_); }

 private:
  std::string name_;
  // Each decoder answers 936 until SetCodePage is called, even one made for another page: the
  // factory puts the page into the name only.
  std::uint16_t code_page_ = 936;
};

// Fills the module slots with logging objects made in the instance's arena. The order of these
// assignments does not matter for the log; the engine decides when it calls each factory. One
// processor class serves five slots, told apart by the name it logs.
inline EngineModules StandInModules() {
  EngineModules m;
  m.mapping = [](TtsInstance& in) -> EngineModule* { return ArenaNew<StandInProcessor>(in.context->arena, "mapping"); };
  m.decoder = [](TtsInstance& in, std::uint16_t page) -> InputDecoder* {
    return ArenaNew<StandInDecoder>(in.context->arena, "decoder " + std::to_string(page));
  };
  m.selector = [](TtsInstance& in) -> CodePageSelector* { return ArenaNew<StandInDecoder>(in.context->arena, "selector"); };
  m.prompt_source = [](TtsInstance& in) -> EngineModule* { return ArenaNew<StandInProcessor>(in.context->arena, "prompt source"); };
  m.prompt_list = [](TtsInstance& in) -> EngineModule* { return ArenaNew<StandInProcessor>(in.context->arena, "prompt list"); };
  m.markup_processor = [](TtsInstance& in) -> SegmentProcessor* { return ArenaNew<StandInProcessor>(in.context->arena, "markup"); };
  m.pause_processor = [](TtsInstance& in) -> SegmentProcessor* { return ArenaNew<StandInProcessor>(in.context->arena, "pause"); };
  m.chinese_processor = [](TtsInstance& in) -> SegmentProcessor* { return ArenaNew<StandInProcessor>(in.context->arena, "chinese"); };
  m.dispatcher = [](TtsInstance& in) -> SegmentDispatcher* { return ArenaNew<StandInDispatcher>(in.context->arena); };
  // Only the controller is given the instance, since its Run has to pass it on to the script.
  m.text_controller = [](TtsInstance& in) -> TextController* { return ArenaNew<StandIn>(in.context->arena, in, "controller"); };
  return m;
}

// Speakers 5 and 3 have voice data; 3 comes first in the speaker table.
inline constexpr const char* kTwoSpeakers =
    "entry {CD1DB11C-0418-4AFB-97F1-15AA5FFA8CD7} container\n"
    "  entry {00000000-0000-0000-0000-000000000001} text \"voice 5\"\n"
    "end\n"
    "entry {D4CCA58D-745F-4BEA-8F51-428E4CA7BAC6} container\n"
    "  entry {00000000-0000-0000-0000-000000000001} text \"voice 3\"\n"
    "end\n";

struct AudioRecord {
  std::vector<std::uint16_t> formats;
  std::vector<std::int16_t> samples;
  int calls = 0;
  std::uint16_t answer = 0;

  // The user pointer is the &audio_ that Create hands to TtsCreate. Format 0 marks the end of the
  // audio: it is counted and logged, but its data is not read. Otherwise the bytes hold 16-bit
  // samples, so 8 bytes add 4 samples. The answer goes back to the engine, where a nonzero one
  // ends the run.
  static std::uint16_t Callback(void* user, std::uint16_t format, const void* data, std::uint32_t bytes) {
    auto* self = static_cast<AudioRecord*>(user);
    ++self->calls;
    self->formats.push_back(format);
    if (format != 0) {
      const auto* s = static_cast<const std::int16_t*>(data);
      self->samples.insert(self->samples.end(), s, s + bytes / 2);
    }
    return self->answer;
  }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log_; }
  // A test that destroys the instance itself must set instance_ to null, or it would be destroyed
  // a second time here.
  void TearDown() override {
    if (instance_) {
      EXPECT_EQ(TtsDestroy(instance_), kTtsOk);
    }
    g_log = nullptr;
  }

  std::uint16_t Create(const char* manifest = kTwoSpeakers, const EngineModules& modules = StandInModules()) {
    resource_ = std::make_unique<TestResource>(TestResource::FromManifest(manifest));
    descriptor_ = resource_->Descriptor();
    return TtsCreate(&instance_, work_.data(), work_.size, &audio_, &descriptor_, 1, modules);
  }
  // Needs a created instance. A failed assertion leaves only this helper, and the test body
  // carries on.
  void UseAudio() { ASSERT_EQ(TtsSetParam(instance_, kIdAudioCallback, CallbackValue(&AudioRecord::Callback)), kTtsOk); }
  ParamValue Get(std::uint32_t id) {
    // An unlikely starting value, so a failed read that writes nothing does not pass for a real
    // result such as 0.
    ParamValue v = -12345;
    EXPECT_EQ(TtsGetParam(instance_, id, &v), kTtsOk) << id;
    return v;
  }

  StandInLog log_;
  AudioRecord audio_;
  WorkArea work_{kHostWorkAreaSize};
  std::unique_ptr<TestResource> resource_;
  ResourceDescriptor descriptor_;
  TtsInstance* instance_ = nullptr;
};

}  // namespace karavel::speech::testing

#pragma once
// An engine with the real text side over test resources, whose dispatcher records what a run
// sends it. Texts are written in UTF-8 and given to the engine in code page 936; traces come back
// as "type:text" items in UTF-8, so that tests read like the segments they expect.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "karavel/platform/codepage.h"
#include "karavel/speech/engine.h"
#include "karavel/speech/text_controller.h"
#include "karavel/speechres/container.h"
#include "karavel/speechres/text_rules.h"
#include "recording_dispatcher.h"
#include "test_resource.h"

namespace karavel::speech::testing {

inline std::string Gb(std::string_view utf8) { return speechres::Utf8ToGbk(utf8); }

inline std::string GbToUtf8(const std::string& gb) { return Utf16ToUtf8(ToUtf16(CodePage::Gbk, gb)); }

// "begin | 3:中 | 4:abc | end"
inline std::string TraceText(const std::vector<Segment>& trace) {
  std::string out;
  for (const Segment& s : trace) {
    if (!out.empty()) out += " | ";
    out += s.type == 0 ? s.text : std::to_string(s.type) + ":" + GbToUtf8(s.text);
  }
  return out;
}

// A container holding a rule program assembled from its source.
inline std::vector<std::uint8_t> RuleResource(std::string_view rules) {
  speechres::ContainerBuilder builder;
  builder.Add(kTextRuleProgram, speechres::AssembleTextRules(rules));
  return builder.Build();
}

class TextEngine {
 public:
  // One resource file per image; an empty list gives one empty container.
  explicit TextEngine(std::vector<std::vector<std::uint8_t>> images = {},
                      const EngineModules& modules = RecordingModules(), std::size_t work_size = kHostWorkAreaSize)
      : work_(work_size) {
    if (images.empty()) images.push_back(speechres::ContainerBuilder().Build());
    for (auto& image : images) resources_.push_back(std::make_unique<TestResource>(std::move(image)));
    for (auto& r : resources_) descriptors_.push_back(r->Descriptor());
    g_trace = &trace_;
    code_ = TtsCreate(&in_, work_.data(), work_.size, nullptr, descriptors_.data(),
                      static_cast<std::uint32_t>(descriptors_.size()), modules);
  }
  ~TextEngine() {
    if (in_) {
      EXPECT_EQ(TtsDestroy(in_), kTtsOk);
    }
    if (code_ == kTtsOk) {
      EXPECT_TRUE(reinterpret_cast<TtsArena*>(work_.data())->empty());
    }
    g_trace = nullptr;
  }

  std::uint16_t code() const { return code_; }
  TtsInstance* instance() { return in_; }
  TextControllerRecord* controller() { return dynamic_cast<TextControllerRecord*>(in_->text_controller); }
  void Set(std::uint32_t id, ParamValue value) { ASSERT_EQ(TtsSetParam(in_, id, value), kTtsOk) << id; }
  void SetNamed(ParamName name, ParamValue value) { NotifyParamListeners(in_->context, &in_->params, name, value); }

  // Runs over the raw bytes and returns the trace of the run.
  std::string RunBytes(const std::string& bytes) {
    text_ = bytes;
    trace_.clear();
    Set(kIdTextAddress, reinterpret_cast<ParamValue>(text_.data()));
    Set(kIdTextLength, static_cast<ParamValue>(text_.size()));
    EXPECT_EQ(TtsRun(in_), kTtsOk);
    return TraceText(trace_);
  }
  // Runs over UTF-8 text given in code page 936.
  std::string Run(std::string_view utf8) { return RunBytes(Gb(utf8)); }

  const std::vector<Segment>& trace() const { return trace_; }
  void ClearTrace() { trace_.clear(); }

 private:
  std::vector<std::unique_ptr<TestResource>> resources_;
  std::vector<ResourceDescriptor> descriptors_;
  WorkArea work_;
  TtsInstance* in_ = nullptr;
  std::uint16_t code_ = 0;
  std::vector<Segment> trace_;
  std::string text_;
};

}  // namespace karavel::speech::testing

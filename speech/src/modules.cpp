// The engine's modules as they exist in this build. Each module joins the table here when it is
// made: decoding, text side, front end, processor and back end.
#include "karavel/speech/modules.h"

#include "karavel/speech/chinese_processor.h"
#include "karavel/speech/engine.h"
#include "karavel/speech/prompt_sounds.h"
#include "karavel/speech/segment_dispatcher.h"
#include "karavel/speech/segment_processors.h"
#include "karavel/speech/text_controller.h"
#include "karavel/speech/text_input.h"

namespace karavel::speech {
namespace {

EngineModule* MakeMapping(TtsInstance& in) { return UnicodeGbMapping::Create(in.context, in.resources, &in.params); }

InputDecoder* MakeDecoder(TtsInstance& in, std::uint16_t code_page) {
  return CreateInputDecoder(in.context, code_page, &in.input, dynamic_cast<UnicodeGbMapping*>(in.mapping),
                            in.resources);
}

CodePageSelector* MakeSelector(TtsInstance& in) { return CreateCodePageSelector(in.context, in.decoders, 7); }

}  // namespace

const EngineModules& DefaultEngineModules() {
  static const EngineModules modules = [] {
    EngineModules m;
    m.mapping = MakeMapping;
    m.decoder = MakeDecoder;
    m.selector = MakeSelector;
    m.prompt_source = CreatePromptSoundSource;
    m.prompt_list = CreatePromptSoundList;
    m.markup_processor = CreateMarkupProcessor;
    m.pause_processor = CreatePauseProcessor;
    m.chinese_processor = CreateChineseProcessor;
    m.dispatcher = CreateSegmentDispatcher;
    m.text_controller = CreateTextController;
    return m;
  }();
  return modules;
}

}  // namespace karavel::speech

#pragma once
// The translation engine's state and its request pipeline: everything a translation needs, set up
// once (InitTranslationEngine) and kept until Shutdown, and the chain that turns a request into
// its Chinese and pinyin halves.
//
// Per line: normalise -> analyse -> MORPH.TMP -> parser -> transfer -> CHNGEN.TMP -> QX code ->
// GB2312 -> UTF-16 -> pinyin (from the simplified text) -> traditional characters when asked.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/engine/jp_to_qx.h"
#include "karavel/engine/normaliser.h"
#include "karavel/engine/qx_code.h"
#include "karavel/engine/script_tables.h"
#include "karavel/engine/pinyin/annotator.h"
#include "karavel/engine/pinyin/dictionary_files.h"
#include "karavel/platform/check_file.h"
#include "karavel/tolvane/parser_library.h"

namespace karavel {
struct AnalyzerWorkArea;
}

namespace karavel::tolvane {

// The stages of a line that other parts of the engine provide (DefaultStages); tests put stand-ins
// in their place.
struct PipelineStages {
  // Analyses the normalised sentence of the work area and writes its morpheme lines to the stream;
  // writes nothing when the analysis finds no path. `kanji` gives the Chinese of unknown kanji.
  std::function<void(AnalyzerWorkArea& area, const engine::JpToQxTable& kanji, std::FILE* morph)> analyse;
  // Forgets what the analysis kept from earlier lines (the analyser was set up again).
  std::function<void()> resetAnalysis;
  // Runs the transfer on the parse and writes CHNGEN.TMP; negative on failure.
  std::function<int(const std::filesystem::path& morph, std::string_view parse, const std::filesystem::path& chinese)>
      transfer;
  // Loads the parser (nullptr: it cannot be loaded).
  std::function<std::unique_ptr<Parser>()> loadParser;
  // Handles the window messages that wait; false when the quit message came (the request ends).
  std::function<bool()> pump;
};
// The stages as the engine program runs them.
PipelineStages DefaultStages();

struct EngineSettings {
  std::u16string engineFolder;    // device path ending in "\", where MORPH.TMP and CHNGEN.TMP live
  std::u16string dataDirectory;   // device path prefix of the data files (ends in "\")
  bool fanTi = false;             // traditional characters in the Chinese half
};

class TranslationEngine {
 public:
  TranslationEngine(EngineSettings settings, PipelineStages stages);
  ~TranslationEngine();
  TranslationEngine(const TranslationEngine&) = delete;
  TranslationEngine& operator=(const TranslationEngine&) = delete;

  // Sets up everything; false (after its message) when the engine cannot run.
  bool InitTranslationEngine();
  // Translates a request; the outputs hold what was translated, also when it ends early. False
  // when the engine cannot translate: a data file it refused, or data on a card that is gone
  // (the outputs are then not an answer).
  bool TranslateRequest(std::u16string_view request, std::u16string& chinese, std::u16string& pinyin);
  // One Shift-JIS line to UTF-16 Chinese: 0, or -1 (the output is left alone).
  int TranslateLineJc(std::string_view line, std::u16string& chinese);
  // Frees everything in the shut-down order; requests after it are refused.
  void Shutdown();
  bool ShutDown() const { return shutDown_; }

 private:
  enum class HalfCheck { Ready, EndRequest, Failed };
  HalfCheck CheckChineseHalf();
  HalfCheck CheckJapaneseHalf();
  bool ReinitJapaneseHalf();
  bool CreateAnalyser();
  void ReleaseAnalyser();
  // Loads the character tables; false (after naming the first broken one) when any is.
  bool LoadTables();
  bool OpenPinyin();
  bool Pump();
  std::filesystem::path HostPath(std::u16string_view devicePath) const;
  std::string HostDataDirectory() const;
  int InitAnalyser(std::u16string& message) const;
  std::u16string ParserFolder() const;
  HalfCheck TranslateSentence(std::string_view sjis, std::u16string& chinese, std::u16string& pinyin);

  EngineSettings settings_;
  PipelineStages stages_;
  std::u16string morphPath_;
  std::u16string chinesePath_;
  // The two temporary files on this machine, found once per request.
  std::filesystem::path morphHost_;
  std::filesystem::path chineseHost_;
  std::vector<char> parseBuffer_;
  std::unique_ptr<Parser> parser_;
  std::unique_ptr<AnalyzerWorkArea> workArea_;
  engine::Normaliser normaliser_;
  engine::GbUnicodeTables gbTables_;
  engine::QxUnicodeTables qxTables_;
  engine::ScriptTableSet scriptTables_;
  engine::JpToQxTable jpToQx_;
  std::vector<std::uint8_t> qxToJp_;
  pinyin::PinyinDictionaries pinyinDictionaries_;
  std::unique_ptr<pinyin::PinyinAnnotator> annotator_;
  platform::CheckFile japaneseCheck_;
  platform::CheckFile chineseCheck_;
  // A half whose data could not be opened again (the card is gone, or its files are damaged):
  // reported once, then every request fails until its data opens again.
  bool japaneseLost_ = false;
  bool chineseLost_ = false;
  bool chineseReported_ = false;
  // A character table of the program was broken at start: nothing can be translated.
  bool tablesBroken_ = false;
  bool shutDown_ = false;
};

}  // namespace karavel::tolvane

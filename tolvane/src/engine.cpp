#include "karavel/tolvane/engine.h"

#include <cstring>
#include <new>

#include "karavel/engine/grammar/analyzer_work_area.h"
#include "karavel/engine/table_file.h"
#include "karavel/platform/bounded_field.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/files.h"
#include "karavel/platform/manifest.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/process.h"
#include "karavel/platform/resources.h"
#include "karavel/rules/expressions.h"
#include "karavel/tolvane/analysis_stage.h"
#include "karavel/tolvane/chinese_tidy.h"
#include "karavel/tolvane/sentences.h"
#include "karavel/transfer/driver.h"

namespace karavel::tolvane {
namespace {

namespace fs = std::filesystem;
using platform::MessageBox;
using platform::MessageBeep;

constexpr std::u16string_view kCaption = u"翻訳";
constexpr std::u16string_view kOutOfMemory = u"メモリ不足";
constexpr std::u16string_view kOutOfMemoryNow = u"メモリ不足！";
constexpr std::u16string_view kParserCaption = u"Tolvane Pekkaro V2";
constexpr std::u16string_view kParserMissing =
    u"メモリ不足のため、DLLがロードできませんでした。\nソフトリセットや、ほかのプログラムを終了するなどして使用可能"
    u"メモリ量を確保してから起動しなおしてください。";
constexpr std::u16string_view kJapaneseCheckMissing = u"日中翻訳チェックファイルを開けませんでした。";
constexpr std::u16string_view kChineseCheckMissing = u"中日翻訳チェックファイルを開けませんでした。";
constexpr std::u16string_view kReinitFailed = u"翻訳初期化に失敗しました。いったん終了してください";
constexpr std::u16string_view kDamagedData = u"翻訳データ(%s)が壊れているか、読めません。翻訳できません。";
constexpr std::u16string_view kOpenError = u" オープンエラー";
constexpr std::u16string_view kWriteError = u" ライトエラー";
constexpr std::u16string_view kReadError = u" リードエラー";
constexpr std::u16string_view kMorphFile = u"MORPH.TMP";
constexpr std::u16string_view kChineseFile = u"CHNGEN.TMP";
constexpr std::size_t kChineseLineLimit = 2047;
constexpr std::size_t kMorphBufferBytes = 64 * 1024;

// Boxes the engine shows without a caption of their own carry the program's title.
void Show(std::u16string_view text, unsigned type) {
  MessageBox(0, text, platform::ProgramTitle(), type);
}

void ShowFileError(std::u16string_view file, std::u16string_view what) {
  MessageBeep(platform::kMbIconExclamation);
  Show(std::u16string(file) + std::u16string(what), platform::kMbIconExclamation);
}

void ShowDamagedData(std::u16string_view name) {
  std::u16string text(kDamagedData);
  text.replace(text.find(u"%s"), 2, name);
  MessageBeep(platform::kMbIconExclamation);
  MessageBox(0, text, kCaption, platform::kMbIconExclamation);
}

bool PumpWindowMessages() {
  platform::Message message;
  while (platform::PeekMessage(message)) {
    if (message.message == platform::kWmQuit) {
      platform::PostQuitMessage(static_cast<int>(message.wParam));
      return false;
    }
    platform::DispatchMessage(message);
  }
  return true;
}

// The first line of CHNGEN.TMP, at most kChineseLineLimit bytes and never a broken character;
// nullopt when the file cannot be opened or read.
std::optional<std::string> ReadChineseLine(const fs::path& path) {
  std::FILE* in = path.empty() ? nullptr : std::fopen(path.c_str(), "r");
  if (in == nullptr) return std::nullopt;
  std::string line;
  for (int c = std::fgetc(in); c != EOF && c != '\n' && line.size() <= kChineseLineLimit; c = std::fgetc(in)) {
    line += static_cast<char>(c);
  }
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) return std::nullopt;
  line.resize(WholeCharPrefix(ByteCode::Qx, line, kChineseLineLimit));
  return line;
}

}  // namespace

PipelineStages DefaultStages() {
  PipelineStages stages;
  AddAnalysisStage(stages);
  // The expression rules live outside the transfer library; the transfer runs them as its second
  // phase once they are installed.
  transfer::InstalledPhases().expressions = rules::RunExpressionRules;
  stages.transfer = [](const fs::path& morph, std::string_view parse, const fs::path& chinese) {
    return transfer::RunJcTransfer(0, morph, parse, chinese);
  };
  stages.loadParser = []() -> std::unique_ptr<Parser> { return ParserLibrary::Load(); };
  stages.pump = PumpWindowMessages;
  return stages;
}

TranslationEngine::TranslationEngine(EngineSettings settings, PipelineStages stages)
    : settings_(std::move(settings)), stages_(std::move(stages)) {
  // A device path without a folder starts at the device's root, as it does on the handheld.
  if (settings_.dataDirectory.empty() || (settings_.dataDirectory[0] != u'\\' && settings_.dataDirectory[0] != u'/')) {
    settings_.dataDirectory.insert(0, u"\\");
  }
}

TranslationEngine::~TranslationEngine() { Shutdown(); }

fs::path TranslationEngine::HostPath(std::u16string_view devicePath) const {
  return platform::ResolveDevicePath(devicePath).value_or(fs::path());
}

std::u16string TranslationEngine::ParserFolder() const { return settings_.dataDirectory + u"Jcfrdic\\"; }

std::string TranslationEngine::HostDataDirectory() const {
  const fs::path folder = HostPath(settings_.dataDirectory);
  return folder.empty() ? std::string() : (folder / "").string();
}

// The analyser's start-up. A data folder that does not lie inside the device opens no dictionary
// at all (never one from the working folder): the user hears that the dictionary cannot be opened.
int TranslationEngine::InitAnalyser(std::u16string& message) const {
  const std::string folder = HostDataDirectory();
  if (folder.empty()) {
    message = DictionaryErrorMessage(Utf16ToUtf8(settings_.dataDirectory) + "JCMAIN", kDictIndexOpenError);
    return 0;
  }
  const int ready = InitMorphAnalyzer(*workArea_, ProgramResourceLoader(), folder, message);
  // The user knows the dictionary by its place on the device, not by the host's folder.
  const std::u16string hostFolder = Utf8ToUtf16(folder);
  if (const auto at = message.find(hostFolder); at != std::u16string::npos) {
    message.replace(at, hostFolder.size(), settings_.dataDirectory);
  }
  return ready;
}

bool TranslationEngine::InitTranslationEngine() {
  morphPath_ = settings_.engineFolder + std::u16string(kMorphFile);
  chinesePath_ = settings_.engineFolder + std::u16string(kChineseFile);
  japaneseCheck_.SetPath(settings_.dataDirectory + u"jctrans.dat");
  chineseCheck_.SetPath(settings_.dataDirectory + u"cjtrans.dat");
  try {
    parseBuffer_.assign(kParseBufferSize + 1, '\0');
  } catch (const std::bad_alloc&) {
    MessageBox(0, kOutOfMemory, kCaption, platform::kMbOk);
    return false;
  }
  parser_ = stages_.loadParser ? stages_.loadParser() : nullptr;
  if (!parser_) {
    MessageBox(0, kParserMissing, kParserCaption, platform::kMbIconExclamation);
    return false;
  }
  tablesBroken_ = !LoadTables();
  // Shipped data that does not match the manifest the build wrote beside it is named once by its
  // device path; every request then fails, as with damaged tables, rather than translate wrongly.
  if (!tablesBroken_) {
    if (const auto damaged = platform::FirstDamagedDeviceFile(settings_.dataDirectory)) {
      ShowDamagedData(*damaged);
      tablesBroken_ = true;
    }
  }
  if (!CreateAnalyser()) {
    MessageBox(0, kOutOfMemory, kCaption, platform::kMbOk);
    parseBuffer_.clear();
    return false;
  }
  std::u16string message;
  if (!InitAnalyser(message)) {
    MessageBox(0, message, kCaption, platform::kMbIconExclamation);
    return false;
  }
  if (parser_->Init(ParserFolder()) != 0) return false;
  if (!japaneseCheck_.Open()) MessageBox(0, kJapaneseCheckMissing, kCaption, platform::kMbOk);
  engine::LoadJpToQxTable(platform::ResourceFolder(), jpToQx_);
  if (!chineseCheck_.Open()) MessageBox(0, kChineseCheckMissing, kCaption, platform::kMbOk);
  // Damaged pinyin files are named once; every request fails until they open whole.
  if (!tablesBroken_ && !OpenPinyin()) {
    ShowDamagedData(settings_.dataDirectory + Utf8ToUtf16(pinyinDictionaries_.FailedFile()));
    chineseLost_ = chineseReported_ = true;
  }
  return true;
}

bool TranslationEngine::LoadTables() {
  const fs::path resources = platform::ResourceFolder();
  const bool gb = engine::LoadGbUnicodeTables(resources, gbTables_);
  const bool script = engine::LoadScriptTables(resources, scriptTables_);
  const bool qx = engine::LoadQxUnicodeTables(resources, qxTables_);
  const platform::ResourceResult qxToJp = platform::LoadResource("CVDATA", "QX2JP_TBL");
  if (qxToJp.found) qxToJp_ = qxToJp.bytes;
  const bool kana = qxToJp_.size() >= pinyin::kQx2JpEntries * 2 && qxToJp_.size() <= pinyin::kQx2JpSize;
  annotator_ = std::make_unique<pinyin::PinyinAnnotator>(pinyinDictionaries_, gbTables_, qxTables_, qxToJp_);
  if (settings_.fanTi) {
    annotator_->SetSimplifier([this](std::u16string& text) { engine::ToSimplifiedChinese(scriptTables_, text); });
  }
  const char16_t* broken = !gb ? u"CVDATA GB-UNI, UNI-GB"
                           : !qx ? u"CVDATA QXK_UNI, QXH_UNI"
                           : !kana ? u"CVDATA QX2JP_TBL"
                           : !script ? u"TEXT 165-174"
                           : nullptr;
  if (broken != nullptr) ShowDamagedData(broken);
  return broken == nullptr;
}

bool TranslationEngine::OpenPinyin() {
  return pinyinDictionaries_.OpenPinyinDictionaries(settings_.dataDirectory) == pinyin::kPinyinReady;
}

bool TranslationEngine::CreateAnalyser() {
  try {
    workArea_ = std::make_unique<AnalyzerWorkArea>();
  } catch (const std::bad_alloc&) {
    workArea_.reset();
    return false;
  }
  return true;
}

void TranslationEngine::ReleaseAnalyser() {
  if (workArea_) ReleaseMorphAnalyzer(*workArea_);
  workArea_.reset();
}

void TranslationEngine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  ReleaseAnalyser();
  if (parser_) parser_->Terminate();
  japaneseCheck_.Close();
  pinyinDictionaries_.ClosePinyinDictionaries();
  chineseCheck_.Close();
  parseBuffer_.clear();
  parser_.reset();
}

bool TranslationEngine::Pump() { return !stages_.pump || stages_.pump(); }

// The pinyin files are re-opened when the card that holds them went away (or came back), and for
// every line while they cannot be opened whole.
TranslationEngine::HalfCheck TranslationEngine::CheckChineseHalf() {
  if (!chineseLost_ && chineseCheck_.IsOpen() && chineseCheck_.StillReachable()) return HalfCheck::Ready;
  const bool wasOpen = chineseCheck_.IsOpen();
  chineseCheck_.Close();
  // A check file that was missing from the start was reported once; it does not reopen the
  // files for every line.
  if (!wasOpen && !chineseLost_ && !chineseCheck_.Open()) return HalfCheck::Ready;
  chineseCheck_.Close();
  if (!OpenPinyin()) {
    chineseLost_ = true;
    return HalfCheck::Failed;
  }
  chineseLost_ = chineseReported_ = false;
  chineseCheck_.Open();
  return HalfCheck::Ready;
}

// The analyser and the parser are set up again when the card went away (or came back), and for
// every line while that fails; the failure is shown once.
TranslationEngine::HalfCheck TranslationEngine::CheckJapaneseHalf() {
  if (!japaneseLost_ && japaneseCheck_.IsOpen() && japaneseCheck_.StillReachable()) return HalfCheck::Ready;
  const bool wasOpen = japaneseCheck_.IsOpen();
  japaneseCheck_.Close();
  if (!wasOpen && !japaneseLost_ && !japaneseCheck_.Open()) return HalfCheck::Ready;
  japaneseCheck_.Close();
  if (!ReinitJapaneseHalf()) {
    if (!japaneseLost_) {
      MessageBeep(platform::kMbIconInformation);
      Show(kReinitFailed, platform::kMbIconStop);
    }
    japaneseLost_ = true;
    return HalfCheck::Failed;
  }
  japaneseLost_ = false;
  engine::LoadJpToQxTable(platform::ResourceFolder(), jpToQx_);
  japaneseCheck_.Open();
  return HalfCheck::Ready;
}

// The analyser and the parser again, as at start-up; the parser is re-initialised even when
// the analyser failed. A failed analyser leaves none behind.
bool TranslationEngine::ReinitJapaneseHalf() {
  ReleaseAnalyser();
  if (stages_.resetAnalysis) stages_.resetAnalysis();
  bool ready = CreateAnalyser();
  if (ready) {
    std::u16string message;
    ready = InitAnalyser(message) != 0;
    if (!ready) ReleaseAnalyser();
  }
  const bool parserReady = parser_->Init(ParserFolder()) == 0;
  return ready && parserReady;
}

bool TranslationEngine::TranslateRequest(std::u16string_view request, std::u16string& chinese,
                                         std::u16string& pinyin) {
  if (shutDown_) return true;
  if (tablesBroken_) return false;
  morphHost_ = HostPath(morphPath_);
  chineseHost_ = HostPath(chinesePath_);
  std::u16string sentence;
  std::size_t rest = 0;
  while (true) {
    if (!Pump() || shutDown_) return true;
    const std::u16string_view text = request.substr(rest);
    const std::size_t cut = SplitSentence(text, sentence);
    rest += cut == 0 ? text.size() : cut;  // a cut of nothing would never end
    std::string sjis;
    try {
      sjis = FromUtf16(CodePage::ShiftJis, sentence);
    } catch (const std::bad_alloc&) {
      Show(kOutOfMemoryNow, platform::kMbIconExclamation);
      return true;
    }
    const HalfCheck sentenceEnd = TranslateSentence(sjis, chinese, pinyin);
    if (sentenceEnd == HalfCheck::Failed) return false;
    if (sentenceEnd == HalfCheck::EndRequest || rest >= request.size()) return true;
  }
}

TranslationEngine::HalfCheck TranslationEngine::TranslateSentence(std::string_view sjis, std::u16string& chinese,
                                                                  std::u16string& pinyin) {
  bool first = true;
  for (std::string_view line : SplitLines(sjis)) {
    std::u16string chineseLine;
    if (!line.empty()) {
      const HalfCheck chineseHalf = CheckChineseHalf();
      const HalfCheck japaneseHalf = CheckJapaneseHalf();
      if (japaneseHalf != HalfCheck::Ready) {
        chineseReported_ = chineseLost_;  // a removed card is reported once, by the Japanese half
        return japaneseHalf;
      }
      if (chineseHalf != HalfCheck::Ready) {
        if (!chineseReported_) ShowDamagedData(settings_.dataDirectory + Utf8ToUtf16(pinyinDictionaries_.FailedFile()));
        chineseReported_ = true;
        return chineseHalf;
      }
      if (TranslateLineJc(line, chineseLine) != 0) chineseLine.clear();
    }
    const std::u16string pinyinLine = annotator_ ? annotator_->MakePinyinLine(chineseLine) : std::u16string();
    if (!first) {
      chinese += u"\r\n";
      pinyin += u"\r\n";
    }
    if (settings_.fanTi) engine::ToTraditionalChinese(scriptTables_, chineseLine);
    chinese += chineseLine;
    pinyin += pinyinLine;
    first = false;
  }
  return HalfCheck::Ready;
}

int TranslationEngine::TranslateLineJc(std::string_view line, std::u16string& chinese) {
  if (!workArea_ || !parser_) return -1;
  // A line translated outside a request finds its paths itself.
  const fs::path morphHost = morphHost_.empty() ? HostPath(morphPath_) : morphHost_;
  const fs::path chineseHost = chineseHost_.empty() ? HostPath(chinesePath_) : chineseHost_;
  std::FILE* morph = morphHost.empty() ? nullptr : std::fopen(morphHost.c_str(), "w");
  if (morph == nullptr) {
    ShowFileError(kMorphFile, kOpenError);
    return -1;
  }
  // The whole file goes out in one write when it is closed.
  std::setvbuf(morph, nullptr, _IOFBF, kMorphBufferBytes);
  const std::string normalised =
      normaliser_.WidenText(normaliser_.FixKatakanaLookalikes(normaliser_.CollapseSpaces(line)));
  BoundedCopy(workArea_->sentence, normalised, ByteCode::ShiftJis);
  if (stages_.analyse) stages_.analyse(*workArea_, jpToQx_, morph);
  std::fputs("E\n", morph);
  const bool writeFailed = std::ferror(morph) != 0;
  if (std::fclose(morph) != 0 || writeFailed) {
    ShowFileError(kMorphFile, kWriteError);
    return -1;
  }
  std::memset(parseBuffer_.data(), 0, parseBuffer_.size());
  if (parser_->Parse(morphPath_, parseBuffer_.data()) != 0) return -1;
  parseBuffer_[kParseBufferSize] = '\0';  // a parser that filled every byte still ends here
  const std::string_view parse(parseBuffer_.data(), std::strlen(parseBuffer_.data()));
  if (!stages_.transfer || stages_.transfer(morphHost, parse, chineseHost) < 0) return -1;
  const std::optional<std::string> qx = ReadChineseLine(chineseHost);
  if (!qx) {
    ShowFileError(kChineseFile, kReadError);
    return -1;
  }
  chinese = TidyChineseLine(engine::QxToUtf16(gbTables_, *qx));
  return 0;
}

}  // namespace karavel::tolvane

#pragma once
// The outside Japanese parser, loaded at run time from the engine's folder (".\Morvandel.dll",
// libmorvandel.so here), through its three entry points (karavel/morvandel/jpn_parse.h). Paths
// are device paths.
#include <cstddef>
#include <memory>
#include <string>

#include "karavel/morvandel/jpn_parse.h"
#include "karavel/platform/library.h"

namespace karavel::tolvane {

inline constexpr std::size_t kParseBufferSize = morvandel::kParseBufferBytes;

// The parser as the engine uses it; tests put a scripted one in its place.
class Parser {
 public:
  virtual ~Parser() = default;
  virtual int Init(const std::u16string& dictionaryFolder) = 0;
  // Fills `buffer` (kParseBufferSize bytes) from MORPH.TMP.
  virtual int Parse(const std::u16string& morphPath, char* buffer) = 0;
  virtual void Terminate() = 0;
};

class ParserLibrary : public Parser {
 public:
  // nullptr when the library is missing or lacks any of the three entry points: a parser that
  // cannot be called whole is not loaded at all.
  static std::unique_ptr<ParserLibrary> Load();

  int Init(const std::u16string& dictionaryFolder) override;
  int Parse(const std::u16string& morphPath, char* buffer) override;
  void Terminate() override;

 private:
  ParserLibrary() = default;
  platform::ProgramLibrary library_;
  morvandel::InitJpnParseFunction init_ = nullptr;
  morvandel::JpnParseFunction parse_ = nullptr;
  morvandel::TerminateJpnParseFunction terminate_ = nullptr;
};

}  // namespace karavel::tolvane

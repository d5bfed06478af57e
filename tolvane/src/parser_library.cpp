/*
 * Binds the parser DLL's three entry points and forwards Init, Parse and Terminate to them. Load
 * hands out an object only when all three were found, so the forwarding calls need no null checks.
 */
#include "karavel/tolvane/parser_library.h"

namespace karavel::tolvane {

std::unique_ptr<ParserLibrary> ParserLibrary::Load() {
  std::optional<platform::ProgramLibrary> library = platform::ProgramLibrary::Load(u".\\Morvandel.dll");
  if (!library) return nullptr;
  std::unique_ptr<ParserLibrary> parser(new ParserLibrary);
  parser->init_ = reinterpret_cast<morvandel::InitJpnParseFunction>(library->Procedure("InitJpnParse"));
  parser->parse_ = reinterpret_cast<morvandel::JpnParseFunction>(library->Procedure("JpnParse"));
  parser->terminate_ = reinterpret_cast<morvandel::TerminateJpnParseFunction>(library->Procedure("TerminateJpnParse"));
  if (parser->init_ == nullptr || parser->parse_ == nullptr || parser->terminate_ == nullptr) return nullptr;
  // The function pointers lead into the DLL, so the parser must own the library for as long as
  // they can be called.
  parser->library_ = std::move(*library);
  return parser;
}

// TranslationEngine takes 0 as success, here and from Parse.
int ParserLibrary::Init(const std::u16string& dictionaryFolder) { return init_(dictionaryFolder.c_str()); }

int ParserLibrary::Parse(const std::u16string& morphPath, char* buffer) {
  return parse_(0, morphPath.c_str(), buffer, 0, 0);
}

void ParserLibrary::Terminate() { terminate_(); }

}  // namespace karavel::tolvane

#pragma once
// The parser library libmorvandel.so as the engine binds it at run time: three C entry points,
// looked up by name. The engine passes device paths (UTF-16, see platform/files.h).
//
//   InitJpnParse (dictionary folder)       0 when the parser is ready; may be called again at any
//                                          time, without TerminateJpnParse in between.
//   JpnParse (0, MORPH.TMP path, buffer, 0, 0)
//                                          reads the morphemes and fills the buffer (4096 bytes,
//                                          NUL-terminated) with the analysis of up to four
//                                          sentences; 0 on success. On failure the buffer holds
//                                          the empty text.
//   TerminateJpnParse ()                   releases the parser; JpnParse fails until the next
//                                          InitJpnParse.

namespace karavel::morvandel {

// Results of JpnParse (and InitJpnParse) besides 0.
inline constexpr int kParseOk = 0;
inline constexpr int kNotInitialised = 1;
inline constexpr int kBadArgument = 2;
inline constexpr int kMorphFileUnreadable = 3;
inline constexpr int kMorphFileEmpty = 4;
inline constexpr int kMorphFileDamaged = 5;
inline constexpr int kMorphFileTooLarge = 6;
inline constexpr int kSentenceTooLong = 7;

inline constexpr int kParseBufferBytes = 4096;

using InitJpnParseFunction = int (*)(const char16_t* dictionary_folder);
using JpnParseFunction = int (*)(int reserved, const char16_t* morph_path, char* parse_buffer, int reserved2,
                                 int reserved3);
using TerminateJpnParseFunction = void (*)();

}  // namespace karavel::morvandel

extern "C" {
int InitJpnParse(const char16_t* dictionary_folder);
int JpnParse(int reserved, const char16_t* morph_path, char* parse_buffer, int reserved2, int reserved3);
void TerminateJpnParse();
}

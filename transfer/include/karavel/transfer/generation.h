#pragma once
// Generation: the ordered subtrees walked depth-first, appending the Chinese texts the phases
// stored in the records to the sentence's output (QX code, at most 1023 bytes).
#include <cstddef>
#include <string_view>

#include "karavel/transfer/records.h"

namespace karavel::transfer {

void GenerateSentence(JcSentence& s);
void EmitSubtree(JcSentence& s, int node);
void EmitSlots(JcSentence& s, int node);
void EmitWordTranslation(JcSentence& s, int node);
void EmitWordTexts(JcSentence& s, int node);
void FlushPendingTexts(JcSentence& s, int node);
void ApplyFlagTexts(JcSentence& s, int node);
// Position of the one-byte character `byte` in Shift-JIS/QX text (two-byte characters are
// stepped over), or npos.
std::size_t FindByteInText(std::string_view text, char byte);
// Position of a two-byte code in QX text at a character boundary, from `from` on, or npos.
std::size_t FindCode(std::string_view text, std::string_view code, std::size_t from = 0);

}  // namespace karavel::transfer

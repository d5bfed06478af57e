#pragma once
// The transfer driver: for each sentence of the parse, the work area filled by the intake, the
// twelve phases in their fixed order, and the Chinese written to CHNGEN.TMP.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "karavel/transfer/intake.h"
#include "karavel/transfer/phases.h"
#include "karavel/transfer/records.h"

namespace karavel::transfer {

// Results of RunJcTransfer.
inline constexpr int kTransferDone = 1;
inline constexpr int kNoMorphFile = -1;
inline constexpr int kNoChineseFile = -3;
inline constexpr int kNoWorkArea = -5;

inline constexpr int kMaxSentences = 4;
// The most CHNGEN.TMP can hold: four outputs of up to 1023 bytes and the closing "\n".
inline constexpr std::size_t kChineseFileCapacity = kMaxSentences * 1023 + 1;

// The phases the driver calls, each defaulting to the transfer's own; the expression rules fill
// theirs from rules/. An empty entry does nothing.
using TransferPhase = void (*)(JcSentence&);
struct TransferPhases {
  TransferPhase symbols = RunSymbolPrepass;  // 1: symbols, brackets, punctuation
  TransferPhase expressions = nullptr;       // 2: the expression rules
  TransferPhase word_rules = RunWordRules;          // 3: word-specific rules
  TransferPhase formal_nouns = RunFormalNounRules;  // 4
  TransferPhase suffixes = RunSuffixRules;          // 5: suffixes and auxiliary verbs
  TransferPhase auxiliaries = RunAuxiliaryRules;    // 6: sentence-final auxiliaries
  TransferPhase case_roles = RunCaseRoleRules;      // 7: case roles into agenda relations
  TransferPhase particles = RunParticleRules;  // 9
};
TransferPhases& InstalledPhases();

int RunJcTransfer(int first_sentence, const std::filesystem::path& morph_path, std::string_view parse,
                  const std::filesystem::path& chinese_path);
// Fills the zeroed work area with the next sentence; the intake's result.
int LoadParsedSentence(JcSentence& s, ParseBuffer& buffer, std::FILE* morph);
void ApplyTransferPasses(JcSentence& s);
void AddDefaultGovernments(JcSentence& s);
void FreeSentenceLists(JcSentence& s);

// CHNGEN.TMP as written: the sentences' Chinese without the closing "\n"; empty when the file
// cannot be read. Never more than kChineseFileCapacity bytes, never a broken character.
std::string ReadChineseOutput(const std::filesystem::path& chinese_path);

}  // namespace karavel::transfer

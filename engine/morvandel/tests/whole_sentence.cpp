/*
 * Takes a Japanese sentence through analyser, parser and transfer to Chinese, with the expression
 * rules installed in the shared transfer phases for the lifetime of a WholeSentence.
 */
#include "whole_sentence.h"

#include "checks.h"
#include "karavel/morvandel/jpn_parse.h"
#include "karavel/morvandel/parser.h"
#include "karavel/rules/expressions.h"
#include "karavel/transfer/driver.h"

namespace karavel::morvandel::testing {

WholeSentence::WholeSentence() { transfer::InstalledPhases().expressions = rules::RunExpressionRules; }

// Clears the shared phase whoever set it, so the lifetimes of two WholeSentence objects must not
// overlap.
WholeSentence::~WholeSentence() { transfer::InstalledPhases().expressions = nullptr; }

std::string WholeSentence::Chinese(std::string_view japanese) {
  Parsed p;
  p.morph = analyser_.Morph(japanese) + "E\n";
  p.result = ParseMorphemeText(p.morph, p.buffer);
  if (p.result != kParseOk) return "(no parse)";
  std::string chinese = TransferredChinese(p);
  return chinese.empty() ? "(no transfer)" : chinese;
}

bool IsAcceptedWording(std::string_view chinese, std::string_view accepted) {
  std::size_t start = 0;
  // For "a | b" the bar is at 1 and the next start at 4; each wording is compared whole, not by
  // prefix.
  while (start <= accepted.size()) {
    std::size_t bar = accepted.find(" | ", start);
    if (chinese == accepted.substr(start, bar == std::string_view::npos ? bar : bar - start)) return true;
    if (bar == std::string_view::npos) break;
    start = bar + 3;
  }
  return false;
}

}  // namespace karavel::morvandel::testing

#pragma once
// The text rule program: a forest of decision trees over the next tokens of the controller's
// window, read from the speech data. Of all nodes whose path matches, the one with the highest
// priority wins; its action dispatches segments, and the depth of its path says how many tokens the
// step consumes.
//
// Program layout (numbers least significant byte first): u16, u8, u8 (not used), u8 root count,
// then the root nodes one after another. A node: byte 0 = (token index + 1) << 4 | test kind;
// byte 1 = operation << 4 | 8 children | 4 operand | 2 action; byte 2 not used; then with children
// u8 count and u16 offset of the first child, with an operand u16, with an action u8 priority and
// u16 offset. A pattern is u8 length and its bytes; an action u8 length and its instructions.
#include <cstdint>

namespace karavel::speech {

struct TtsContext;
class TextControllerRecord;

// Test kinds of a rule node.
enum RuleTest : std::uint8_t {
  kTestAny = 0,
  kTestDigits = 1,
  kTestSymbol = 2,
  kTestLetters = 3,
  kTestHanzi = 4,
  kTestNumber = 5,       // decimal number or digits
  kTestMonthName = 6,    // sets the replacement text
  kTestUnitName = 7,     // sets the replacement text
  kTestWhole = 8,
  kTestPrefix = 9,
  kTestUpper = 10,
  kTestCountedPrefix = 11,
  kTestCountedSuffix = 12,
  kTestLength = 13,
  kTestValue = 14,
};

// Comparison operations: of the pattern tests (S = tested bytes, P = pattern) and of the length
// and value tests.
enum RuleOp : std::uint8_t {
  kOpInsidePattern = 1,   // S occurs inside P
  kOpContains = 2,        // P occurs inside S
  kOpEqual = 3,
  kOpLess = 4,
  kOpGreater = 5,
  kOpSame = 6,
  kOpAnyOf = 7,           // one of P's backquote-separated alternatives occurs inside S
  kOpDiffers = 8,
  kOpNoneOf = 15,
};

// Instruction opcodes (high four bits; the low four bits are the argument n).
enum RuleOpcode : std::uint8_t {
  kDoChinese = 0,        // token n as Chinese text
  kDoChineseText = 1,    // the 2n bytes that follow
  kDoEnglish = 2,
  kDoEnglishText = 3,    // the n bytes that follow
  kDoDigits = 4,
  kDoDigitsSecond = 5,
  kDoNumber = 6,
  kDoJoinedNumber = 7,   // the n token indexes that follow, joined, as one number
  kDoSymbol = 8,
  kDoSymbolText = 9,     // the first 2 of the 2n bytes that follow
  kDoReplacement = 10,
  kDoChineseTail = 11,   // token n without the k bytes given by the next byte
  kDoZeroLed = 12,
};

bool MatchPattern(std::uint8_t op, const std::uint8_t* tested, std::uint32_t tested_length, const std::uint8_t* pattern,
                  std::uint32_t pattern_length);

// Sets best priority, consumed and action offset (all 0 when no rule matches or the program is
// damaged).
void EvaluateTextRules(TtsContext* context, TextControllerRecord& controller);
// Runs the action at the controller's action offset.
void RunTextAction(TtsContext* context, TextControllerRecord& controller);

}  // namespace karavel::speech

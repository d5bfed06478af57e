#pragma once
// Builds the four CONNECT resources of the analyser from their readable sources:
// hinsi.txt and katuyou.txt (UTF-8 text, written out as Shift-JIS CR LF text ended by 0x1A)
// and connect.txt (connection classes and costs, compiled into CON_TBL_PDA and CON_MTR).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::grammar {

struct GrammarResources {
  std::vector<std::uint8_t> part_of_speech;  // HINSI_TBL
  std::vector<std::uint8_t> conjugation;     // KATUYOU_TBL
  std::vector<std::uint8_t> connection_table;   // CON_TBL_PDA
  std::vector<std::uint8_t> connection_matrix;  // CON_MTR
};

// UTF-8 lines to the text-table form. False when a character has no Shift-JIS code.
bool EncodeTextTable(std::string_view utf8, std::vector<std::uint8_t>& out, std::string& error);

// Compiles all four from the three sources; error names the source line at fault.
bool CompileGrammar(std::string_view hinsi_utf8, std::string_view katuyou_utf8, std::string_view rules_utf8,
                    GrammarResources& out, std::string& error);

}  // namespace karavel::grammar

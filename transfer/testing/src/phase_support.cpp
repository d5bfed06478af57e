/*
 * Renders the Chinese side of one node as a line that tests can compare, and runs a whole
 * description through the transfer to UTF-8 Chinese. Both convert QX text with Utf8, and the
 * second leaves its input and output files to ParseFiles.
 */
#include "karavel/transfer/testing/phase_support.h"

#include "karavel/transfer/testing/sentence_builder.h"

namespace karavel::transfer::testing {
namespace {

void Add(std::string& out, std::string_view name, std::string_view qx) {
  if (qx.empty()) return;
  if (!out.empty()) out += ' ';
  out += std::string(name) + ":" + Utf8(qx);
}

}  // namespace

std::string NodeDump(const JcSentence& s, int n) {
  const TransferRecord& r = Node(s, n);
  std::string out = r.active == 0 ? "off" : "";
  if (r.class_letter != '\0') Add(out, "class", std::string(1, r.class_letter));
  Add(out, "main", Text(r.main_text));
  Add(out, "A", Text(r.text_a));
  Add(out, "B", Text(r.text_b));
  Add(out, "C", Text(r.text_c));
  Add(out, "D", Text(r.text_d));
  Add(out, "E", Text(r.text_e));
  for (int k = 1; k <= kInsertionSlots; ++k) {
    std::string_view text = SlotText(r, k);
    // A slot without text is skipped together with its link, so a link alone never shows in the
    // dump.
    if (text.empty()) continue;
    Add(out, "s" + std::to_string(k), text);
    if (int link = SlotLinkValue(r, k); link != 0) out += "@" + std::to_string(link);
  }
  return out;
}

std::string TransferToChinese(std::string_view description) {
  ParseFiles files(description);
  if (RunJcTransfer(0, files.morph_path(), files.parse(), files.chngen_path()) != kTransferDone) return {};
  return Utf8(ReadChineseOutput(files.chngen_path()));
}

}  // namespace karavel::transfer::testing

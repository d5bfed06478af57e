// The transfer driver: sentences of a parse through the twelve phases into CHNGEN.TMP.
#include "karavel/transfer/driver.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "karavel/transfer/agenda.h"
#include "karavel/transfer/generation.h"
#include "karavel/transfer/japanese.h"
#include "karavel/transfer/kit.h"
#include "karavel/transfer/ordering.h"
#include "karavel/transfer/sentence.h"
#include "karavel/transfer/templates.h"
#include "karavel/transfer/trace.h"

namespace karavel::transfer {
namespace {

// A phase that was not installed is skipped, but its step is still traced under its name.
void Run(TransferPhase phase, JcSentence& s, std::string_view name) {
  if (phase != nullptr) phase(s);
  TraceStep(s, name);
}

// A zero j means no word was found, so it is ruled out before the words at j and j + 1 are looked
// at.
bool IsVowelVerbWithRareru(const JcSentence& s, int j) {
  return j != 0 && Text(Word(s, j).conj_type) == "1" && BaseFormIs(s, j + 1, Sj<"られる">());
}

// Frame code "2" (passive) of a phrase whose verb takes られる as a potential becomes "5".
void FixPhraseFrameCodes(JcSentence& s) {
  int last = std::min(s.clause.last_node, kMaxNodes - 1);
  // Phrase nodes are numbered after the words, so the walk starts just past last_word.
  for (int i = s.last_word + 1; i <= last; ++i) {
    if (Word(s, i).frame_code != '2') continue;
    char code = '2';
    int j = HeadLeafOf(s, i);
    if (IsVowelVerbWithRareru(s, j)) {
      std::string_view form = Text(Word(s, j + 1).conj_form);
      // Forms "2" and "6" settle the code by themselves; "3" and "7" need one of the listed words
      // right after られる. With the verb at word 4 and られる at 5, that is word 6.
      if (form == "2" || form == "6") code = '5';
      if (form == "3" || form == "7") {
        for (const std::string* x : {&Sj<"ます">(), &Sj<"ませ">(), &Sj<"ない">(), &Sj<"なければ">(),
                                     &Sj<"なく">(), &Sj<"なくて">(), &Sj<"ぬ">(), &Sj<"ず">()}) {
          if (SurfaceIs(s, j + 2, *x)) code = '5';
        }
      }
    }
    // A D13 relation overrules the verb form: the code goes back to '2' and becomes '5' only when
    // the head's last word, leaving out one closing symbol, is も. The first D13 found for the
    // phrase decides.
    int guard = 0;
    for (const AgendaItem* it = s.relations; it != nullptr && it->next != nullptr && guard < kListLimit;
         it = it->next, ++guard) {
      if (it->dependent != i || Text(it->label) != "D13") continue;
      code = '2';
      int k = HeadWordOf(s, it->head);
      if (IsSymbolWord(s, k)) --k;
      if (SurfaceIs(s, k, Sj<"も">())) code = '5';
      break;
    }
    EditWord(s, i).frame_code = code;
  }
}

}  // namespace

// Returns the one shared table by reference, so a phase set through it is seen by every later
// ApplyTransferPasses.
TransferPhases& InstalledPhases() {
  static TransferPhases phases;
  return phases;
}

// last_word has to be set before FixPhraseFrameCodes, which takes it as the border between words
// and phrases. Only kBufferEnd returns early; other results go through the preparation too, so the
// caller must check the value.
int LoadParsedSentence(JcSentence& s, ParseBuffer& buffer, std::FILE* morph) {
  ResetJcSentence(s);
  int result = ReadParsedSentence(s, buffer, morph);
  if (result == kBufferEnd) return result;
  PrepareTransferRecords(s);
  s.last_word = HeadWordOf(s, s.root);
  FixPhraseFrameCodes(s);
  CreateOrderLists(s);
  return result;
}

void AddDefaultGovernments(JcSentence& s) {
  int last = std::min(s.clause.last_node, kMaxNodes - 1);
  for (int i = 0; i <= last; ++i) ExpandTemplate(s, i);
  // Starts only once every template is expanded; the item added has the node as both head and
  // dependent.
  for (int i = 0; i <= last; ++i) {
    if (!IsNotAgendaHead(s, i)) AddAgenda(s, i, i, "GOV");
  }
}

void ApplyTransferPasses(JcSentence& s) {
  const TransferPhases& phases = InstalledPhases();
  SentenceTrace trace(s);
  Run(phases.symbols, s, "symbols");
  Run(phases.expressions, s, "expressions");
  Run(phases.word_rules, s, "word rules");
  Run(phases.formal_nouns, s, "formal nouns");
  Run(phases.suffixes, s, "suffixes and auxiliary verbs");
  Run(phases.auxiliaries, s, "sentence-final auxiliaries");
  Run(phases.case_roles, s, "case roles");
  RunTracedStep(s, "default governments", AddDefaultGovernments);
  Run(phases.particles, s, "particles");
  RunTracedStep(s, "scenes before the thought", LiftScenesOutOfAThought);
  RunTracedStep(s, "clause order", OrderClauses);
  RunTracedStep(s, "linear order", LinearizeFromRoot);
  RunTracedStep(s, "hearsay first", PutHearsayFirst);
  RunTracedStep(s, "generation", GenerateSentence);
}

// Must run before the record is cleared for the next sentence, or the list pointers would be lost
// with their memory still held.
void FreeSentenceLists(JcSentence& s) {
  FreeRelationLists(s);
  FreeWalkCells(s);
  FreeOrderNodes(s);
  FreeTranslationLists(s);
}

int RunJcTransfer(int first_sentence, const std::filesystem::path& morph_path, std::string_view parse,
                  const std::filesystem::path& chinese_path) {
  // Opened before the output, so a missing morph file leaves an earlier Chinese file untouched.
  std::FILE* morph = std::fopen(morph_path.c_str(), "rb");
  if (morph == nullptr) return kNoMorphFile;
  std::FILE* chinese = std::fopen(chinese_path.c_str(), "w");
  if (chinese == nullptr) {
    std::fclose(morph);
    return kNoChineseFile;
  }
  std::unique_ptr<JcSentence> s(new (std::nothrow) JcSentence);
  if (s == nullptr) {
    std::fclose(morph);
    std::fclose(chinese);
    return kNoWorkArea;
  }
  ParseBuffer buffer(parse);
  // Counts sentences read, not written: with first_sentence 3, sentences 1 and 2 are still read to
  // move the buffer on, then freed.
  for (int count = 1; !buffer.AtEnd() && count <= kMaxSentences; ++count) {
    std::memset(static_cast<void*>(s.get()), 0, sizeof(JcSentence));
    int read = LoadParsedSentence(*s, buffer, morph);
    // A sentence the intake rejected, or whose lists could not be made, is read but not
    // transferred: what the intake left of it (relations, root phrase) is no sentence.
    bool ready = read >= 0 && s->relations != nullptr && s->agenda != nullptr &&
                 s->saved_clause != nullptr && s->walk_stack != nullptr && s->order_head != nullptr;
    if (count >= first_sentence && ready) {
      ApplyTransferPasses(*s);
      std::fputs(s->output, chinese);
    }
    FreeSentenceLists(*s);
  }
  std::fputs("\n", chinese);
  std::fclose(morph);
  // Buffered text may reach the disk only at closing, so a failure here is reported as well.
  return std::fclose(chinese) == 0 ? kTransferDone : kNoChineseFile;
}

// Gives an empty string when the file cannot be opened, and reads at most kChineseFileCapacity
// bytes.
std::string ReadChineseOutput(const std::filesystem::path& chinese_path) {
  std::FILE* in = std::fopen(chinese_path.c_str(), "rb");
  if (in == nullptr) return {};
  std::string text(kChineseFileCapacity, '\0');
  std::size_t got = std::fread(text.data(), 1, text.size(), in);
  std::fclose(in);
  text.resize(got);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  // A read stopped at the capacity can end inside a multibyte character; the cut drops that
  // partial tail.
  text.resize(WholeCharPrefix(ByteCode::Qx, text, text.size()));
  return text;
}

}  // namespace karavel::transfer

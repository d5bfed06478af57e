#pragma once
// A work area filled by hand, for the kit's own tests: words in a row, Japanese texts in UTF-8,
// Chinese texts in UTF-8 turned into QX code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "karavel/transfer/japanese.h"
#include "karavel/transfer/records.h"
#include "karavel/transfer/sentence.h"
#include "karavel/transfer/testing/sentence_builder.h"

namespace karavel::transfer::testing {

struct WordSpec {
  std::string_view surface;
  std::string_view group = "6";
  std::string_view subgroup = "1";
  std::string_view type = "0";
  std::string_view form = "0";
  std::string_view base = {};  // the surface when empty
  std::string_view semantic = {};
};

class HandSentence {
 public:
  HandSentence() : s_(std::make_unique<JcSentence>()) { EXPECT_TRUE(ResetJcSentence(*s_)); }
  ~HandSentence() {
    FreeTranslationLists(*s_);
    FreeRelationLists(*s_);
  }
  HandSentence(const HandSentence&) = delete;
  HandSentence& operator=(const HandSentence&) = delete;

  JcSentence& operator*() { return *s_; }
  JcSentence* operator->() { return s_.get(); }

  // Appends a word after the last one; returns its index.
  int Add(const WordSpec& described) {
    int n = ++s_->node_count;
    s_->last_word = n;
    s_->clause.last_node = n;
    WordRecord& w = s_->words[n];
    SetText(w.surface, Utf8ToShiftJis(described.surface));
    SetText(w.base_form, Utf8ToShiftJis(described.base.empty() ? described.surface : described.base));
    SetText(w.pos_group, described.group);
    SetText(w.pos_subgroup, described.subgroup);
    SetText(w.conj_type, described.type);
    SetText(w.conj_form, described.form);
    SetText(w.semantic, described.semantic);
    w.right_sibling = 0;
    if (n > 1) s_->words[n - 1].right_sibling = n;
    return n;
  }

  // Appends a dictionary translation to word w.
  TranslationEntry& Translate(int w, std::string_view hanzi, std::string_view class_code = "N",
                              std::string_view code = "") {
    auto* e = new TranslationEntry{};
    e->flag = 1;
    SetText(e->chinese, Qx(hanzi));
    SetText(e->class_code, class_code);
    SetText(e->code, code);
    TranslationEntry** link = &s_->nodes[w].translations;
    while (*link != nullptr) link = &(*link)->next;
    *link = e;
    return *e;
  }

 private:
  std::unique_ptr<JcSentence> s_;
};

}  // namespace karavel::transfer::testing

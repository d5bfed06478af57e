#include <gtest/gtest.h>

#include "karavel/speechres/front_end_rules.h"

namespace karavel::speechres {
namespace {

TEST(FrontEndRuleWriters, RefuseSourcesTheyCannotStore) {
  const struct {
    const char* what;
    Bytes (*write)(std::string_view);
    const char* source;
  } rows[] = {
      {"unknown table", WritePatternRules, "pairs 100 : 1.len = 1"},
      {"unknown test", WritePatternRules, "pair 100 : 1.size = 1"},
      {"pattern comparison on a value test", WritePatternRules, "pair 100 : 1.len any 1"},
      {"not a category letter", WritePatternRules, "pair 100 : 1.cat in vx"},
      {"window word past 7", WritePatternRules, "pair 100 : 8.len = 1"},
      {"unknown key", WritePatternRules, "pair 100 size=2 : 1.len = 1"},
      {"no default index", WriteCategoryPairs, "map n 1"},
      {"a row of 13 costs", WriteCategoryPairs, "default 0\nrow 0 1 2 3 4 5 6 7 8 9 10 11 12 13"},
      {"a rule before the first key", WritePolyphoneRules, "rule 100 : always"},
      {"a key of three characters", WritePolyphoneRules, "key 银行卡 : Yin2 | Hang2"},
      {"a two-character key with one list", WritePolyphoneRules, "key 银行 : Yin2 Hang2"},
      {"an anchor offset below 0", WritePolyphoneRules, "key 行 : Xing2\nrule 100 : word -1 0 我 ; word @-1 0 书"},
      {"a child that is not there", WritePhraseTree, "root split 0 1 a b\na leaf 0 1"},
      {"the root as a child", WritePhraseTree, "root split 0 1 root a\na leaf 0 1"},
      {"a length missing", WritePhraseCosts, "length 1 100"},
  };
  for (const auto& row : rows) EXPECT_THROW(row.write(row.source), ManifestError) << row.what;
}

}  // namespace
}  // namespace karavel::speechres

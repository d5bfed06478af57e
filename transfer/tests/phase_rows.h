#pragma once
// Table rows for the tests of a phase: a builder description, what the nodes hold after the phase
// and, where needed, a change made before it runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "karavel/transfer/intake.h"
#include "karavel/transfer/records.h"
#include "karavel/transfer/testing/phase_support.h"
#include "karavel/transfer/testing/sentence_builder.h"

namespace karavel::transfer::testing {

struct Row {
  const char* name;
  std::string description;
  std::vector<std::pair<int, std::string>> expected;  // node, NodeDump ("" for a node left as it was)
  std::function<void(JcSentence&)> prepare = nullptr;
  std::vector<std::string> agenda = {};  // checked when not empty
  std::function<void(const JcSentence&)> check = nullptr;  // further checks after the phase
};

inline std::string AllNodes(const JcSentence& s) {
  std::string out;
  for (int i = 1; i <= s.node_count; ++i) out += "\n  " + std::to_string(i) + ": " + NodeDump(s, i);
  return out;
}

inline void RunRows(const std::vector<Row>& rows, void (*phase)(JcSentence&)) {
  for (const Row& row : rows) {
    LoadedSentence s(row.description);
    ASSERT_EQ(s.result(), kSentenceRead) << row.name;
    // Every record starts with class 'z'; clear it so that a class the phase sets shows.
    for (int i = 1; i <= s->node_count; ++i) s->nodes[i].class_letter = '\0';
    if (row.prepare) row.prepare(*s);
    phase(*s);
    for (const auto& [node, dump] : row.expected) {
      EXPECT_EQ(NodeDump(*s, node), dump) << row.name << ", node " << node << AllNodes(*s);
    }
    if (!row.agenda.empty()) {
      EXPECT_EQ(Agenda(*s), row.agenda) << row.name;
    }
    if (row.check) {
      SCOPED_TRACE(row.name);
      row.check(*s);
    }
  }
}

// Two phrases: `first` (its words, one a line) depending on a verb.
inline std::string TwoPhrases(const std::string& tags, const std::string& first,
                              const std::string& verb = "行く = 2.1.5.2 去 V1 1") {
  return "* 1D " + tags + "\n" + first + "* -1D <係:文末>\n  " + verb + "\nE\n";
}
inline std::string OnePhrase(const std::string& words) { return "* -1D <係:文末>\n" + words + "E\n"; }

}  // namespace karavel::transfer::testing

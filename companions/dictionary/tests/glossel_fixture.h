#pragma once
// A small JCMAIN made by the dictionary builder on a test device's card, for the lookup and the
// dialog: 食べ, 勉強 as a noun and as a verb stem, records that must be skipped, repeats.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "jcdict_builder.h"
#include "karavel/engine/dictionary/dictionary_writer.h"
#include "karavel/engine/grammar/analyzer_work_area.h"
#include "karavel/engine/table_file.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/testing/scoped_device.h"

namespace karavel::companions::testing {

inline constexpr const char* kFixtureRows =
    "食べる\t2.1\t1\t吃\tV\t133\t\n"
    "勉強\t6.2\t0\t学习\tN\t1\t\n"
    "勉強する\t2.1\t16\t学习\tV\t133\t\n"
    "から\t9.1\t0\t从\tE\t\t\n"
    "一\t6.7\t0\t一\tU\t\t\n"
    "ため\t6.9\t0\t为了\tN\t\t\n"
    // 見る: the same translation and class letter twice, another letter, another translation.
    "見る\t2.1\t1\t看\tV\t133\t\n"
    "見る\t2.2\t1\t看\tVT\t133\t\n"
    "見る\t2.1\t1\t看\tA\t133\t\n"
    "見る\t2.1\t1\t观看\tV\t133\t\n"
    // A compound head; on its own it would pass every other test.
    "かもか\tc\t0\t也许\tF\t\t\n"
    "+\tかも\t9.2\t0\t也许\tE\t\t\n"
    "+\tか\t9.4\t0\t吗\tE\t\t\n"
    "駅\t6.1\t0\t车站\tZ\t1\t\n"
    // Its form is set to 3 below: a record that is not a stem.
    "走る\t2.1\t10\t跑\tV\t133\t\n";

// The builder's items for the rows, 走る's record given form 3.
inline std::vector<DictionaryItem> FixtureItems() {
  auto grammar = std::make_unique<jcdict::GrammarData>();
  std::string error;
  const ResourceLoader resources = ProgramResourceLoader();
  EXPECT_TRUE(LoadPartOfSpeechTable(resources, grammar->parts_of_speech, error) &&
              LoadConjugationTable(resources, grammar->conjugations, error) &&
              LoadConnectionTables(resources, grammar->connections, error))
      << error;
  engine::GbUnicodeTables chinese;
  EXPECT_TRUE(engine::LoadGbUnicodeTables(platform::testing::BuiltProgramFolder() / "res", chinese));
  jcdict::DictionaryBuilder builder(*grammar, chinese);
  jcdict::BuildReport report;
  builder.AddSource("glossel.tsv", kFixtureRows, report);
  EXPECT_TRUE(report.errors.empty()) << report.errors.front();
  std::vector<DictionaryItem> items = builder.items();
  const std::string hashiru = FromUtf16(CodePage::ShiftJis, u"走");
  for (DictionaryItem& item : items) {
    if (item.entry.headword == hashiru) item.entry.conj_form = 3;
  }
  return items;
}

// Writes the fixture as <fs>/Storage Card/Quilmera/Karavel/PekkaroDic/JCMAIN.DIC and .DDB.
inline void WriteFixtureDictionary(const platform::testing::ScopedDevice& device) {
  const std::filesystem::path folder = device.Fs() / "Storage Card" / "Quilmera" / "Karavel" / "PekkaroDic";
  std::filesystem::create_directories(folder);
  DictionaryImage image;
  std::string error;
  ASSERT_TRUE(BuildDictionaryImage(FixtureItems(), image, error)) << error;
  ASSERT_TRUE(WriteDictionaryFiles((folder / "JCMAIN").string(), image, error)) << error;
}

}  // namespace karavel::companions::testing

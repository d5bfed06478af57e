#pragma once
// The に group's chain is kept in two files: ni_group.cpp holds the rows up to や, and
// ni_group_yue_you.cpp those of 故 and よう, which end the chain.
#include <string_view>
#include <vector>

#include "pattern_rows.h"

namespace karavel::rules {

// Words more than one row of the group accepts.
const std::vector<std::string_view>& Seem();  // 見える, みえる
const std::vector<std::string_view>& Good();  // いい, よい, 良い
const std::vector<std::string_view>& Aru();   // あり, 有り

// Tests of word i more than one row of the group makes.
inline bool VerbRenyou(const Anchor& a) { return a.Is(IsVerbRenyou, 0); }

// The rows of 故 and よう, tried after all the others.
const std::vector<rows::Row>& NiRowsYueYou();

}  // namespace karavel::rules

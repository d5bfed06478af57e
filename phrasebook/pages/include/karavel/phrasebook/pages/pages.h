#pragma once
// The page generators: the phrase screens, the slot and proper-noun screens, the gourmet
// dictionary and the memo. Links carry commands for the link navigation:
//   "C_" scene, "S_" phrase, "H_" a phrase's slot, "H_W_" an alternative, "MULTI_" a parenthesised
//   alternative, "N_" proper-noun category, "E_" proper noun, "D_" direct input, "V_" read aloud,
//   "R_" add to favourites, "K_" dish category, "O_" dish, "M_" notes program.
#include <array>
#include <string>
#include <vector>

#include "karavel/phrasebook/pages/page_model.h"

namespace karavel::phrasebook::pages {

enum class Script { Japanese = 1, Chinese = 2, Pinyin = 3 };
// Which navigation path a category is matched against.
enum class CategoryPath { Scene = 1, Dish = 2, ProperNoun = 3 };

// 0 when the category is off the path, 1 when it goes deeper than the path, 2 when it is exactly
// the path. An empty path matches nothing (the caller reports it).
int MatchCategoryPath(const PhraseCategory& category, const std::vector<std::u16string>& path);

// --- phrase screens ---
std::u16string TitleBar(const PageContext& ctx);
Page SceneTreePage(const PageContext& ctx);
Page PhraseListPage(const PageContext& ctx);
Page FavouritesPage(const PageContext& ctx);
Page ParallelPage(const PageContext& ctx);

// The phrase in a script with its slot filled, as plain text.
std::u16string ComposePhraseText(const PageContext& ctx, const PhraseRecord& phrase, Script script);
// The Japanese of a listed phrase as HTML; with the link, its filling opens the slot ("H_").
std::u16string ComposePhraseHtml(const PageContext& ctx, const PhraseRecord& phrase, bool withLink);

// --- slot and proper-noun screens ---
std::u16string PhraseHeader(const PageContext& ctx);
Page SlotPage(const PageContext& ctx);
Page MultiSlotPage(const PageContext& ctx);
Page ProperNounCategoryPage(const PageContext& ctx);
Page ProperNounListPage(const PageContext& ctx);
bool HasSeveralParenthesisedAlternatives(const PhraseRecord& phrase);
// The proper-noun category a slot leads to: the slot's default (or the pending parenthesised
// alternative) when it is a parenthesised category name other than the user's name.
std::optional<std::u16string> ProperNounCategoryOf(const PhraseRecord* phrase,
                                                   std::u16string_view pendingAlternative);
// When the proper-noun pages apply to the current phrase, starts properNounPath with its category.
bool StartProperNounPath(PhraseDatabase& db, std::u16string_view pendingAlternative);
std::u16string ComposeProperNounText(const PhraseDatabase& db, const PhraseRecord& phrase, Script script,
                                     int properNounId);

// --- gourmet dictionary and memo ---
Page DishCategoryPage(const PageContext& ctx);
Page DishListPage(const PageContext& ctx);
Page DishPage(const PageContext& ctx);
// memo: the three lines of the script's memo file (Japanese with its byte-order mark, Chinese,
// pinyin).
Page MemoPage(const PageContext& ctx, const std::array<std::u16string, 3>& memo);

}  // namespace karavel::phrasebook::pages

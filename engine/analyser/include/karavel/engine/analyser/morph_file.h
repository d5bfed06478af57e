#pragma once
// The morpheme file MORPH.TMP: after a line is analysed, one path through its lattice is chosen
// and written, one position group after the other from the sentence start: the words that cover
// the same span, the chosen analysis first, each further translation of a word on a line of its
// own. The outside parser reads the file and refers to its lines by byte offset; the transfer
// intake reads the same lines again.
//
// A line (Shift-JIS text):
//   prefix TAB surface TAB base form TAB GGPPTTFF TAB Chinese TAB class code TAB code TAB semantic LF
// where the prefix is empty on a group's first line and "D" on its further lines, GGPPTTFF are
// group, position, conjugation type and form as two decimal digits each, the Chinese is QX code,
// and the code is "U" for a word whose record number is 0. No field ever holds a TAB, CR or LF.
// The sentence start and end are never written; the pipeline ends the file with "E\n".
#include <cstdio>

#include "karavel/engine/analyser/lattice.h"

namespace karavel {

// Chooses the path and writes its groups. Returns 1 when a complete path was written, 0 when the
// lattice has no path to the sentence end (nothing is written then).
int WriteMorphemeFile(const AnalyzerWorkArea& area, Lattice& lattice, std::FILE* stream);

// The backward search from the sentence-end node: before each group the shortest word wins,
// except that after a two-character word that follows a word of two to four characters, a
// two-character word is preferred to a one-character word. Returns 1 and prints the path, or 0.
int EnumerateBestPath(const AnalyzerWorkArea& area, Lattice& lattice, std::FILE* stream);

}  // namespace karavel

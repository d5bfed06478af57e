#pragma once
// Part-of-speech categories of the Chinese front end, written as letters in its data.
#include <cstdint>

namespace karavel::speech {

// a 1, c 2, d 3, f 4, m 5, | 7, p 8, q 9, s 10, t 11, u 12, v 13, h 14, k 15, o 16, r 17, R 18,
// y 19, } 20; any other letter 6.
constexpr std::uint8_t CategoryCode(char letter) {
  switch (letter) {
    case 'a': return 1;
    case 'c': return 2;
    case 'd': return 3;
    case 'f': return 4;
    case 'm': return 5;
    case '|': return 7;
    case 'p': return 8;
    case 'q': return 9;
    case 's': return 10;
    case 't': return 11;
    case 'u': return 12;
    case 'v': return 13;
    case 'h': return 14;
    case 'k': return 15;
    case 'o': return 16;
    case 'r': return 17;
    case 'R': return 18;
    case 'y': return 19;
    case '}': return 20;
    default: return 6;
  }
}

}  // namespace karavel::speech

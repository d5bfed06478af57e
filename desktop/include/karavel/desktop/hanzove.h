#pragma once
// libhanzove.so, the desktop script converter: simplified/traditional conversion of Chinese text in
// place, on UTF-16 text or on text in the GB (936) and Big5 (950) code pages. Each export takes a
// NUL-terminated string owned by the caller, converts it and returns 1; nothing is reported.
//
//   JianTiToFanTi  UTF-16, simplified to traditional
//   FanTiToJianTi  UTF-16, traditional to simplified
//   GBToBig5       code page 936 in, code page 950 out (at most the starting length + 1 bytes)
//   Big5ToGB       code page 950 in, code page 936 out (the same bound)
//
// The tables are bound when the library is loaded. Without them (a table missing or damaged) every
// call leaves its text as it is.
extern "C" {
int JianTiToFanTi(char16_t* text);
int FanTiToJianTi(char16_t* text);
int GBToBig5(char* text);
int Big5ToGB(char* text);
}

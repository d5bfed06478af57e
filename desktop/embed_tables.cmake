# Writes a C++ source that carries the given TEXT tables inside the library:
#   cmake -DFOLDER=<res folder> -DIDS=112,118,... -DOUT=<file.cpp> -P embed_tables.cmake
# A table left out of IDS is simply not there (the library then converts nothing).
string(REPLACE "," ";" IDS "${IDS}")
set(body "")
set(entries "")
foreach(id ${IDS})
  file(READ ${FOLDER}/TEXT/${id} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "alignas(4) const std::uint8_t kText${id}[${size}] = {${bytes}};\n")
  string(APPEND entries "    {${id}, {kText${id}, ${size}}},\n")
endforeach()
file(WRITE ${OUT}.tmp
"// Made by embed_tables.cmake from the built tables; do not edit.\n"
"#include \"embedded_tables.h\"\n\n"
"namespace karavel::desktop {\nnamespace {\n${body}}  // namespace\n\n"
"const std::vector<EmbeddedTable>& EmbeddedTables() {\n"
"  static const std::vector<EmbeddedTable> tables = {\n${entries}  };\n"
"  return tables;\n}\n\n}  // namespace karavel::desktop\n")
file(RENAME ${OUT}.tmp ${OUT})

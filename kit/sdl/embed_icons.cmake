# Turns the icon PNGs into a C++ table (cmake -P): OUT, PNGS (a list, may be empty), RESOURCE_ID.
set(body "")
set(entries "")
set(index 0)
foreach(png IN LISTS PNGS)
  get_filename_component(name ${png} NAME_WE)
  string(REGEX MATCH "[0-9]+$" size "${name}")
  if(size STREQUAL "")
    continue()
  endif()
  file(READ ${png} hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR byteCount "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "const unsigned char kIcon${index}[] = {${bytes}};\n")
  string(APPEND entries "    {${RESOURCE_ID}, ${size}, kIcon${index}, ${byteCount}},\n")
  math(EXPR index "${index} + 1")
endforeach()
if(index EQUAL 0)
  set(entries "    {0, 0, nullptr, 0},\n")
endif()
file(WRITE ${OUT}.tmp "// Generated from res/icon by kit/sdl/embed_icons.cmake; do not edit.
#include \"kit/sdl/icon_table.h\"

namespace kit_sdl {
namespace {
${body}
const IconImage kIcons[] = {
${entries}};
}  // namespace

std::span<const IconImage> IconImages() {
  return std::span<const IconImage>(kIcons, ${index});
}

}  // namespace kit_sdl
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)

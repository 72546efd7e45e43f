# Writes OUT: the app icon, the picture ART (an SVG document whose root
# element starts `<svg xmlns="http://www.w3.org/2000/svg" width=... height=...`)
# at 80% of a 512-unit square in the menu's red (flat: an icon compresses
# to a third of one with a gradient).
file(READ "${ART}" art)
if(NOT art MATCHES "^<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"[0-9.]+\" height=\"[0-9.]+\"")
  message(FATAL_ERROR "${ART} does not start with a sized <svg> root element; the icon cannot nest it")
endif()
string(REGEX REPLACE "^<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"[0-9.]+\" height=\"[0-9.]+\""
  "<svg x=\"51.2\" y=\"51.2\" width=\"409.6\" height=\"409.6\"" art "${art}")
file(WRITE "${OUT}" "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">
<rect width=\"512\" height=\"512\" fill=\"#b3121b\"/>
${art}</svg>
")

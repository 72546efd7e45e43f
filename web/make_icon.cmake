# Writes OUT: the app icon, the picture ART (an SVG document whose root
# element starts `<svg xmlns="http://www.w3.org/2000/svg" width=... height=...`)
# at PERCENT (default 80) of a 512-unit square in the menu's red (flat: an
# icon compresses to a third of one with a gradient). A maskable icon takes
# 56: the whole picture then lies inside the circle of 80% of the side that
# every launcher's mask keeps (a square fits it up to 80% / sqrt 2).
if(NOT DEFINED PERCENT)
  set(PERCENT 80)
endif()
math(EXPR side_tenths "5120 * ${PERCENT} / 100")
math(EXPR margin_tenths "(5120 - ${side_tenths}) / 2")
math(EXPR side_int "${side_tenths} / 10")
math(EXPR side_frac "${side_tenths} % 10")
math(EXPR margin_int "${margin_tenths} / 10")
math(EXPR margin_frac "${margin_tenths} % 10")
set(side "${side_int}.${side_frac}")
set(margin "${margin_int}.${margin_frac}")
file(READ "${ART}" art)
if(NOT art MATCHES "^<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"[0-9.]+\" height=\"[0-9.]+\"")
  message(FATAL_ERROR "${ART} does not start with a sized <svg> root element; the icon cannot nest it")
endif()
string(REGEX REPLACE "^<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"[0-9.]+\" height=\"[0-9.]+\""
  "<svg x=\"${margin}\" y=\"${margin}\" width=\"${side}\" height=\"${side}\"" art "${art}")
file(WRITE "${OUT}" "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">
<rect width=\"512\" height=\"512\" fill=\"#b3121b\"/>
${art}</svg>
")

# Writes the header naming the day of the build, as the compiler spells its __DATE__ ("Dec 14 2026"),
# and touches it only when the day changed: the build number then follows the day the program was
# built, and a compiler cache (which ignores __DATE__ for the precompiled headers' sake) cannot hand
# an object of an earlier day to a later build. Run with -DQTE_BUILD_DATE_HEADER=<header>.
string(TIMESTAMP day "%b %d %Y")
file(CONFIGURE OUTPUT "${QTE_BUILD_DATE_HEADER}" CONTENT "#pragma once\n\n#define QTE_BUILD_DATE \"${day}\"\n")

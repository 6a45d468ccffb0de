Lines before the first question are skipped.
#1
How many planets circle the Sun?
#2
 A: seven
XB: eight
 C: nine
#3
Pluto counts as a dwarf planet since 2006.
#1
Which planets have rings?
#2
XA: Saturn
XB: Uranus
 C: Mercury
#

// The locale the program runs in: the user's, from the environment, for lower-casing texts
// (the search) and for reading numbers.
#pragma once

// Takes the user's locale for every category. When its character type is the plain C locale,
// which knows ASCII only (no LANG at all, as under some service managers, containers and
// remote sessions), the character type becomes C.UTF-8 instead: the program shows texts as
// UTF-8, and so a search without regard to case must lower-case them as UTF-8 too.
void UseUserLocale();

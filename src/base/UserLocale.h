// The locale both programs run in: the user's, from the environment, for changing the case of
// texts (the search, the statistics' bands) and for the C library's messages.
#pragma once

// Takes the user's locale for every category. When its character type is the plain C locale,
// which knows ASCII only (no LANG at all, as under some service managers, containers and
// remote sessions), the character type becomes C.UTF-8 instead: the program shows texts as
// UTF-8, and so a search without regard to case must lower-case them as UTF-8 too. The window
// and tallyscope-cli both start with it, so that they change the case of a text alike.
void UseUserLocale();

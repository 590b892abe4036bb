/*
 * Sets the process-wide C locale, then asks which character type is really in force, as a refused
 * setlocale changes nothing.
 */
#include "base/UserLocale.h"

#include <clocale>
#include <cstring>

void UseUserLocale() {
    std::setlocale(LC_ALL, "");
    const char* ctype = std::setlocale(LC_CTYPE, nullptr);
    if (!ctype || (std::strcmp(ctype, "C") != 0 && std::strcmp(ctype, "POSIX") != 0))
        return;
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        std::setlocale(LC_CTYPE, "C.utf8");
}

// Starting another program that runs on by itself (Recaster), without a shell.
#pragma once

#include <string>
#include <vector>

// Starts the program file `program` with `arguments`, each handed over as the bytes it holds
// (a file name that is no UTF-8 arrives as it was opened), in a session of its own; nothing
// waits for it, and it runs on when this program ends. 0 once it runs, else the errno of
// why it could not be started (ENOENT, EACCES, ENOEXEC, ...).
int StartDetached(const std::string& program, const std::vector<std::string>& arguments);

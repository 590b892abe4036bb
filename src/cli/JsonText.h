// JSON texts in the documents tallyscope-cli writes (validate, dupes).
#pragma once

#include <string>
#include <string_view>

// Appends the text's bytes as a JSON string: UTF-8 as it is, other bytes read as the window
// shows them (Windows-1252).
void AppendJsonString(std::string& out, std::string_view bytes);

// The user's base folders of the XDG layout, and the two ways a path crosses between Qt's
// strings and the bytes the program keeps paths in.
#pragma once

#include <QString>
#include <string>

// The folder named by `variable` (such as XDG_CONFIG_HOME) when it is an absolute path, else
// `underHome` (such as ".config") inside $HOME; empty when neither can be had.
QString XdgBaseFolder(const char* variable, const char* underHome);

// A path as the file system's bytes, and back.
std::string PathBytes(const QString& path);
QString PathText(const std::string& path);

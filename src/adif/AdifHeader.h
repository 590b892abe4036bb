// The header of an ADIF file: the text before its "<EOH>". The reader passes over it (it
// belongs to no record); the validator reads the header's fields from it, the USERDEFn
// declarations of the user-defined fields above all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct AdifHeaderField {
    std::string name;   // upper case (ASCII)
    char type = 0;      // the tag's data type indicator ("<USERDEF1:3:N>"), upper case; 0: none
    std::string value;  // as the reader takes a value (adif::ValueAt), brackets kept
};

struct AdifHeader {
    bool present = false;  // the file has a header
    std::vector<AdifHeaderField> fields;  // in file order, every occurrence
};

// Headers longer than this are not read (a program writes a few kilobytes).
constexpr std::size_t kMaxHeaderBytes = 16u << 20;

// The fields of a header's text: every tag "<NAME:LENGTH[:TYPE]>" with a non-empty name and
// its value; text between them is ignored.
std::vector<AdifHeaderField> ParseAdifHeader(std::string_view text);

// The header of the file at `path`: the text before its first "<EOH>" (in any letter case),
// when no "<EOR>" comes before it and it lies within kMaxHeaderBytes. Not present otherwise,
// also when the file cannot be read.
AdifHeader ReadAdifHeader(const std::string& path);

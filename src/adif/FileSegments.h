// Splitting a log into parts that can be read at the same time.
//
// A part starts at the beginning of a line whose previous line ends, after white space,
// with "<EOR>" (a line ends at an LF, or at a CR that no LF follows). Cutting the file into record chunks leaves no carry-over there, so each part
// cuts into exactly the chunks that reading the whole file in one go gives.
#pragma once

#include <cstdint>
#include <vector>

class AdifFile;

struct FileSegment {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    // It begins after a CR alone, inside the line of the record end before it: the rest of
    // that line and the line after it are trimmed as the rest of a record's line is
    // (RecordChunker::StartInsideALine).
    bool insideLine = false;
};

// At most `count` segments covering the whole file in order, none (but possibly the last)
// shorter than `minimumBytes`. One segment when no suitable line starts are found.
std::vector<FileSegment> SplitAtRecordEnds(const AdifFile& file, unsigned count, std::uint64_t minimumBytes);

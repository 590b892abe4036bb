// A file cut into record chunks, in both passes, with the records that lie whole in a line of
// the buffer handed out from it and with every line joined: the chunks, the file bytes behind
// each, the reading position after each and the halt must be the same, and the marks built
// with the chunks those of the plain scan. The buffer's size comes from the input, so that
// records lie across its end.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "adif/AdifFile.h"
#include "adif/RecordChunker.h"
#include "adif/TagMarks.h"

namespace {

// Every chunk and what goes with it, one after the other.
std::string Cut(const std::string& path, bool firstPass, std::size_t buffer, bool joinEveryLine) {
    AdifFile file;
    if (file.Open(path) != AdifFile::OpenResult::Opened) return {};
    file.SetBufferSize(buffer);
    RecordChunker chunker(file, firstPass);
    if (joinEveryLine) chunker.JoinEveryLine();
    std::string cuts;
    std::string_view chunk;
    TagMarks marks, plain;
    while (chunker.Next(chunk, joinEveryLine ? nullptr : &marks)) {
        if (!joinEveryLine) {
            plain.Build(chunk, TagMarks::Scan::Plain);
            if (!(marks == plain)) std::abort();
        }
        cuts.append(chunk).append(1, '\0').append(std::to_string(chunker.IsRecord()) + " " +
                                                  std::to_string(chunker.ChunkFileBytes()) + " " +
                                                  std::to_string(file.Position()) + "\n");
    }
    return cuts + std::to_string(static_cast<int>(chunker.Halted()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/fuzz-chunker-" + std::to_string(getpid()) + ".adi";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    const std::size_t buffer = 2 + (size > 0 ? data[0] % 64 : 0);
    for (const bool firstPass : {true, false})
        for (const std::size_t bytes : {std::size_t{0}, buffer})
            if (Cut(path, firstPass, bytes, false) != Cut(path, firstPass, bytes, true)) std::abort();
    return 0;
}

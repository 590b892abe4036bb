// Feeds arbitrary bytes to the ADIF reader, once in one go and once in parts on several
// threads with lines cut into pieces of a few bytes: neither may crash, both must give the
// same table, and the two passes of each must find the same records.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "adif/AdifReader.h"
#include "table/CellStore.h"

namespace {

std::vector<std::string> Cells(CellStore& store) {
    auto t = store.Read();
    std::vector<std::string> cells;
    for (int r = 0; r < t->GetRowCount(); ++r)
        for (int c = 0; c < t->GetColumnCount(); ++c) cells.push_back(t->GetItemText(r, c));
    cells.push_back(std::to_string(t->GetRowCount()) + "x" + std::to_string(t->GetColumnCount()));
    return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/fuzz-adif-" + std::to_string(getpid()) + ".adi";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CellStore whole, inParts;
    CAdifReader one, many;
    one.Attach(&whole, nullptr);
    one.SetParallelism(1, 1);
    many.Attach(&inParts, nullptr);
    many.SetParallelism(4, 32);
    // The piece size comes from the input, so that every size is tried.
    many.SetReadBufferBytes(2 + (size > 0 ? data[size / 2] % 16 : 0));
    const LoadOutcome outcome = one.Load(path, true);
    if (outcome == LoadOutcome::PassesDisagree || outcome != many.Load(path, true) ||
        Cells(whole) != Cells(inParts))
        std::abort();
    return 0;
}

// Feeds arbitrary bytes to the ADIF reader, once in one go and once in parts on several
// threads with lines cut into pieces of a few bytes: neither may crash, both must give the
// same table and the same notes of the file's structure, and the two passes of each must find
// the same records; the table validated with its header and notes gives every finding a
// message.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "adif/AdifHeader.h"
#include "adif/AdifReader.h"
#include "base/JobProgress.h"
#include "table/CellStore.h"
#include "validate/Validator.h"

namespace {

std::vector<std::string> Cells(CellStore& store) {
    auto t = store.Read();
    std::vector<std::string> cells;
    for (int r = 0; r < t->GetRowCount(); ++r)
        for (int c = 0; c < t->GetColumnCount(); ++c) cells.push_back(t->GetItemText(r, c));
    cells.push_back(std::to_string(t->GetRowCount()) + "x" + std::to_string(t->GetColumnCount()));
    return cells;
}

std::vector<std::string> Notes(const ReadNotes& notes) {
    std::vector<std::string> lines;
    for (const ReadNote& n : notes.notes)
        lines.push_back(std::to_string(n.row) + " " + std::to_string(n.column) + " " + std::to_string(static_cast<int>(n.kind)) +
                        " " + std::to_string(n.declared) + " " + n.text);
    for (const TypeIndicatorUse& u : notes.typeIndicators)
        lines.push_back(std::to_string(u.firstRow) + " " + std::to_string(u.column) + u.indicator + std::to_string(u.records));
    return lines;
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
    const ReadNotes notes = one.TakeNotes();
    if (Notes(notes) != Notes(many.TakeNotes())) std::abort();
    Validator validator(ReadAdifHeader(path), notes);
    NoJobProgress progress;
    validator.Run(whole, progress, [&](const CellTable& table, const std::vector<Finding>& findings) {
        for (const Finding& f : findings)
            if (validator.Describe(table, f).empty()) std::abort();
    });
    return 0;
}

/*
 * Collects what the reader notices, one NoteKeeper for each part of the file, and merges the parts
 * into one result. Single events become notes, up to a cap, while type indicators are tallied by
 * column and letter, so their counts go on after the notes are full. Join relies on the parts
 * coming in file order, both for which notes survive the cap and for where an indicator was first
 * seen.
 */
#include "adif/ReadNotes.h"

#include <algorithm>

#include "adif/AdifText.h"

namespace {

// Copies the text, so a note does not depend on the buffer it was read from.
std::string Kept(std::string_view text) { return std::string(text.substr(0, kMaxNoteText)); }

}  // namespace

void NoteKeeper::Field(int row, int column, const adif::ValueRead& read) {
    using Mend = adif::ValueRead::Mend;
    if (read.type) {
        const char indicator = UpperAscii(read.type);
        // The letter fills the low eight bits and the column those above: column 3 with 'D' (68)
        // gives 3 * 256 + 68 = 836. The cast to unsigned char keeps a negative char from spreading
        // into the column's bits.
        const std::uint64_t key = static_cast<std::uint64_t>(column) << 8 | static_cast<unsigned char>(indicator);
        // The size is the index the new entry will get if the key is new; for a known key emplace
        // changes nothing and `found` leads to the existing tally.
        const auto [found, added] = m_indicatorOf.emplace(key, m_indicators.size());
        if (added)
            m_indicators.push_back({column, indicator, row, 1});
        else
            ++m_indicators[found->second].records;
    }
    switch (read.mend) {
        case Mend::None: break;
        case Mend::CutAtTag: Add({ReadNote::Kind::LengthCut, row, column, read.declared, {}}); break;
        case Mend::PastEnd: Add({ReadNote::Kind::LengthPastRecord, row, column, read.declared, {}}); break;
        case Mend::ByCharacters: Add({ReadNote::Kind::LengthInCharacters, row, column, read.declared, {}}); break;
    }
}

void NoteKeeper::Twice(int row, int column, std::string_view value) {
    Add({ReadNote::Kind::FieldTwice, row, column, 0, Kept(value)});
}

// The missing end belongs to the whole record, hence column -1.
void NoteKeeper::RecordWithoutEnd(int row) { Add({ReadNote::Kind::RecordWithoutEnd, row, -1, 0, {}}); }

void NoteKeeper::TextAfterRecords(std::string_view text) {
    // The blanks around the text depend on where the reader's pieces of a line met; the text
    // itself does not.
    Add({ReadNote::Kind::TextAfterRecords, 0, -1, 0, Kept(adif::Trim(text))});
}

void NoteKeeper::Add(ReadNote note) {
    // Once full, later notes are dropped and the earliest stay.
    if (m_notes.size() < kMaxNotes) m_notes.push_back(std::move(note));
}

ReadNotes NoteKeeper::Join(const std::vector<NoteKeeper>& parts) {
    ReadNotes joined;
    std::unordered_map<std::uint64_t, std::size_t> indicatorOf;
    for (const NoteKeeper& part : parts) {
        // The cap holds for the joined list too: with 4,000,000 notes already joined, the next
        // part may add 194,304. The inner min keeps the unsigned subtraction from wrapping.
        const std::size_t room = kMaxNotes - std::min(kMaxNotes, joined.notes.size());
        joined.notes.insert(joined.notes.end(), part.m_notes.begin(),
                            part.m_notes.begin() + static_cast<std::ptrdiff_t>(std::min(room, part.m_notes.size())));
        for (const TypeIndicatorUse& use : part.m_indicators) {
            const std::uint64_t key = static_cast<std::uint64_t>(use.column) << 8 | static_cast<unsigned char>(use.indicator);
            const auto [found, added] = indicatorOf.emplace(key, joined.typeIndicators.size());
            // The indices kept by each part count only within that part, so the tallies are
            // matched again by key; the entry from the earliest part keeps its firstRow.
            if (added)
                joined.typeIndicators.push_back(use);
            else
                joined.typeIndicators[found->second].records += use.records;  // first seen in an earlier part
        }
    }
    // Row order within a record: its notes came field after field, its end last.
    std::stable_sort(joined.notes.begin(), joined.notes.end(), [](const ReadNote& a, const ReadNote& b) { return a.row < b.row; });
    // Each pair of column and letter occurs once by now, so no ties arise and the sort need not be
    // stable.
    std::sort(joined.typeIndicators.begin(), joined.typeIndicators.end(), [](const TypeIndicatorUse& a, const TypeIndicatorUse& b) {
        return a.column != b.column ? a.column < b.column : a.indicator < b.indicator;
    });
    return joined;
}

// Counts distinct texts by their exact bytes: a set that only grows, found through an
// open-addressed table whose slots hold short texts (callsigns) themselves and longer ones in
// one shared buffer. Texts are inserted in batches: the slots of a batch are fetched from
// memory together, so that a million insertions do not wait for a million cache misses one
// after the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DistinctTexts {
public:
    DistinctTexts();

    // The hash the set files a text under.
    static std::uint64_t Hash(std::string_view text);

    // Adds `text` to the batch, which the set takes in once it is full. The text's bytes must
    // stay where they are until the batch has been taken in (Add or Flush). `hash` is
    // Hash(text), for a caller that has it already.
    void Add(std::string_view text, std::uint64_t hash);
    void Add(std::string_view text) { Add(text, Hash(text)); }
    // Takes in the batch.
    void Flush();
    // The distinct texts taken in so far.
    std::size_t Size() const { return m_size; }

private:
    static constexpr std::size_t kInline = 16;
    static constexpr std::size_t kBatch = 16;

    struct Slot {
        std::uint32_t tag = 0;  // bits of the text's hash, never 0; 0 marks an empty slot
        std::uint32_t length = 0;
        union {
            char bytes[kInline];   // a text of up to kInline bytes
            std::uint64_t offset;  // where a longer one is in m_bytes
        };
    };
    struct Pending {
        std::string_view text;
        std::uint64_t hash;
    };

    std::string_view TextOf(const Slot& slot) const;
    // The slot that holds `text`, or the empty one where it belongs.
    Slot& Find(std::string_view text, std::uint64_t hash);
    void Insert(std::string_view text, std::uint64_t hash);
    void Grow();

    std::vector<Slot> m_slots;  // a power of two of them, at most half of them used
    std::string m_bytes;
    std::size_t m_size = 0;
    Pending m_batch[kBatch];
    std::size_t m_batched = 0;
};

#include "cli/TsvWriter.h"

#include <string>
#include <string_view>

#include "grid/CellTable.h"

namespace {

class BufferedOut {
public:
    explicit BufferedOut(std::FILE* out) : m_out(out) { m_buffer.reserve(kSize); }
    ~BufferedOut() { Flush(); }

    void Put(char c) {
        m_buffer.push_back(c);
        if (m_buffer.size() >= kSize) Flush();
    }
    void Put(std::string_view text) {
        m_buffer.append(text);
        if (m_buffer.size() >= kSize) Flush();
    }
    bool Flush() {
        if (!m_buffer.empty() && std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out) != m_buffer.size())
            m_failed = true;
        m_buffer.clear();
        return !m_failed;
    }
    bool Failed() const { return m_failed; }

private:
    static constexpr std::size_t kSize = 1u << 20;
    std::FILE* m_out;
    std::string m_buffer;
    bool m_failed = false;
};

// The escape of each byte that needs one, else null.
const char* EscapeOf(char c) {
    switch (c) {
        case '\\': return "\\\\";
        case '\t': return "\\t";
        case '\r': return "\\r";
        case '\n': return "\\n";
        default: return nullptr;
    }
}

void PutEscaped(BufferedOut& out, std::string_view text) {
    std::size_t plain = 0;  // start of the bytes not yet written
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Most bytes are printable and above the four that need an escape.
        if (static_cast<unsigned char>(text[i]) > '\\' || (text[i] > '\r' && text[i] != '\\')) continue;
        const char* escape = EscapeOf(text[i]);
        if (!escape) continue;
        out.Put(text.substr(plain, i - plain));
        out.Put(escape);
        plain = i + 1;
    }
    out.Put(text.substr(plain));
}

}  // namespace

bool WriteTsv(const CellTable& table, std::FILE* out) {
    BufferedOut buffered(out);
    const int rows = table.GetRowCount();
    const int columns = table.GetColumnCount();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (column > 0) buffered.Put('\t');
            PutEscaped(buffered, table.GetItemTextView(row, column));
        }
        buffered.Put('\n');
        if (buffered.Failed()) return false;
    }
    return buffered.Flush() && std::fflush(out) == 0;
}

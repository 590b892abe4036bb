// An ADIF file opened for reading in text mode: a line ends at LF, a CR directly before the
// LF goes with it, and a CR anywhere else stays in the text.
//
// Only regular files are read (a directory, FIFO or device reads as nothing, and opening
// never blocks). The length is taken once after opening. A file that shrinks while it is
// read, or a read that fails, ends the text there and is reported by HadReadError().
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class AdifFile {
public:
    enum class OpenResult { Opened, CannotOpen, Empty };

    AdifFile() = default;
    ~AdifFile();
    AdifFile(const AdifFile&) = delete;
    AdifFile& operator=(const AdifFile&) = delete;

    OpenResult Open(const std::string& path);
    void Close();
    bool Rewind();

    std::uint64_t Length() const { return m_length; }
    std::uint64_t Position() const { return m_delivered; }
    bool HadReadError() const { return m_readError; }

    // Appends the next line, without its line end, to `out`. False at the end of the file
    // (nothing appended).
    bool AppendLine(std::string& out);

private:
    bool Fill();  // reads more bytes into the buffer; false at the end of the file

    int m_fd = -1;
    std::uint64_t m_length = 0;
    std::uint64_t m_delivered = 0;  // bytes of the lines handed out, line ends included
    bool m_readError = false;
    bool m_atEnd = false;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_begin = 0;  // unread bytes are m_buffer[m_begin, m_end)
    std::size_t m_end = 0;
};

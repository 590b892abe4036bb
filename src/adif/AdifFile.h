// An ADIF file opened for reading in text mode: a line ends at LF, a CR directly before the
// LF goes with it, and a CR anywhere else stays in the text.
//
// Only regular files are read (a directory, FIFO or device reads as nothing, and opening
// never blocks). The length is taken once after opening. A file that shrinks while it is
// read, or a read that fails, ends the text there and is reported by HadReadError(); a file
// that another program writes or replaces meanwhile is told by ChangedSinceOpen().
//
// A part of an opened file (Part()) reads a byte range of it on its own, so that several
// threads can read one file at once.
//
// Lines are handed out in pieces of at most one buffer (256 KB): a file without line ends (a
// log with CR alone between its records, or a disk image) is never held whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct stat;

// What tells one state of a file from another: the file its path named and its size and times
// of modification and change, as they were when it was opened.
struct FileIdentity {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified = 0, changed = 0;  // nanoseconds
    friend bool operator==(const FileIdentity& a, const FileIdentity& b) {
        return a.device == b.device && a.inode == b.inode && a.size == b.size &&
               a.modified == b.modified && a.changed == b.changed;
    }
    friend bool operator!=(const FileIdentity& a, const FileIdentity& b) { return !(a == b); }
};

class AdifFile {
public:
    enum class OpenResult { Opened, CannotOpen, Empty };

    AdifFile();
    ~AdifFile();
    AdifFile(const AdifFile&) = delete;
    AdifFile& operator=(const AdifFile&) = delete;

    OpenResult Open(const std::string& path);
    // Why the last Open() gave CannotOpen: the errno of the failed open or stat, EISDIR for a
    // directory, 0 for another file that is not a regular one (FIFO, device, socket).
    int OpenError() const { return m_openError; }
    void Close();
    // Back to the beginning (of the part).
    bool Rewind();

    // A reader of the bytes [begin, end) of this opened file, sharing its descriptor; valid
    // while this file stays open.
    std::unique_ptr<AdifFile> Part(std::uint64_t begin, std::uint64_t end) const;

    // Reads up to `size` bytes at `offset` without moving the reading position.
    std::size_t ReadAt(std::uint64_t offset, char* buffer, std::size_t size) const;

    std::uint64_t Length() const { return m_length; }  // of the whole file
    // Bytes of the lines handed out so far, line ends included, from the beginning (of the part).
    std::uint64_t Position() const { return m_delivered; }
    bool HadReadError() const { return m_readError; }
    // Whether the file read is no longer the one it was when it was opened: its size, its
    // time of modification or of change differ, or its path now names another file (or none).
    // A logging program that saves while the file is read, in place or by replacing it, so
    // changes one of them.
    bool ChangedSinceOpen() const;
    // The file as it was when it was opened.
    const FileIdentity& OpenedIdentity() const { return m_opened; }

    // Appends the next line, without its line end, to `out`, or as much of it as the buffer
    // holds: the rest of a longer line comes with the next calls. False at the end of the
    // file (nothing appended).
    bool AppendLine(std::string& out);
    // The line end that the last AppendLine (or SkipLine) removed: "\n", "\r\n", or ""
    // for a piece of a longer line and for a last line that has none.
    std::string_view LastLineEnd() const { return m_lastLineEnd; }

    // The bytes buffered and not handed out yet (read first when there are none), without
    // handing them out; empty at the end of the file. Valid until the next call of this file.
    std::string_view Buffered();
    // Hands out the first `bytes` of Buffered(), which end with an LF, as AppendLine would
    // hand out that line.
    void SkipLine(std::size_t bytes);

    // The size of the buffer (and so of the longest piece of a line) of this file and the
    // parts made of it from now on; before the first read. 0: the default.
    void SetBufferSize(std::size_t bytes);

private:
    static FileIdentity IdentityOf(const struct stat& info);

    bool Fill();  // reads more bytes into the buffer; false at the end

    int m_fd = -1;
    int m_openError = 0;
    std::string m_path;
    FileIdentity m_opened;
    bool m_ownsFd = false;
    std::uint64_t m_length = 0;
    std::uint64_t m_begin = 0;  // the range read: [m_begin, m_end)
    std::uint64_t m_end = 0;
    std::uint64_t m_offset = 0;  // where the next read starts
    std::uint64_t m_delivered = 0;
    bool m_readError = false;
    bool m_atEnd = false;
    std::string_view m_lastLineEnd;
    std::size_t m_bufferSize;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_bufferBegin = 0;  // unread bytes are m_buffer[m_bufferBegin, m_bufferEnd)
    std::size_t m_bufferEnd = 0;
};

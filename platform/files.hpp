#pragma once
// Sequential text files under numbered units, as every reader and writer of the model
// addresses them.
//
// A unit number is a 64-bit key: the low 32 bits hold the classic unit number (the one a
// file written without a name is called after, "fort.N"), the high bits a kind that keeps
// computed numbers of different file kinds (record files at 200 + n, reservoir outflow
// files at 350 + n, ...) from ever reaching each other's handle.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorn {

using UnitId = std::int64_t;

// Kinds of computed units. Fixed units (the output files, the master and database files)
// have kind 0 and are written as plain numbers.
enum class UnitKind : std::int32_t {
  fixed = 0,
  precip_file = 1,         // measured precipitation file k: 100 + k
  temp_file = 2,           // measured temperature file k: 118 + k
  rechour_file = 3,        // hourly record file n: 200 + n
  reservoir_outflow = 4,   // measured reservoir outflow file i: 350 + i
  recday_file = 5,         // daily record file n: 555 + n
  save_file = 6,           // save file n: 40 + n
  saveconc_file = 7,       // concentration save file n: 50 + n
  calibration_point = 8,   // simulated series of calibration point n: 8000 + n
  observed_series = 9,     // observed series of calibration point n: 9000 + n
  objective_extreme = 10,  // extremes series of objective k: 7700 + k and 7800 + k
};

constexpr UnitId unit_of(UnitKind kind, std::int32_t number) {
  return (static_cast<std::int64_t>(kind) << 32) |
         static_cast<std::int64_t>(static_cast<std::uint32_t>(number));
}
constexpr std::int32_t unit_number(UnitId unit) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(unit & 0xffffffff));
}
constexpr UnitKind unit_kind(UnitId unit) { return static_cast<UnitKind>(unit >> 32); }

// The unit of a file of a computed kind: the classic number base + n under its own kind,
// so no n can reach another kind's file or a fixed unit.
constexpr UnitId computed_unit(UnitKind kind, std::int32_t base, std::int32_t n) {
  return unit_of(kind, base + n);
}

// Where an input file's name was read: a line of another input file. Messages about the
// file then say where it was named, so that a user finds the line to correct.
struct NamedOn {
  std::string file;   // the naming file
  int line = 0;       // its line that holds the name
  std::string where;  // that line (and columns) as a stop names it; "<file> line <n>" if empty
};

// An input file read record by record. The whole file is loaded when it is opened;
// records are its lines without the line end (a CR before the LF is dropped). A last line
// without a line end is a record; an empty file has none. A file that does not exist is
// never created: it opens as missing, with no record, and a required read of it stops the
// run naming the file and open_error() (the system's reason, "No such file or directory").
class InputFile {
 public:
  // A file's text split into records; one image may serve several opens of the same file.
  struct Image {
    std::string contents;
    std::vector<std::size_t> starts;  // start offset of each record
    std::vector<std::size_t> ends;    // end offset (excluding CR/LF)
  };
  InputFile(std::string name, std::string contents, bool missing, std::string open_error = {});
  // A file read from an image already split into records.
  InputFile(std::string name, std::shared_ptr<const Image> image);
  // Record `record` of `file` as a file of its own, so that a free-format list read from it
  // cannot run on into the next line. Its reads are no reads of an input file: the input read
  // last (last_input_read) stays `file` at the line it was read to.
  static InputFile record_of(const InputFile& file, std::string_view record);
  ~InputFile();
  InputFile(const InputFile&) = default;
  InputFile(InputFile&&) = default;
  InputFile& operator=(const InputFile&) = default;
  InputFile& operator=(InputFile&&) = default;

  const std::string& name() const { return name_; }
  // Where the file's name was read; none for a file of fixed name (file.cio).
  const std::optional<NamedOn>& named_on() const { return named_on_; }
  void set_named_on(std::optional<NamedOn> named_on) { named_on_ = std::move(named_on); }
  bool missing() const { return missing_; }
  const std::string& open_error() const { return open_error_; }
  // Line number (1-based) of the record last read; 0 before the first read.
  int line_number() const { return static_cast<int>(next_); }
  std::size_t record_count() const { return image_->starts.size(); }

  // Reads the next record into rec; false at the end of the file (rec untouched), which
  // leaves the file past its end.
  bool next(std::string_view& rec);
  // True when no record is left.
  bool at_end() const { return next_ >= image_->starts.size(); }
  // Goes back one record (no effect before the first record). A read that met the end of
  // the file went past it, as a sequential file's end-of-file record: the first backspace
  // after it only steps back over that end, so the next read meets the end again; the
  // last record is read again after a second backspace.
  void backspace();
  // Steps back over the record last read and reads it again, for a message that quotes
  // the record a read could not take.
  std::string_view reread();
  void rewind() {
    next_ = 0;
    past_end_ = false;
  }
  const std::shared_ptr<const Image>& image() const { return image_; }

 private:
  std::string name_;
  std::shared_ptr<const Image> image_;
  std::size_t next_ = 0;   // index of the next record to read
  bool past_end_ = false;  // a read met the end of the file
  bool missing_ = false;
  bool counted_ = true;  // its reads are what last_input_read tells
  std::string open_error_;
  std::optional<NamedOn> named_on_;
};

// An output file written through a large buffer, never flushed per line. Rewinding and
// then writing truncates the file after what is written anew, as a sequential file does;
// rewinding without writing leaves the file as it was. A failed write(2) stops the run
// (FatalError naming the file). Every open OutputFile is on a process-wide list for
// emergency_flush_all(); the model is single-threaded, and so is that list.
//
// A held file (FileUnits::hold_outputs) has no descriptor: nothing on disk is touched, and
// what is written to it is kept in memory until release() creates or empties the file and
// writes it out. A held file is never on the list of emergency_flush_all, so a stop while it
// is held leaves the file on disk as it was.
class OutputFile {
 public:
  // Takes over fd, open for writing.
  OutputFile(std::string name, int fd);
  // A held file named name.
  struct Held {};
  OutputFile(std::string name, Held);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& name() const { return name_; }
  // Appends raw characters (no line end).
  void write(std::string_view text);
  // Appends text and a line end.
  void write_line(std::string_view text);
  void flush();
  void rewind();
  // A file rewound and not written since ends there: it is left empty instead of holding
  // what it held before the rewind. Nothing for a file written since its rewind.
  void end_rewritten();
  // Flushes and closes; nothing when already closed.
  void close();
  bool is_open() const { return fd_ >= 0 || held_; }
  bool held() const { return held_; }
  // What a held file holds so far (what its release would write).
  std::string held_text() const;
  // Creates or empties the held file on disk and writes what it holds; from then on it is an
  // ordinary open file. Stops the run when the file cannot be created or written.
  void release();
  // Writes out the buffer with plain write(2) calls only: safe from a signal handler.
  void emergency_flush() noexcept;

 private:
  void make_room(std::size_t n);
  void truncate_now();
  void link_live();
  void unlink_live();
  std::string name_;
  int fd_ = -1;
  bool truncate_pending_ = false;
  bool held_ = false;
  std::string kept_;  // a held file's text before what the buffer holds
  std::unique_ptr<char[]> buf_;
  std::size_t used_ = 0;
  static constexpr std::size_t kBufferSize = 1 << 16;
  friend class FileUnits;
  friend void emergency_flush_all() noexcept;
  OutputFile* prev_live_ = nullptr;  // registry of open files for emergency_flush_all
  OutputFile* next_live_ = nullptr;
};

// The table of open units.
class FileUnits {
 public:
  FileUnits();
  ~FileUnits();
  FileUnits(const FileUnits&) = delete;
  FileUnits& operator=(const FileUnits&) = delete;

  // Opens name (trailing blanks dropped) for reading on unit. Opening the file a unit
  // already holds for reading keeps its position (a rerun re-opens connected units);
  // another file replaces it. A missing file is not created. A unit holding the same file
  // for writing is flushed and closed, and the file is read from its start.
  // Only a regular file (or a link to one) is read: a directory, device, FIFO or socket
  // would block or never end, so naming one stops the run naming named_on's line, or the
  // file itself when it has no such line. named_on is kept with the file for its messages.
  InputFile& open_read(UnitId unit, std::string_view name,
                       std::optional<NamedOn> named_on = std::nullopt);
  // Opens name (trailing blanks dropped) for writing on unit (created with the
  // permissions the user's umask leaves of 0666, or emptied). Opening the file a unit
  // already holds for writing keeps it as it is; another file on the unit is closed
  // first. Stops the run when the file cannot be created.
  OutputFile& open_write(UnitId unit, std::string_view name);

  // The input file on unit; stops the run when the unit is not open for reading.
  InputFile& in(UnitId unit);
  // The output file on unit; a unit written without having been opened writes to
  // "fort.N" in the working directory. Stops the run when the unit is open for reading.
  OutputFile& out(UnitId unit);

  bool is_open(UnitId unit) const;
  bool is_open_for_read(UnitId unit) const;
  // Rewinds the file on unit; nothing when the unit is not open.
  void rewind(UnitId unit);
  // Goes back one record of the input file on unit; nothing when the unit is not open.
  // Output files cannot go back: backspacing one stops the run.
  void backspace(UnitId unit);
  // Closes the unit (an output file is flushed); nothing when the unit is not open.
  void close(UnitId unit);
  // Closes the unit; a held output file on it is dropped with what it holds, so that it never
  // reaches the disk (an ordinary one is closed as by close).
  void discard(UnitId unit);

  // Holding of output files, for a run that must read and check all of its input before any
  // file on disk changes. While holding, a file opened for writing touches nothing on disk:
  // what is written to it is kept in memory (a held file closed meanwhile keeps its text, and
  // opening it for reading reads that text). release_outputs() creates or empties each held
  // file and writes what it kept, in the order the files were closed, then those still open,
  // which go on as ordinary open files; holding ends. A stop while holding (a FatalError, an
  // exit) leaves every file on disk as it was: close_all and the destructor drop held files.
  // Files opened before the hold are written as ever.
  void hold_outputs() { holding_ = true; }
  void release_outputs();
  bool holding() const { return holding_; }
  // What the held file named name holds so far (open, or closed while holding), in the pieces
  // it is kept in, in order: each(piece, context) for each piece, nothing copied or allocated,
  // so that a signal handler can read it; no call when no such file is held.
  using HeldPiece = void (*)(std::string_view piece, void* context);
  void each_held_piece(std::string_view name, HeldPiece each, void* context) const noexcept;
  // Closes every unit; when a flush fails, the others are still closed before it throws.
  void close_all();
  void flush_all();
  // Units currently open, in increasing order, for callers that rewind ranges of units.
  std::vector<UnitId> open_units() const;

  // While on, a file opened for reading the from_open-th time (2 or more, counted from the
  // first call) is read from disk that once more and kept, and later opens take the kept
  // records: at start-up every HRU opens its soil, chemistry and management files, which a
  // few hundred HRUs share; a calibration reads every input file again for each of its runs.
  // A file written on a unit meanwhile is read again, and so is a file some unit holds open
  // for writing (what it writes next would not be in the kept records). What is kept is held
  // to kKeptImageBytes; beyond it files are read from disk each time. Off drops what was
  // kept. Nested calls count, and the lowest from_open of those on holds.
  void keep_input_images(bool on, int from_open = 2);
  static constexpr std::size_t kKeptImageBytes = std::size_t{64} << 20;

 private:
  struct Entry {
    std::unique_ptr<InputFile> in;
    std::unique_ptr<OutputFile> out;
  };
  Entry* find(UnitId unit);
  const Entry* find(UnitId unit) const;
  Entry& slot(UnitId unit);
  bool held_for_writing(const std::string& path) const;
  void forget_kept(const std::string& path);
  // Closes out; a held file's text goes to closed_held_.
  void drop_output(std::unique_ptr<OutputFile>& out);
  bool holding_ = false;
  // Held files closed while holding: name and text, in the order they were closed.
  std::vector<std::pair<std::string, std::string>> closed_held_;
  std::unordered_map<UnitId, Entry> table_;
  std::vector<int> keep_from_;                   // from_open of each keep_input_images(true)
  int keep_from_open_ = 0;                       // the lowest of them; 0 when not keeping
  std::unordered_map<std::string, int> opened_;  // opens of each file while keeping
  std::unordered_map<std::string, std::shared_ptr<const InputFile::Image>> kept_;
  std::size_t kept_bytes_ = 0;  // text and record offsets of what is kept
};

// Keeps input images on units for its lifetime (see FileUnits::keep_input_images).
class KeptInputImages {
 public:
  explicit KeptInputImages(FileUnits& units, int from_open = 2) : units_(units) {
    units_.keep_input_images(true, from_open);
  }
  ~KeptInputImages() { units_.keep_input_images(false); }
  KeptInputImages(const KeptInputImages&) = delete;
  KeptInputImages& operator=(const KeptInputImages&) = delete;

 private:
  FileUnits& units_;
};

// The input file read last and the line last read of it, for the message of a floating-point
// error trapped at start-up: a rewind or backspace since, or the file's closing, leaves that
// line named (a file read to its end and rewound for a later pass was read to its last line).
// False when no file has been read. Reads only what is in memory: safe inside a signal handler.
bool last_input_read(std::string_view& name, int& line) noexcept;

// Flushes every open output file of every unit table with write(2) only; used by the
// floating-point trap handler so that the files hold what was written before the trap.
void emergency_flush_all() noexcept;

// "unit 12", or "unit 12 of kind 3" for a computed unit: how messages name a unit.
std::string unit_label(UnitId unit);

// Reads a whole regular file; false (errno telling why) when it cannot be opened or read,
// or when path is not a regular file (EINVAL; nothing is opened then).
bool read_whole_file(const std::string& path, std::string& contents);

// What path is when it exists but is not a regular file or a link to one ("a directory",
// "a FIFO", "a character device", ...); empty for a regular file or a path that cannot be
// looked at (missing: the open reports that).
std::string not_regular_kind(const std::string& path);

}  // namespace vorn

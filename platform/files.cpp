#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>

#include "platform/fatal.hpp"

namespace vorn {

namespace {

// Head of the list of open output files; walked by emergency_flush_all from a signal
// handler, so it is a plain pointer chain updated in an order that keeps it walkable.
OutputFile* g_live_head = nullptr;

std::string_view drop_trailing_blanks(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

std::string system_reason(int err) { return std::strerror(err); }

// A regular file emptied by truncation is written back as a whole when it is closed: ext4
// starts the writeback of a file truncated to nothing at its close, so that a file rewritten
// in place is not found empty after a crash. A rerun over last run's output would spend its
// closes starting the writeback of every byte it wrote. Writing through a second
// descriptor of the same file and closing the one that emptied it (that close finds nothing
// to write) leaves the file as a newly created one is left: the same inode, links, mode and
// contents, written back when the system chooses. Where the second open fails (no /proc, a
// mode that lets the creator alone write), the first descriptor goes on.
int descriptor_without_close_writeback(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    errno = 0;
    return fd;
  }
  char self[40];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  const int again = ::open(self, O_WRONLY | O_CLOEXEC);
  if (again < 0) {
    errno = 0;
    return fd;
  }
  ::close(fd);
  return again;
}

// read_whole_file without its look at the kind of file, for a path just looked at.
bool read_regular_file(const std::string& path, std::string& contents);

// Writes all of [data, data + n) to fd; false with errno set on failure.
bool write_all(int fd, const char* data, std::size_t n) noexcept {
  while (n > 0) {
    ssize_t done = ::write(fd, data, n);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += done;
    n -= static_cast<std::size_t>(done);
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// InputFile

namespace {

std::shared_ptr<const InputFile::Image> split_records(std::string contents) {
  auto image = std::make_shared<InputFile::Image>();
  image->contents = std::move(contents);
  const char* data = image->contents.data();
  const std::size_t size = image->contents.size();
  std::size_t start = 0;
  while (start < size) {
    const void* nl = std::memchr(data + start, '\n', size - start);
    std::size_t stop = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - data) : size;
    std::size_t end = stop;
    if (end > start && data[end - 1] == '\r') --end;
    image->starts.push_back(start);
    image->ends.push_back(end);
    start = stop + 1;
  }
  return image;
}

}  // namespace

InputFile::InputFile(std::string name, std::string contents, bool missing, std::string open_error)
    : name_(std::move(name)),
      image_(split_records(std::move(contents))),
      missing_(missing),
      open_error_(std::move(open_error)) {}

InputFile::InputFile(std::string name, std::shared_ptr<const Image> image)
    : name_(std::move(name)), image_(std::move(image)) {}

namespace {

// The input file read last and the line of its record read last, for last_input_read; stored
// at each record read. A file closed leaves its name here. The model is single-threaded, and
// so is this record.
struct LastRead {
  const InputFile* file = nullptr;
  char name[256] = {};
  std::size_t name_size = 0;
  int line = 0;
};
LastRead g_last_read;

}  // namespace

InputFile InputFile::record_of(const InputFile& file, std::string_view record) {
  InputFile one(file.name_, std::string(record), false);
  one.named_on_ = file.named_on_;
  one.counted_ = false;
  return one;
}

InputFile::~InputFile() {
  if (g_last_read.file != this) return;
  g_last_read.name_size = std::min(name_.size(), sizeof g_last_read.name);
  std::memcpy(g_last_read.name, name_.data(), g_last_read.name_size);
  g_last_read.file = nullptr;
}

bool last_input_read(std::string_view& name, int& line) noexcept {
  if (const InputFile* file = g_last_read.file) {
    name = file->name();
  } else {
    if (g_last_read.name_size == 0) return false;
    name = std::string_view(g_last_read.name, g_last_read.name_size);
  }
  line = g_last_read.line;
  return true;
}

bool InputFile::next(std::string_view& rec) {
  if (at_end()) {
    past_end_ = true;
    return false;
  }
  const Image& image = *image_;
  rec = std::string_view(image.contents.data() + image.starts[next_],
                         image.ends[next_] - image.starts[next_]);
  ++next_;
  if (counted_) {
    g_last_read.file = this;
    g_last_read.line = static_cast<int>(next_);
  }
  return true;
}

void InputFile::backspace() {
  if (past_end_) {
    past_end_ = false;
  } else if (next_ > 0) {
    --next_;
  }
}

std::string_view InputFile::reread() {
  backspace();
  std::string_view rec;
  next(rec);
  return rec;
}

// ---------------------------------------------------------------------------------------
// OutputFile

OutputFile::OutputFile(std::string name, int fd)
    : name_(std::move(name)), fd_(fd), buf_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {
  if (fd_ >= 0) link_live();
}

OutputFile::OutputFile(std::string name, Held)
    : name_(std::move(name)),
      held_(true),
      buf_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}

OutputFile::~OutputFile() {
  try {
    close();
  } catch (const std::exception&) {
    // A destructor cannot report a failed last write; main has already flushed by then.
  }
}

void OutputFile::link_live() {
  prev_live_ = nullptr;
  next_live_ = g_live_head;
  if (g_live_head) g_live_head->prev_live_ = this;
  g_live_head = this;
}

void OutputFile::unlink_live() {
  if (prev_live_) {
    prev_live_->next_live_ = next_live_;
  } else if (g_live_head == this) {
    g_live_head = next_live_;
  }
  if (next_live_) next_live_->prev_live_ = prev_live_;
  prev_live_ = nullptr;
  next_live_ = nullptr;
}

void OutputFile::truncate_now() {
  truncate_pending_ = false;
  if (held_) {
    kept_.clear();
    return;
  }
  // Pipes and devices cannot be truncated; they have nothing stale to cut either.
  if (::ftruncate(fd_, 0) != 0) {
    errno = 0;
  } else {
    fd_ = descriptor_without_close_writeback(fd_);  // the file is empty: a new one starts at 0
  }
}

void OutputFile::make_room(std::size_t n) {
  if (used_ + n > kBufferSize) flush();
}

void OutputFile::write(std::string_view text) {
  if (text.empty()) return;
  if (truncate_pending_) truncate_now();
  if (text.size() > kBufferSize - used_) {
    flush();
    if (text.size() >= kBufferSize) {
      if (held_) {
        kept_.append(text);
        return;
      }
      if (!write_all(fd_, text.data(), text.size())) {
        fatal(name_ + ": cannot write file (" + system_reason(errno) + ")");
      }
      return;
    }
  }
  std::memcpy(buf_.get() + used_, text.data(), text.size());
  used_ += text.size();
}

void OutputFile::write_line(std::string_view text) {
  if (truncate_pending_) truncate_now();
  if (text.size() < kBufferSize) {
    make_room(text.size() + 1);
    std::memcpy(buf_.get() + used_, text.data(), text.size());
    used_ += text.size();
    buf_[used_++] = '\n';
    return;
  }
  write(text);
  write("\n");
}

void OutputFile::flush() {
  if (used_ == 0) return;
  std::size_t n = used_;
  used_ = 0;  // a failed write is reported once, not again by every later flush
  if (held_) {
    kept_.append(buf_.get(), n);
    return;
  }
  if (!write_all(fd_, buf_.get(), n)) {
    fatal(name_ + ": cannot write file (" + system_reason(errno) + ")");
  }
}

void OutputFile::rewind() {
  if (held_) {
    flush();
    truncate_pending_ = true;
    return;
  }
  if (fd_ < 0) return;
  flush();
  if (::lseek(fd_, 0, SEEK_SET) < 0) errno = 0;
  truncate_pending_ = true;
}

void OutputFile::end_rewritten() {
  if ((fd_ >= 0 || held_) && truncate_pending_) truncate_now();
}

std::string OutputFile::held_text() const {
  std::string text = kept_;
  text.append(buf_.get(), used_);
  return text;
}

void OutputFile::release() {
  if (!held_) return;
  int fd = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) fatal(name_ + ": cannot create file (" + system_reason(errno) + ")");
  fd_ = descriptor_without_close_writeback(fd);
  held_ = false;
  link_live();
  std::string text = std::move(kept_);
  kept_ = std::string();
  if (!write_all(fd_, text.data(), text.size()))
    fatal(name_ + ": cannot write file (" + system_reason(errno) + ")");
  // What the buffer holds goes out with the buffers that follow, as for a file never held.
  // Rewound and not written since: the next write starts the file again.
  if (truncate_pending_ && ::lseek(fd_, 0, SEEK_SET) < 0) errno = 0;
}

void OutputFile::close() {
  if (held_) {
    kept_.clear();
    used_ = 0;
    held_ = false;
    return;
  }
  if (fd_ < 0) return;
  int err = 0;
  if (used_ > 0 && !write_all(fd_, buf_.get(), used_)) err = errno;
  used_ = 0;
  unlink_live();
  ::close(fd_);
  fd_ = -1;
  if (err != 0) fatal(name_ + ": cannot write file (" + system_reason(err) + ")");
}

void OutputFile::emergency_flush() noexcept {
  if (fd_ < 0 || used_ == 0) return;
  write_all(fd_, buf_.get(), used_);
  used_ = 0;
}

void emergency_flush_all() noexcept {
  for (OutputFile* f = g_live_head; f != nullptr; f = f->next_live_) f->emergency_flush();
}

// ---------------------------------------------------------------------------------------
// FileUnits

// Closes the output file of an entry; the entry is left without it even when the last
// write fails. A held file keeps its text among the held files closed.
void FileUnits::drop_output(std::unique_ptr<OutputFile>& out) {
  std::unique_ptr<OutputFile> old = std::move(out);
  if (!old) return;
  if (old->held()) closed_held_.emplace_back(old->name(), old->held_text());
  old->close();
}

namespace {

std::size_t image_bytes(const InputFile::Image& image) {
  return image.contents.size() + (image.starts.size() + image.ends.size()) * sizeof(std::size_t);
}

}  // namespace

std::string unit_label(UnitId unit) {
  std::string label = "unit " + std::to_string(unit_number(unit));
  if (unit_kind(unit) != UnitKind::fixed) {
    label += " of kind " + std::to_string(static_cast<std::int32_t>(unit_kind(unit)));
  }
  return label;
}

FileUnits::FileUnits() = default;

FileUnits::~FileUnits() {
  try {
    close_all();
  } catch (const std::exception&) {
    // Nothing can be reported from a destructor; main closes the units itself.
  }
}

FileUnits::Entry* FileUnits::find(UnitId unit) {
  auto it = table_.find(unit);
  return it == table_.end() ? nullptr : &it->second;
}

const FileUnits::Entry* FileUnits::find(UnitId unit) const {
  auto it = table_.find(unit);
  return it == table_.end() ? nullptr : &it->second;
}

FileUnits::Entry& FileUnits::slot(UnitId unit) { return table_[unit]; }

bool FileUnits::held_for_writing(const std::string& path) const {
  for (const auto& [unit, entry] : table_)
    if (entry.out && entry.out->name() == path) return true;
  return false;
}

void FileUnits::forget_kept(const std::string& path) {
  const auto kept = kept_.find(path);
  if (kept == kept_.end()) return;
  kept_bytes_ -= image_bytes(*kept->second);
  kept_.erase(kept);
}

InputFile& FileUnits::open_read(UnitId unit, std::string_view name,
                                std::optional<NamedOn> named_on) {
  std::string_view file = drop_trailing_blanks(name);
  Entry& entry = slot(unit);
  if (entry.in && !entry.in->missing() && entry.in->name() == file) {
    if (named_on) entry.in->set_named_on(std::move(named_on));
    return *entry.in;
  }
  // The name may be that of the file the unit holds now: copy it before closing that.
  std::string path(file);
  entry.in.reset();
  drop_output(entry.out);

  // A held file is read as it would be written out.
  for (auto held = closed_held_.rbegin(); held != closed_held_.rend(); ++held) {
    if (held->first != path) continue;
    entry.in = std::make_unique<InputFile>(std::move(path), held->second, false);
    entry.in->set_named_on(std::move(named_on));
    return *entry.in;
  }
  // Nothing is kept of a file held open for writing, and opening one for writing forgets
  // what was kept of it: a kept file is as it stood on disk.
  if (keep_from_open_ > 0) {
    const auto kept = kept_.find(path);
    if (kept != kept_.end()) {
      entry.in = std::make_unique<InputFile>(std::move(path), kept->second);
      entry.in->set_named_on(std::move(named_on));
      return *entry.in;
    }
  }
  const std::string kind = not_regular_kind(path);
  if (!kind.empty()) {
    table_.erase(unit);
    std::string where = path;
    if (named_on)
      where = !named_on->where.empty() ? named_on->where
                                       : named_on->file + " line " + std::to_string(named_on->line);
    fatal(where + ": the input file \"" + path + "\" is " + kind +
          ", not a regular file; only regular files are read");
  }
  std::string contents;
  // Looked at just above: a regular file, or none at all.
  if (read_regular_file(path, contents)) {
    // Kept from a file's from_open-th open on: most files are opened once or twice.
    const bool keep =
        keep_from_open_ > 0 && ++opened_[path] >= keep_from_open_ && !held_for_writing(path);
    entry.in = std::make_unique<InputFile>(std::move(path), std::move(contents), false);
    if (keep) {
      forget_kept(entry.in->name());
      const std::size_t bytes = image_bytes(*entry.in->image());
      if (kept_bytes_ + bytes <= kKeptImageBytes) {
        kept_.emplace(entry.in->name(), entry.in->image());
        kept_bytes_ += bytes;
      }
    }
  } else {
    std::string reason = system_reason(errno);
    entry.in = std::make_unique<InputFile>(std::move(path), std::string(), true, std::move(reason));
  }
  entry.in->set_named_on(std::move(named_on));
  return *entry.in;
}

OutputFile& FileUnits::open_write(UnitId unit, std::string_view name) {
  std::string_view file = drop_trailing_blanks(name);
  Entry& entry = slot(unit);
  if (entry.out && entry.out->name() == file) return *entry.out;
  entry.in.reset();
  drop_output(entry.out);

  std::string path(file);
  // What is written here is what a later open for reading must see.
  forget_kept(path);
  opened_.erase(path);
  std::erase_if(closed_held_, [&](const auto& held) { return held.first == path; });
  if (holding_) {
    // What release_outputs will meet is refused now, before any file changes.
    const std::string kind = not_regular_kind(path);
    if (!kind.empty() || (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)) {
      table_.erase(unit);
      fatal(path + ": cannot create file (" +
            (kind.empty() ? system_reason(EACCES) : "it is " + kind) + ")");
    }
    entry.out = std::make_unique<OutputFile>(std::move(path), OutputFile::Held{});
    return *entry.out;
  }
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);  // less the umask
  if (fd < 0) {
    std::string reason = system_reason(errno);
    table_.erase(unit);
    fatal(path + ": cannot create file (" + reason + ")");
  }
  fd = descriptor_without_close_writeback(fd);
  entry.out = std::make_unique<OutputFile>(std::move(path), fd);
  return *entry.out;
}

InputFile& FileUnits::in(UnitId unit) {
  Entry* entry = find(unit);
  if (!entry || !entry->in) fatal(unit_label(unit) + " is not open for reading");
  return *entry->in;
}

OutputFile& FileUnits::out(UnitId unit) {
  Entry* entry = find(unit);
  if (entry && entry->out) return *entry->out;
  if (entry && entry->in) {
    fatal(unit_label(unit) + " is open for reading " + entry->in->name() +
          ", it cannot be written");
  }
  return open_write(unit, "fort." + std::to_string(unit_number(unit)));
}

bool FileUnits::is_open(UnitId unit) const {
  const Entry* entry = find(unit);
  return entry && (entry->in || entry->out);
}

bool FileUnits::is_open_for_read(UnitId unit) const {
  const Entry* entry = find(unit);
  return entry && entry->in;
}

void FileUnits::rewind(UnitId unit) {
  Entry* entry = find(unit);
  if (!entry) return;
  if (entry->in) entry->in->rewind();
  if (entry->out) entry->out->rewind();
}

void FileUnits::backspace(UnitId unit) {
  Entry* entry = find(unit);
  if (!entry) return;
  if (entry->in) entry->in->backspace();
  if (entry->out) fatal(unit_label(unit) + ": cannot backspace output file " + entry->out->name());
}

void FileUnits::close(UnitId unit) {
  auto node = table_.extract(unit);
  if (node.empty()) return;
  drop_output(node.mapped().out);
}

void FileUnits::discard(UnitId unit) {
  auto node = table_.extract(unit);
  if (node.empty()) return;
  std::unique_ptr<OutputFile>& out = node.mapped().out;
  if (out && out->held()) out->close();
  drop_output(out);
}

void FileUnits::each_held_piece(std::string_view name, HeldPiece each,
                                void* context) const noexcept {
  for (const auto& [unit, entry] : table_) {
    const OutputFile* out = entry.out.get();
    if (out == nullptr || !out->held() || out->name() != name) continue;
    each(out->kept_, context);
    each(std::string_view(out->buf_.get(), out->used_), context);
    return;
  }
  for (auto held = closed_held_.rbegin(); held != closed_held_.rend(); ++held)
    if (held->first == name) return each(held->second, context);
}

void FileUnits::release_outputs() {
  holding_ = false;
  std::vector<std::pair<std::string, std::string>> closed = std::move(closed_held_);
  closed_held_.clear();
  for (const auto& [name, text] : closed) {
    OutputFile file(name, OutputFile::Held{});
    file.write(text);
    file.release();
    file.close();
  }
  for (UnitId unit : open_units()) {
    Entry& entry = table_.at(unit);
    if (entry.out && entry.out->held()) entry.out->release();
  }
}

void FileUnits::close_all() {
  std::exception_ptr first_error;
  for (auto& [unit, entry] : table_) {
    try {
      drop_output(entry.out);
    } catch (const FatalError&) {
      if (!first_error) first_error = std::current_exception();
    }
  }
  table_.clear();
  // Held files never reached the disk, and do not now.
  closed_held_.clear();
  holding_ = false;
  if (first_error) std::rethrow_exception(first_error);
}

void FileUnits::flush_all() {
  for (auto& [unit, entry] : table_) {
    if (entry.out) entry.out->flush();
  }
}

void FileUnits::keep_input_images(bool on, int from_open) {
  if (on) {
    keep_from_.push_back(std::max(from_open, 2));
  } else if (!keep_from_.empty()) {
    keep_from_.pop_back();
  }
  keep_from_open_ =
      keep_from_.empty() ? 0 : *std::min_element(keep_from_.begin(), keep_from_.end());
  if (keep_from_open_ > 0) return;
  kept_.clear();
  kept_bytes_ = 0;
  opened_.clear();
}

std::vector<UnitId> FileUnits::open_units() const {
  std::vector<UnitId> units;
  units.reserve(table_.size());
  for (const auto& [unit, entry] : table_) {
    if (entry.in || entry.out) units.push_back(unit);
  }
  std::sort(units.begin(), units.end());
  return units;
}

// ---------------------------------------------------------------------------------------

std::string not_regular_kind(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  if (S_ISREG(st.st_mode)) return {};
  if (S_ISDIR(st.st_mode)) return "a directory";
  if (S_ISCHR(st.st_mode)) return "a character device";
  if (S_ISBLK(st.st_mode)) return "a block device";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  return "a special file";
}

bool read_whole_file(const std::string& path, std::string& contents) {
  // Looked at before opening: opening a FIFO would wait for a writer, and a device may act.
  if (!not_regular_kind(path).empty()) {
    errno = EINVAL;
    return false;
  }
  return read_regular_file(path, contents);
}

namespace {

bool read_regular_file(const std::string& path, std::string& contents) {
  // O_NONBLOCK: should the path have become a FIFO since, the open does not wait.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return false;
  }
  std::size_t expected = 0;
  if (st.st_size > 0) expected = static_cast<std::size_t>(st.st_size);
  std::string data;
  // One byte more than the size, so that the read which finds the end needs no growth.
  data.resize(expected > 0 ? expected + 1 : 1 << 16);
  std::size_t used = 0;
  for (;;) {
    if (used == data.size()) data.resize(data.size() * 2);
    ssize_t got = ::read(fd, data.data() + used, data.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      errno = err;
      return false;
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  ::close(fd);
  data.resize(used);
  contents = std::move(data);
  return true;
}

}  // namespace

}  // namespace vorn

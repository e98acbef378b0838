#pragma once
// Reading values from input records: free-format lists and fixed columns.
//
// Free format: items are separated by blanks (tabs count as blanks) or by a comma with
// optional blanks around it. A read starts at the next record and goes on over further
// records until it has all its values; a record that holds no item gives none. An empty
// item between two commas (or a leading comma) is a null value that leaves its target
// unchanged; r*v repeats v r times and r* gives r null values; a slash ends the read and
// leaves the remaining targets unchanged. Once the read is complete the rest of its last
// record is ignored. An integer item must be an integer ("1.5" is an error); a real item
// takes the forms 12, 12., .5, 1.5e3, 1.5d3, 1.5E+03; a text item ends at a blank, comma
// or slash unless it is quoted with ' or ".
//
// Fixed columns: a field past the end of a short record reads as blanks; an all-blank
// field is 0; embedded blanks are ignored ("1 5" in an I4 field is 15); a real field
// without a decimal point takes the implied decimals of its layout ("300" in F12.2 is
// 3.00, "15e1" in F8.2 is 1.5) while an explicit point wins.
//
// Required reads stop the run (FatalError) naming the file, the line and what was
// expected; the *_status forms return the outcome and leave the target unchanged on end
// of file or error.
//
// Numbers never go through strtod: with the floating-point traps of a run enabled, its
// internal overflow would end the run. A real that does not fit a float is an error for a
// float target; values too small for the target become 0.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.hpp"
#include "platform/fixed_text.hpp"

namespace vorn {

enum class ReadStatus { ok, end_of_file, error };

// One free-format list read over one or more records of f. Targets are given in order:
//   FreeRead(f, "the HRU count").value(count).finish();
// Required reads throw on end of file or a bad item; what names the value(s) read, as in
// "expected <what>", and must outlive the read. After a slash, further targets are left
// unchanged. When a read fails, the targets before the failing one keep what they got.
// A read with no target passes over one record, as an empty list read does.
class FreeRead {
 public:
  FreeRead(InputFile& f, std::string_view what, bool with_status = false);
  FreeRead& value(std::int32_t& v);
  FreeRead& value(float& v);
  FreeRead& value(double& v);
  FreeRead& value(std::string& v);  // text item
  template <std::size_t N>
  FreeRead& value(FixedText<N>& v) {
    std::string tmp(v.trimmed());
    value(tmp);
    if (status_ == ReadStatus::ok && !null_) v.assign(tmp);
    return *this;
  }
  // Ends the read: the rest of the current record is passed over. Returns the status
  // (always ok for a required read, which throws instead).
  ReadStatus finish();
  ReadStatus status() const { return status_; }

 private:
  // The next item; false when there is none (end of file, slash or error). A null value
  // gives true with null_ set. Quoted text items keep their quotes.
  bool next_item(std::string_view& item);
  bool take_record();
  void fail(ReadStatus st, std::string_view found);
  // The next item into v through parse(item, value), which is false for an item that is
  // not a value of the kind.
  template <class T, class Parse>
  FreeRead& take(T& v, Parse parse);
  InputFile& f_;
  std::string_view what_;
  bool with_status_;
  ReadStatus status_ = ReadStatus::ok;
  bool started_ = false;     // a record has been taken
  bool slash_ = false;       // a slash ended the list
  bool null_ = false;        // the last target was left unchanged (null value, slash, failure)
  bool need_sep_ = false;    // an item was taken: a comma that follows only separates
  std::string_view rest_;    // unread part of the current record
  std::int32_t repeat_ = 0;  // values left of an r*v item
  std::string_view repeat_item_;
};

// The first free-format value of the next record(s): the common one-value-per-line read.
void read_value(InputFile& f, std::int32_t& v, std::string_view what);
void read_value(InputFile& f, float& v, std::string_view what);
void read_value(InputFile& f, double& v, std::string_view what);
ReadStatus read_value_status(InputFile& f, std::int32_t& v);
ReadStatus read_value_status(InputFile& f, float& v);
ReadStatus read_value_status(InputFile& f, double& v);

// Passes over the records that hold nothing but blanks and tabs; true when a record with
// more follows (the next one read), false at the end of the file.
bool skip_blank_records(InputFile& f);
// Passes over one whole record; a required skip stops the run at end of file.
void skip_record(InputFile& f, std::string_view what);
ReadStatus skip_record_status(InputFile& f);
// Reads one whole record; a required read stops the run at end of file.
std::string_view read_record(InputFile& f, std::string_view what);
ReadStatus read_record_status(InputFile& f, std::string_view& rec);

// Fixed-column fields of one record, 1-based columns. The record keeps its file and
// line so that errors can name them.
class FixedRecord {
 public:
  // rec is the record last read from f (its line number is taken now).
  FixedRecord(const InputFile& f, std::string_view rec)
      : f_(&f), rec_(rec), line_(f.line_number()) {}
  // The text of columns col..col+width-1, blank-padded past the end of the record.
  template <std::size_t N>
  void text(int col, FixedText<N>& out) const {
    out.assign(field(col, static_cast<int>(N)));
  }
  // The part of columns col..col+width-1 inside the record (shorter past its end).
  std::string_view field(int col, int width) const;
  // Iw and Fw.d fields; errors stop the run naming the file, line, columns and what.
  std::int32_t int_field(int col, int width, std::string_view what) const;
  float real_field(int col, int width, int decimals, std::string_view what) const;
  // The same, false (out unchanged) when the field is not a number of the kind.
  bool try_int_field(int col, int width, std::int32_t& out) const;
  bool try_real_field(int col, int width, int decimals, float& out) const;
  std::string_view record() const { return rec_; }

 private:
  const InputFile* f_;
  std::string_view rec_;
  int line_;
};

// Conversions of one item or field; false (out unchanged) when it is not a number of the
// kind. They allocate nothing. Free items have no blanks; a real takes [sign] digits
// with an optional point and an optional exponent written e, E, d or D, or as a bare sign
// ("1.5+3"). Fixed fields drop all blanks, read as 0 when blank, and scale a real written
// without a point by 10^-decimals ("1250" with 2 decimals is 12.5, "15e1" is 1.5).
bool parse_free_int(std::string_view item, std::int32_t& out);
bool parse_free_real(std::string_view item, double& out);
bool parse_fixed_int(std::string_view field, std::int32_t& out);
bool parse_fixed_real(std::string_view field, int decimals, double& out);
// A double that fits a 32-bit real (rounding to it does not overflow); false when it is
// out of range or not a number. Never raises an overflow.
bool to_real(double v, float& out);

// The first free-format item of a record (blank, tab, comma or slash ends it), as a read
// error quotes it.
std::string_view first_free_item(std::string_view rec);

// The message of a failed read: "<file> line <n>: expected <what>, found \"<found>\"".
std::string read_error_message(const InputFile& f, int line, std::string_view what,
                               std::string_view found);
// The message of a required read that found no record: for a missing file
// "<file>: cannot open file (<reason>)", otherwise
// "<file> line <n>: expected <what>, found the end of the file", n the line after the last.
std::string end_of_file_message(const InputFile& f, std::string_view what);
// The message for missing file f: "<file>: cannot open file (<reason>): expected <what>", what
// saying what the file holds and who needs it (nothing added when empty).
std::string cannot_open_message(const InputFile& f, std::string_view what);

// Where a message about an input record starts: "<file> line <n>", and for a fixed-column
// field "<file> line <n>, columns <col>-<col + width - 1>". A file whose name was read on a
// line of another file adds ", named on <naming file> line <m>" (see file_label).
std::string at_line(const InputFile& f, std::int64_t line);
std::string at_columns(const InputFile& f, std::int64_t line, int col, int width);
// Where a checked value stands, for a message that is seldom written: the text of at_line or
// at_columns is built only when a message asks for it (a basin's readers check some 100,000
// values, nearly all of them fine). A place already written converts implicitly. It refers to
// its file or text without owning them: pass it down to a check, do not keep it.
class Place {
 public:
  Place(std::string_view text) : text_(text) {}
  Place(const std::string& text) : text_(text) {}
  Place(const char* text) : text_(text) {}
  static Place line(const InputFile& f, std::int64_t line) { return Place(f, line, 0, 0); }
  static Place columns(const InputFile& f, std::int64_t line, int col, int width) {
    return Place(f, line, col, width);
  }
  // The same place with what its field holds, said before where the file was named:
  // "<file> line <n>, columns <a>-<b> (<label>), named on ..."; a place given as text takes it
  // at its end, "<text> (<label>)". label must outlive the place.
  Place labelled(std::string_view label) const {
    Place p = *this;
    p.label_ = label;
    return p;
  }
  std::string text() const;

 private:
  Place(const InputFile& f, std::int64_t line, int col, int width)
      : file_(&f), line_(line), col_(col), width_(width) {}
  std::string_view text_;
  std::string_view label_;
  const InputFile* file_ = nullptr;
  std::int64_t line_ = 0;
  int col_ = 0, width_ = 0;
};
// How a message about a whole file names it: "<file>", or
// "<file>, named on <naming file> line <m>" for a file whose name was read on that line.
std::string file_label(const InputFile& f);
// The origin of a file whose name stands on line `line` of naming (in columns
// col..col+width-1 when width > 0), for FileUnits::open_read.
NamedOn named_on(const InputFile& naming, std::int64_t line, int col = 0, int width = 0);

// Opens on unit, to be read from its start, the file whose 13-character name stands in
// columns col..col+12 of line `line` of the file naming (the name is lowered here). A name of
// no existing file stops the run naming that line and those columns, as the first read would
// only say that some file cannot be opened; so does a blank name, unless blank_means_none:
// then the unit holds no file, which reads as an empty one. what names the file in messages.
InputFile& open_named_file(FileUnits& units, UnitId unit, FixedText<13> name,
                           const InputFile& naming, int line, int col, std::string_view what,
                           bool blank_means_none = false);

// The shortest text that reads back as the same real, for messages: "0.95", "1e-07", "inf".
std::string real_text(float v);

}  // namespace vorn

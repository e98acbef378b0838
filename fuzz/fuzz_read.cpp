// The free-format and fixed-column parsers over arbitrary input files.
//
// The fuzzer's bytes are the file. The sequence of reads made of it (which kind of read,
// which targets, which columns) is drawn from the same bytes, taken from the end, so
// that one input fixes both the file and the reads; a seed that is a real input file
// gets read with many kinds of reads. A read error is a FatalError or an error status:
// a normal outcome.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.hpp"
#include "platform/fatal.hpp"
#include "platform/files.hpp"
#include "platform/fixed_text.hpp"
#include "platform/read.hpp"

namespace {

using namespace vorn;

// Items and fields of one record through the conversion helpers.
void convert_all(std::string_view rec, FuzzedDataProvider& choices) {
  std::size_t pos = 0;
  while (pos < rec.size()) {
    const std::string_view item = first_free_item(rec.substr(pos));
    std::int32_t i = 0;
    double r = 0;
    float f = 0;
    parse_free_int(item, i);
    if (parse_free_real(item, r)) {
      // What a free real reads is a number: never a NaN or an infinity.
      if (!std::isfinite(r)) std::abort();
      to_real(r, f);
    }
    pos += item.size() + 1;
  }
  const int width = choices.ConsumeIntegralInRange<int>(1, 24);
  const int decimals = choices.ConsumeIntegralInRange<int>(0, 9);
  for (std::size_t col = 0; col < rec.size(); col += static_cast<std::size_t>(width)) {
    const std::string_view field = rec.substr(col, static_cast<std::size_t>(width));
    std::int32_t i = 0;
    double r = 0;
    float f = 0;
    parse_fixed_int(field, i);
    if (parse_fixed_real(field, decimals, r)) {
      if (!std::isfinite(r)) std::abort();
      to_real(r, f);
    }
  }
}

// Fixed-column fields of one record at fuzzer-chosen columns.
void fixed_fields(const InputFile& f, std::string_view rec, FuzzedDataProvider& choices) {
  const FixedRecord fr(f, rec);
  const int count = choices.ConsumeIntegralInRange<int>(1, 8);
  for (int k = 0; k < count; ++k) {
    const int col = choices.ConsumeIntegralInRange<int>(1, 200);
    const int width = choices.ConsumeIntegralInRange<int>(1, 40);
    const int decimals = choices.ConsumeIntegralInRange<int>(0, 9);
    std::int32_t i = 0;
    float r = 0;
    FixedText<13> name;
    switch (choices.ConsumeIntegralInRange<int>(0, 5)) {
      case 0: fr.text(col, name); break;
      case 1: fr.field(col, width); break;
      case 2: fr.try_int_field(col, width, i); break;
      case 3: fr.try_real_field(col, width, decimals, r); break;
      case 4: fr.int_field(col, width, "a fixed-column integer"); break;
      default: fr.real_field(col, width, decimals, "a fixed-column real"); break;
    }
  }
}

// One free-format list read of up to eight targets of fuzzer-chosen kinds.
void list_read(InputFile& f, FuzzedDataProvider& choices) {
  const bool with_status = choices.ConsumeBool();
  FreeRead read(f, "the values of a list", with_status);
  std::int32_t i = 0;
  float r = 0;
  double d = 0;
  std::string t;
  FixedText<13> name;
  const int count = choices.ConsumeIntegralInRange<int>(0, 8);
  for (int k = 0; k < count; ++k) {
    switch (choices.ConsumeIntegralInRange<int>(0, 4)) {
      case 0: read.value(i); break;
      case 1: read.value(r); break;
      case 2: read.value(d); break;
      case 3: read.value(t); break;
      default: read.value(name); break;
    }
    if (read.status() != ReadStatus::ok) break;
  }
  read.finish();
}

void one_read(InputFile& f, FuzzedDataProvider& choices) {
  std::int32_t i = 0;
  float r = 0;
  double d = 0;
  std::string_view rec;
  switch (choices.ConsumeIntegralInRange<int>(0, 12)) {
    case 0: read_value(f, i, "an integer"); break;
    case 1: read_value(f, r, "a real"); break;
    case 2: read_value(f, d, "a double"); break;
    case 3: read_value_status(f, i); break;
    case 4: read_value_status(f, r); break;
    case 5: read_value_status(f, d); break;
    case 6: skip_record(f, "a record"); break;
    case 7: skip_record_status(f); break;
    case 8: f.backspace(); break;
    case 9:
      if (read_record_status(f, rec) == ReadStatus::ok) {
        convert_all(rec, choices);
        fixed_fields(f, rec, choices);
      }
      break;
    case 10:
      rec = read_record(f, "a record");
      (void)end_of_file_message(f, "more");
      (void)read_error_message(f, f.line_number(), "something", first_free_item(rec));
      break;
    default: list_read(f, choices); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider choices(data, size);
  vorn::InputFile f("fuzz.dat", std::string(reinterpret_cast<const char*>(data), size), false);
  vorn::fuzz::RunFpEnvironment fp;
  // Bounded: a read that takes no record (backspace, a null list) cannot loop for ever.
  for (int reads = 0; reads < 400; ++reads) {
    if (f.at_end() && choices.remaining_bytes() == 0) break;
    try {
      one_read(f, choices);
    } catch (const vorn::FatalError&) {
      // A required read that failed: the run would stop here with its message.
      if (choices.ConsumeBool()) break;
    }
    if (choices.ConsumeIntegralInRange<int>(0, 15) == 15) f.rewind();
  }
  return 0;
}

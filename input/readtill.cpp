#include "input/dbrecords.hpp"
#include "input/readers.hpp"

namespace vorn {

void readtill(ModelState& s) {
  DatabaseFile db(s, kTillageDbUnit, "tillage implement", s.till_depth.extent());
  while (const std::optional<DatabaseFile::Entry> entry = db.next_entry(4)) {
    const auto& [fr, number, line] = *entry;

    FixedText<8> name;
    float mix_efficiency = 0.0f;  // fraction of each soil pool of the mixed depth
    float depth = 0.0f;           // mm
    RecordFields fields(fr);
    fields.text(9, name);
    fields.real(25, 8, 3, "the mixing efficiency", mix_efficiency);
    fields.real(41, 8, 3, "the mixing depth", depth);
    // A share of each soil pool: beyond 0 to 1 the tillage would mix more than a pool holds
    // and leave a negative remainder.
    if (!(mix_efficiency >= 0.0f && mix_efficiency <= 1.0f))
      fields.refuse(25, 8, "the mixing efficiency",
                    "outside 0 to 1: tillage would mix more of each soil pool than it holds");
    if (!fields.ok()) {
      db.skip(line, number, fields.problem());
      continue;
    }
    table_entry(s.till_name, number, db.where(line) + ": tillage number") = name;
    s.till_mix_efficiency(number) = mix_efficiency;
    s.till_depth(number) = depth;
    db.stored(number, line);
  }
  db.close();
}

}  // namespace vorn

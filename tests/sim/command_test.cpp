// The daily walk over the command table: which routine each code runs, in which order, with
// which current-command values, and which locations count into the run sums.
#include "sim/command.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "calibration/calibration.hpp"
#include "reservoir/reservoir.hpp"
#include "routing/routing.hpp"
#include "sim/subbasin.hpp"
#include "tests/support/sized_state.hpp"

namespace vorn {
namespace {

TEST(CommandRoutines, EachCodeRunsItsRoutine) {
  struct Case {
    integer code;
    CommandRoutine routine;
  };
  const Case cases[] = {
      {0, nullptr},    {1, subbasin}, {2, route},     {3, routres},  {4, transfer}, {5, addh},
      {6, rechour},    {7, recmon},   {8, recyear},   {9, save},     {10, recday},  {11, reccnst},
      {12, structure}, {13, nullptr}, {14, saveconc}, {15, nullptr}, {16, autocal}};
  for (const Case& c : cases)
    EXPECT_EQ(command_routines()[static_cast<std::size_t>(c.code)], c.routine) << c.code;
}

// What a routine saw of the current command when it ran.
struct Call {
  integer routine_code, code, hyd_out, arg1, arg2, arg3, arg4;
  real real_arg;
  bool operator==(const Call&) const = default;
};

std::vector<Call>& calls() {
  static std::vector<Call> seen;
  return seen;
}

template <integer Code>
void record(ModelState& s) {
  calls().push_back({Code, s.cmd_code, s.cmd_hyd_out, s.cmd_arg1, s.cmd_arg2, s.cmd_arg3,
                     s.cmd_arg4, s.cmd_real_arg});
  // A routine may leave the current command as it likes; the next line starts afresh.
  s.cmd_arg3 = -99;
  s.cmd_real_arg = -99.0f;
}

// The model's routines, each replaced by a recorder of its own code; the codes that run
// nothing stay without a routine.
CommandRoutines recorders() {
  const CommandRoutines recorders_by_code = {
      nullptr,    record<1>,  record<2>,  record<3>,  record<4>,  record<5>,
      record<6>,  record<7>,  record<8>,  record<9>,  record<10>, record<11>,
      record<12>, record<13>, record<14>, record<15>, record<16>};
  CommandRoutines routines{};
  for (std::size_t code = 0; code < routines.size(); ++code)
    routines[code] = command_routines()[code] == nullptr ? nullptr : recorders_by_code[code];
  return routines;
}

struct Line {
  integer code, hyd_out, arg1, arg2, arg3, arg4;
  real real_arg;
};

std::unique_ptr<ModelState> state_with_table(const std::vector<Line>& lines, integer locations) {
  auto s = testing::sized_state([&](Dimensions& d) {
    d.max_hyd_storage = locations;
    d.max_command_lines = static_cast<integer>(lines.size());
  });
  for (integer i = 1; i <= static_cast<integer>(lines.size()); ++i) {
    const Line& l = lines[static_cast<std::size_t>(i - 1)];
    s->cmd_tab_code(i) = l.code;
    s->cmd_tab_hyd_out(i) = l.hyd_out;
    s->cmd_tab_arg1(i) = l.arg1;
    s->cmd_tab_arg2(i) = l.arg2;
    s->cmd_tab_arg3(i) = l.arg3;
    s->cmd_tab_arg4(i) = l.arg4;
    s->cmd_tab_real_arg(i) = l.real_arg;
  }
  return s;
}

// Every code once, in a scrambled order, with the codes that run nothing among them and a
// line after the end of the list. Each line writes location 10 + its line number, except
// the transfer, whose output field is a source type (2, reservoir).
const std::vector<Line> kEveryCode = {
    {1, 11, 1, 0, 0, 7, 0.0f},   {2, 12, 1, 11, 0, 0, 0.25f}, {13, 13, 5, 5, 5, 5, 5.0f},
    {5, 14, 11, 12, 0, 0, 0.0f}, {4, 2, 1, 2, 1, 3, 100.0f},  {3, 16, 1, 14, 0, 0, 0.0f},
    {-1, 17, 1, 1, 1, 1, 1.0f},  {6, 18, 1, 0, 0, 0, 0.0f},   {7, 19, 2, 0, 0, 0, 0.0f},
    {8, 20, 3, 0, 0, 0, 0.0f},   {15, 21, 1, 1, 1, 1, 1.0f},  {9, 16, 4, 1, 0, 0, 0.0f},
    {10, 23, 5, 0, 0, 0, 0.0f},  {11, 24, 6, 0, 0, 0, 0.0f},  {17, 25, 1, 1, 1, 1, 1.0f},
    {12, 26, 24, 0, 0, 0, 2.5f}, {14, 24, 7, 1, 0, 0, 0.0f},  {16, 23, 8, 0, 0, 0, 0.0f},
    {0, 29, 3, 4, 5, 6, 0.5f},   {2, 30, 2, 29, 0, 0, 0.0f},
};

TEST(Command, RunsEveryLineInOrderUpToTheEndOfTheList) {
  auto s = state_with_table(kEveryCode, 30);
  calls().clear();
  walk_commands(*s, recorders());

  std::vector<Call> expected;
  for (const Line& l : kEveryCode) {
    if (l.code == 0) break;
    if (l.code == 13 || l.code == 15 || l.code < 0 || l.code > 16) continue;
    expected.push_back({l.code, l.code, l.hyd_out, l.arg1, l.arg2, l.arg3, l.arg4, l.real_arg});
  }
  ASSERT_EQ(expected.size(), 14u);  // codes 1 to 16 but 13 and 15
  EXPECT_EQ(calls(), expected);

  // The line with code 0 was the last one looked at.
  EXPECT_EQ(s->cmd_code, 0);
  EXPECT_EQ(s->cmd_hyd_out, 29);
  EXPECT_EQ(s->cmd_arg1, 3);
  EXPECT_EQ(s->cmd_arg2, 4);
  EXPECT_EQ(s->cmd_arg3, 5);
  EXPECT_EQ(s->cmd_arg4, 6);
  EXPECT_EQ(s->cmd_real_arg, 0.5f);
}

TEST(Command, WithoutAnEndLineTheWalkStopsAfterTheTable) {
  auto s = state_with_table({{2, 1, 1, 2, 0, 0, 0.0f}, {5, 2, 1, 1, 9, 8, 0.75f}}, 2);
  calls().clear();
  walk_commands(*s, recorders());
  ASSERT_EQ(calls().size(), 2u);
  EXPECT_EQ(calls()[1], (Call{5, 5, 2, 1, 1, 9, 8, 0.75f}));
}

TEST(Command, AFirstLineOfCodeZeroRunsNothing) {
  auto s = state_with_table({{0, 0, 0, 0, 0, 0, 0.0f}, {2, 1, 1, 2, 0, 0, 0.0f}}, 2);
  s->hyd_day(2, 1) = 5.0f;
  calls().clear();
  walk_commands(*s, recorders());
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(s->hyd_run_sums(1, 1), 0.0f);
}

// Run sums: slots 1-6 take hyd_day slots 2-7 and slot 7 takes slot 11, only at the locations
// written by codes 2, 3, 5, 6, 7, 8, 10 and 11, once per walk, warm-up years included.
TEST(Command, RunSumsTakeTheRoutedLocationsOnly) {
  auto s = state_with_table(kEveryCode, 30);
  s->year_index = 1;
  s->skip_years = 3;
  for (integer at = 1; at <= 30; ++at)
    for (integer slot = 1; slot <= s->hyd_var_count; ++slot)
      s->hyd_day(slot, at) = static_cast<real>(100 * at + slot);

  const integer summed[] = {12, 14, 16, 18, 19, 20, 23, 24};  // codes 2, 5, 3, 6, 7, 8, 10, 11
  for (int day = 1; day <= 2; ++day) {
    calls().clear();
    walk_commands(*s, recorders());
    for (integer at = 1; at <= 30; ++at) {
      const bool counts = std::find(std::begin(summed), std::end(summed), at) != std::end(summed);
      for (integer k = 1; k <= 7; ++k) {
        const integer slot = k <= 6 ? k + 1 : 11;
        const real expected = counts ? static_cast<real>(day * (100 * at + slot)) : 0.0f;
        EXPECT_EQ(s->hyd_run_sums(k, at), expected)
            << "day " << day << " location " << at << " sum " << k;
      }
    }
  }
}

// The model's own walk stops at a first line of code 0 as well: the route after it adds nothing.
TEST(Command, TheModelWalkEndsAtCodeZero) {
  auto s = state_with_table({{0, 1, 0, 0, 0, 0, 0.0f}, {2, 1, 1, 2, 0, 0, 0.0f}}, 2);
  s->hyd_day(2, 1) = 5.0f;
  command(*s);
  EXPECT_EQ(s->hyd_run_sums(1, 1), 0.0f);
  EXPECT_EQ(s->cmd_hyd_out, 1);
}

}  // namespace
}  // namespace vorn

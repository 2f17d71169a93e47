// The program's own globals outlive a run in one test process; this puts
// them back as they are at process start, so that the next in-process run
// starts from the same state and keeps no pointers into a dead machine.
#pragma once

namespace testing_support {

void reset_program_globals();

} // namespace testing_support

// soak_script [EVENTS [SEED]]: writes the soak session's script to standard
// output, for `vellumark --headless --script -`.
#include <cstdlib>
#include <iostream>

#include "tests/fuzz/soak_script.h"

int main(int argc, char** argv) {
    robustness::SoakPlan plan;
    if (argc > 3 || (argc > 1 && std::atol(argv[1]) < 0)) {
        std::cerr << "usage: soak_script [EVENTS [SEED]]\n";
        return 2;
    }
    if (argc > 1) plan.events = std::atol(argv[1]);
    if (argc > 2) plan.seed = std::strtoull(argv[2], nullptr, 0);
    robustness::write_soak_script(std::cout, plan);
    return 0;
}

#include "bench/ftpbenchsupport.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace kestrova::bench {

QTemporaryDir& LocalRoot() {
    static QTemporaryDir dir;
    return dir;
}

QTemporaryDir& RemoteRoot() {
    static QTemporaryDir dir;
    return dir;
}

void InitializeTakingTurns(int argc, char** argv, int repetitions) {
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
    arguments.insert(arguments.begin() + 1, {interleave, repeat.data()});
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
}

} // namespace kestrova::bench

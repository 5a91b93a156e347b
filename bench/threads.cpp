// threads: what starting threads costs in a Nuvik program, where each one
// gets an alternate signal stack (so that even its stack overflow can be
// reported), against a plain program: a pool of 500 threads started and
// joined 20 times in each, run alternately, the fastest of each kept.
// Prints both and their ratio; aim at most 1.2.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kRuns = 5;

// The seconds a program prints, or a negative number when it fails.
double secondsOf(const std::string& command) {
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr) return -1;
    double seconds = -1;
    if (std::fscanf(output, "%lf", &seconds) != 1) seconds = -1;
    return pclose(output) == 0 ? seconds : -1;
}

}  // namespace

int main() {
    const std::string nuvik = "NOCONSOLE=1 '" NUVIK_THREADS_PROGRAM "'";
    const std::string plain = "'" PLAIN_THREADS_PROGRAM "'";
    double fastestNuvik = 0, fastestPlain = 0;
    for (int run = 0; run < kRuns; ++run) {
        const double nuvikSeconds = secondsOf(nuvik), plainSeconds = secondsOf(plain);
        if (nuvikSeconds < 0 || plainSeconds < 0) {
            std::fputs("threads: a pool program failed\n", stderr);
            return 1;
        }
        if (run == 0 || nuvikSeconds < fastestNuvik) fastestNuvik = nuvikSeconds;
        if (run == 0 || plainSeconds < fastestPlain) fastestPlain = plainSeconds;
    }
    std::printf(
        "500 threads started and joined 20 times: %.3f s in a Nuvik program, %.3f s in a "
        "plain one, %.2fx (aim at most 1.2x)\n",
        fastestNuvik, fastestPlain, fastestNuvik / fastestPlain);
    return 0;
}

// Commits one fault chosen on the command line, with values the compiler cannot see in advance.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    if (std::strcmp(argv[1], "overflow") == 0) {
        int big = INT_MAX - argc + 2;  // INT_MAX
        int sum = big + argc;          // signed overflow
        std::printf("%d\n", sum);
        return 0;
    }
    if (std::strcmp(argv[1], "leak") == 0) {
        void* lost = std::malloc(static_cast<size_t>(argc) * 100);
        std::printf("%p\n", lost);
        lost = nullptr;
        return 0;
    }
    return 2;
}

// The `sneakypuff` command.
#include <cstdio>

int main() {
    std::puts("Sneaky Puff");
    return 0;
}

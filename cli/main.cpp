#include <iostream>

int main() {
    std::cout << "vandrel\n";
    return 0;
}

// web-echo: a line typed into the page's console reaches std::cin.
#include <iostream>
#include <string>

int Main() {
    std::cout << "What is your name? ";
    std::string name;
    std::getline(std::cin, name);
    std::cout << "Hello, " << name << "." << std::endl;
    return 0;
}

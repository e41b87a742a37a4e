// morvish-replay FOLDER | PICTURE.bmp
// Exit 0: the replay agrees with the report (or a bare picture was read);
// 1: it differs; 2: the input cannot be used.
#include <iostream>

#include "replay.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cout << "usage: morvish-replay REPORT-FOLDER | PICTURE.bmp\n";
        return morvish::replay::kUnusable;
    }
    return morvish::replay::runReplay(argv[1], std::cout);
}

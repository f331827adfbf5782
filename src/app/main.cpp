/*
 * Hands the arguments, without the program name, to runVelox.
 */
#include "app/velox_app.h"

int main(int argc, char** argv) { return velox::runVelox(std::vector<std::string>(argv + 1, argv + argc)); }

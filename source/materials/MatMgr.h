#pragma once
// The material manager: the program's material strings and lists, opened once
// at start-up and released at shutdown.
class MatMgr {
public:
    static void initialize();
    static void shutdown();
    static bool isInitialized();
};

// The global string buffer of the materials data reader, freed at shutdown.
void freeMaterialDataStrings();
bool hasMaterialDataStrings();

// make_pak OUT [NAME=FILE ...]: packs files into one pack for the program.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "assets/pak.h"

// Returns 2 for a usage fault (no OUT, or an argument without '='), 1 when an input cannot be read
// or the output fails, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_pak OUT [NAME=FILE ...]\n");
        return 2;
    }
    std::vector<PakEntry> entries;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // The split is at the first '=', so a file path may contain '=' but a name may not.
        size_t eq = arg.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "make_pak: %s is not NAME=FILE\n", argv[i]);
            return 2;
        }
        std::ifstream in(arg.substr(eq + 1), std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "make_pak: cannot read %s\n", arg.substr(eq + 1).c_str());
            return 1;
        }
        // Entries keep the order of the arguments, each holding the whole file as bytes.
        entries.push_back({arg.substr(0, eq), std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {})});
    }
    std::vector<uint8_t> bytes = pak_write(entries);
    // OUT is opened only after every input was read, so a failed argument never creates it.
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}

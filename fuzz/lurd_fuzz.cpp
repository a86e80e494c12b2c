// Any text read as a LURD solution: read or refused with the offset, never
// more moves than the bound, and the moves read written and read again are
// the same moves.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "level/lurd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<LurdMove> moves;
    std::string error;
    if (!parse_lurd(text, moves, error)) {
        if (error.find("offset") == std::string::npos) std::abort();
        return 0;
    }
    if (moves.size() > LURD_MAX_MOVES) std::abort();
    for (const LurdMove& m : moves)
        if (m.dir != 'l' && m.dir != 'u' && m.dir != 'r' && m.dir != 'd') std::abort();
    std::vector<LurdMove> again;
    if (!parse_lurd(lurd_text(moves), again, error) || again != moves) std::abort();
    return 0;
}

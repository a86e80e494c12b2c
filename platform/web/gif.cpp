// The web build reads no GIF files: the editor's tiles are in the picture pack
// under "editor_gfx/FILE", put there at build time from the same files.
#include "platform/gif.h"

#include "assets/resources.h"

bool load_gif(const std::string& path, Picture& out) {
    const size_t slash = path.find_last_of('/');
    return stored_picture("editor_gfx/" + path.substr(slash == std::string::npos ? 0 : slash + 1), out);
}

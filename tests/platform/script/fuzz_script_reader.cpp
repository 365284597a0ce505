// Any bytes as a script: reading must not crash, hang or grow without bound, and a script that
// loads yields a clip whose facts are sane; a refused one opens nothing.
#include "fake_opener.h"
#include "platform/script/script_reader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FakeOpener opener;
    opener.failing = {"/media/clip.mp4"}; // the DirectShow fallbacks run too
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = script::loadScript(text, opener);
    if (const auto* error = std::get_if<script::LoadError>(&result)) {
        if (error->refused && !opener.requests.empty())
            std::abort();
        return 0;
    }
    const script::LoadedScript& loaded = std::get<script::LoadedScript>(result);
    if (!loaded.clip)
        std::abort();
    const script::VideoFacts& v = loaded.clip->video;
    if (v.width < 0 || v.height < 0 || v.frames < 0 || loaded.clip->audio.channels < 0)
        std::abort();
    return 0;
}

#pragma once
// A source opener for tests: records every request, fails the paths it is told to, and
// answers the rest with one set of facts (a 1920 × 1080 YUV picture at 25 fps, 6-channel
// 48 kHz sound unless changed).

#include "platform/script/source_opener.h"

#include <set>
#include <string>
#include <vector>

struct FakeOpener : script::SourceOpener {
    std::vector<script::SourceRequest> requests;
    std::set<std::string> failing; // paths that cannot be opened
    bool directShowFails = false;  // every DirectShow request fails
    script::VideoFacts video{1920, 1080, script::PixelKind::Yuv420p, {25, 1}, 1000};
    script::AudioFacts audio{48000, 6, 48000 * 40};

    script::OpenResult open(const script::SourceRequest& request) override {
        requests.push_back(request);
        script::OpenResult r;
        if (failing.count(request.path) ||
            (directShowFails && request.kind == script::SourceKind::DirectShow)) {
            r.error = "no such file";
            return r;
        }
        r.ok = true;
        r.video = video;
        r.audio = audio;
        if (request.kind == script::SourceKind::DirectShow) {
            r.video.rate = request.rate;
            r.video.frames = video.frames * request.rate.num / request.rate.den /
                             (video.rate.num / video.rate.den);
        }
        return r;
    }

    // "kind path" per request, in order (kinds: ds, index, video, audio, sub).
    std::vector<std::string> log() const {
        static const char* const kKinds[] = {"ds", "index", "video", "audio", "sub"};
        std::vector<std::string> out;
        for (const auto& r : requests)
            out.push_back(std::string(kKinds[int(r.kind)]) + " " + r.path);
        return out;
    }
};

#pragma once
// Several input resolvers asked in order (script files, disc names, ...): the first that knows
// a name answers for it; a name none knows is opened as a file. Built once by a program and
// shared by its encoders, decoders and players.
//
// Threads: add() before the chain is shared; resolve() on any thread, as each resolver allows.

#include "platform/media/encoder.h"

#include <memory>
#include <vector>

namespace media {

class InputResolverChain final : public InputResolver {
public:
    void add(std::shared_ptr<InputResolver> resolver) {
        if (resolver)
            m_resolvers.push_back(std::move(resolver));
    }

    std::optional<core::Result<ResolvedInput>> resolve(const QString& name) override {
        for (const auto& resolver : m_resolvers)
            if (auto answer = resolver->resolve(name))
                return answer;
        return std::nullopt;
    }

private:
    std::vector<std::shared_ptr<InputResolver>> m_resolvers;
};

} // namespace media

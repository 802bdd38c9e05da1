#include "platform/rowgate/TranslationCache.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace rowgate {

namespace {

constexpr size_t kCacheLimit = 4096;

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

struct Cache {
    std::mutex mutex;
    std::unordered_map<std::string, Translation, TextHash, std::equal_to<>> entries;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

}  // namespace

Translation TranslateCached(std::string_view batch)
{
    Cache& shared = cache();
    {
        std::lock_guard lock(shared.mutex);
        if (auto found = shared.entries.find(batch); found != shared.entries.end())
            return found->second;
    }
    auto translation = std::make_shared<const std::vector<SqlStatement>>(TranslateBatch(batch));
    std::lock_guard lock(shared.mutex);
    if (shared.entries.size() >= kCacheLimit)
        shared.entries.clear();
    shared.entries.emplace(std::string(batch), translation);
    return translation;
}

}  // namespace rowgate

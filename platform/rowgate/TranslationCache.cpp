#include "platform/rowgate/TranslationCache.h"

#include "platform/rowgate/StatementShape.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace rowgate {

namespace {

constexpr size_t kCacheLimit = 4096;
// Longer batches (imports, scripts) rarely come back word for word: they are
// remembered by their shape alone.
constexpr size_t kTextLimit = 4096;

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

// A translated shape. sources[k][j] is the lifted value that statement k's
// parameter j + 1 takes; a shape whose literals cannot become parameters has
// no statements.
struct Entry {
    Translation statements;
    std::vector<std::vector<uint32_t>> sources;
};
using EntryPointer = std::shared_ptr<const Entry>;
using BatchPointer = std::shared_ptr<const BatchTranslation>;

template <class Value>
class Cache {
public:
    template <class Translate>
    Value Find(std::string_view key, Translate translate)
    {
        {
            std::lock_guard lock(mutex_);
            if (auto found = entries_.find(key); found != entries_.end())
                return found->second;
        }
        Value value = translate();
        std::lock_guard lock(mutex_);
        if (entries_.size() >= kCacheLimit)
            entries_.clear();
        entries_.emplace(std::string(key), value);
        return value;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, Value, TextHash, std::equal_to<>> entries_;
};

// By shape key.
Cache<EntryPointer>& shapes()
{
    static Cache<EntryPointer> instance;
    return instance;
}

// By batch text, with the values of its lifted literals bound.
Cache<BatchPointer>& texts()
{
    static Cache<BatchPointer> instance;
    return instance;
}

Entry TranslateShape(const std::string& key)
{
    try {
        std::vector<SqlStatement> statements = TranslateBatch(key);
        std::vector<std::vector<uint32_t>> sources;
        if (!MarkersToParameters(statements, sources))
            return {};
        return {std::make_shared<const std::vector<SqlStatement>>(std::move(statements)), std::move(sources)};
    } catch (const SqlDialectError&) {
        return {};  // the batch's own text gives the error
    }
}

BatchTranslation Bind(const Entry& entry, const std::vector<std::string>& values)
{
    BatchTranslation translation{entry.statements, {}};
    translation.parameters.reserve(entry.sources.size());
    for (const std::vector<uint32_t>& sources : entry.sources) {
        std::vector<std::string>& parameters = translation.parameters.emplace_back();
        parameters.reserve(sources.size());
        for (uint32_t source : sources)
            parameters.push_back(values.at(source));
    }
    return translation;
}

BatchPointer Translated(std::string_view batch)
{
    return std::make_shared<const BatchTranslation>(
        BatchTranslation{std::make_shared<const std::vector<SqlStatement>>(TranslateBatch(batch)), {}});
}

BatchPointer TranslateText(std::string_view batch)
{
    if (std::optional<StatementShape> shape = ShapeOf(batch)) {
        EntryPointer entry =
            shapes().Find(shape->key, [&] { return std::make_shared<const Entry>(TranslateShape(shape->key)); });
        if (entry->statements)
            return std::make_shared<const BatchTranslation>(Bind(*entry, shape->values));
    }
    return Translated(batch);
}

}  // namespace

const std::vector<std::string>& BatchTranslation::ParametersOf(size_t statement) const
{
    static const std::vector<std::string> none;
    return statement < parameters.size() ? parameters[statement] : none;
}

BatchPointer TranslateCached(std::string_view batch)
{
    // A text holding the marker could pass for a shape's key.
    if (batch.find('\x01') != std::string_view::npos)
        return Translated(batch);
    if (batch.size() > kTextLimit)
        return TranslateText(batch);
    return texts().Find(batch, [&] { return TranslateText(batch); });
}

}  // namespace rowgate

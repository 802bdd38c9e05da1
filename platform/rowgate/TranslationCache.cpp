#include "platform/rowgate/TranslationCache.h"

#include "platform/rowgate/SqlTokenizer.h"
#include "platform/rowgate/StatementShape.h"

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>

namespace rowgate {

namespace {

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

// A shape found by the skeleton of a batch's literals: lifted[j] is the
// skeleton's quoted text that the shape's value j comes from; the shape
// holds the others as they are written in kept.
struct Pattern {
    EntryPointer entry;
    std::vector<uint32_t> lifted;
    std::vector<std::pair<uint32_t, std::string>> kept;

    bool Keeps(std::string_view batch, const LiteralSkeleton& skeleton) const
    {
        for (const auto& [k, text] : kept) {
            const auto [begin, end] = skeleton.quoted[k];
            if (batch.substr(begin, end - begin) != text)
                return false;
        }
        return true;
    }
};
using PatternPointer = std::shared_ptr<const Pattern>;

// What the allocator adds to each block it hands out: its header and the
// rounding to its alignment.
constexpr size_t kBlockOverhead = 16;

size_t Block(size_t bytes)
{
    return bytes ? bytes + kBlockOverhead : 0;
}

// The heap memory a value owns besides its own size. Vectors count what they
// reserved, not only what they hold: a translation grows by doubling.
size_t OwnedBytes(uint32_t)
{
    return 0;
}

size_t OwnedBytes(const std::string& text)
{
    return Block(text.capacity() + 1);
}

size_t OwnedBytes(const std::pair<uint32_t, std::string>& kept)
{
    return OwnedBytes(kept.second);
}

size_t OwnedBytes(const SqlStatement& statement);

template <class Item>
size_t OwnedBytes(const std::vector<Item>& items)
{
    size_t bytes = Block(items.capacity() * sizeof(Item));
    for (const Item& item : items)
        bytes += OwnedBytes(item);
    return bytes;
}

size_t OwnedBytes(const SqlStatement& statement)
{
    return OwnedBytes(statement.sql) + OwnedBytes(statement.procedure) + OwnedBytes(statement.arguments) +
           OwnedBytes(statement.argumentNames);
}

size_t OwnedBytes(const Entry& entry);
size_t OwnedBytes(const Pattern& pattern);
size_t OwnedBytes(const BatchTranslation& translation);

// A value made by make_shared: one block with its counts.
template <class Value>
size_t OwnedBytes(const std::shared_ptr<const Value>& value)
{
    return value ? Block(2 * sizeof(void*) + sizeof(Value)) + OwnedBytes(*value) : 0;
}

size_t OwnedBytes(const Entry& entry)
{
    return OwnedBytes(entry.statements) + OwnedBytes(entry.sources);
}

size_t OwnedBytes(const Pattern& pattern)
{
    return OwnedBytes(pattern.entry) + OwnedBytes(pattern.lifted) + OwnedBytes(pattern.kept);
}

size_t OwnedBytes(const BatchTranslation& translation)
{
    return OwnedBytes(translation.statements) + OwnedBytes(translation.parameters);
}

// At most kTranslationCacheEntries entries and kTranslationCacheBytes bytes.
template <class Value>
class Cache {
public:
    template <class Translate>
    Value Find(std::string_view key, Translate translate)
    {
        if (Value found = Get(key))
            return found;
        Value value = translate();
        Put(key, value);
        return value;
    }

    // Null when the key is not there.
    Value Get(std::string_view key)
    {
        std::lock_guard lock(mutex_);
        auto found = entries_.find(key);
        return found != entries_.end() ? found->second.value : nullptr;
    }

    void Put(std::string_view key, const Value& value)
    {
        std::lock_guard lock(mutex_);
        if (auto found = entries_.find(key); found != entries_.end()) {
            bytes_ -= found->second.bytes;
            entries_.erase(found);
        }
        Keep(key, value);
    }

    // Keeps the value already there, if any.
    void Add(std::string_view key, const Value& value)
    {
        std::lock_guard lock(mutex_);
        if (!entries_.contains(key))
            Keep(key, value);
    }

    TranslationCacheUse Use()
    {
        std::lock_guard lock(mutex_);
        return {entries_.size(), bytes_};
    }

private:
    struct Held {
        Value value;
        size_t bytes;
    };

    // The hash table's node (its link, key, value and the key's hash) and
    // its slot in the table's buckets.
    static constexpr size_t kNodeBytes =
        kBlockOverhead + sizeof(void*) + sizeof(std::string) + sizeof(Held) + sizeof(size_t) + sizeof(void*);

    void Keep(std::string_view key, const Value& value)
    {
        const size_t bytes = kNodeBytes + Block(key.size() + 1) + OwnedBytes(value);
        if (bytes > kTranslationCacheBytes)
            return;
        if (entries_.size() >= kTranslationCacheEntries || bytes_ + bytes > kTranslationCacheBytes) {
            entries_.clear();
            bytes_ = 0;
        }
        entries_.emplace(std::string(key), Held{value, bytes});
        bytes_ += bytes;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, Held, TextHash, std::equal_to<>> entries_;
    size_t bytes_ = 0;
};

// By shape key.
Cache<EntryPointer>& shapes()
{
    static Cache<EntryPointer> instance;
    return instance;
}

// By the skeleton of a batch's literals (LiteralSkeleton).
Cache<PatternPointer>& patterns()
{
    static Cache<PatternPointer> instance;
    return instance;
}

// By batch text, with the values of its lifted literals bound.
Cache<BatchPointer>& texts()
{
    static Cache<BatchPointer> instance;
    return instance;
}

// The slot of the texts run lately that a text's hash falls in; it holds
// the hash of the last text there. Texts are remembered from their second
// run on: those that carry new values each time would only crowd the cache.
std::atomic<size_t>& LatelySlot(size_t hash)
{
    static std::array<std::atomic<size_t>, kTranslationCacheEntries> lately{};
    return lately[hash % lately.size()];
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

BatchPointer Bound(const Pattern& pattern, std::string_view batch, const LiteralSkeleton& skeleton)
{
    std::vector<std::string> values;
    values.reserve(pattern.lifted.size());
    for (uint32_t k : pattern.lifted) {
        const auto [begin, end] = skeleton.quoted[k];
        values.push_back(StringValue(batch.substr(begin, end - begin)));
    }
    return std::make_shared<const BatchTranslation>(Bind(*pattern.entry, values));
}

PatternPointer PatternOf(EntryPointer entry, std::string_view batch, const LiteralSkeleton& skeleton,
                         const StatementShape& shape)
{
    auto pattern = std::make_shared<Pattern>();
    pattern->entry = std::move(entry);
    for (uint32_t k = 0; k < shape.literals.size(); ++k) {
        const auto [begin, end] = skeleton.quoted[k];
        if (shape.literals[k].second)
            pattern->lifted.push_back(k);
        else
            pattern->kept.emplace_back(k, std::string(batch.substr(begin, end - begin)));
    }
    return pattern;
}

// A batch whose skeleton was seen with a usable shape is bound without
// being read token by token. remember is false when the skeleton was seen
// with other kept literals: such texts tend to carry new ones each time.
BatchPointer TranslateText(std::string_view batch, bool& remember)
{
    remember = true;
    const std::optional<LiteralSkeleton> skeleton = SkeletonOf(batch);
    const PatternPointer pattern = skeleton ? patterns().Get(skeleton->key) : nullptr;
    if (pattern && pattern->Keeps(batch, *skeleton))
        return Bound(*pattern, batch, *skeleton);
    if (std::optional<StatementShape> shape = ShapeOf(batch)) {
        EntryPointer entry =
            shapes().Find(shape->key, [&] { return std::make_shared<const Entry>(TranslateShape(shape->key)); });
        if (entry->statements) {
            // The first pattern of a skeleton stays: replacing it on every
            // new kept literal would cost more than it finds.
            if (pattern)
                remember = false;
            else if (skeleton && SkeletonMatches(*skeleton, *shape))
                patterns().Add(skeleton->key, PatternOf(entry, batch, *skeleton, *shape));
            return std::make_shared<const BatchTranslation>(Bind(*entry, shape->values));
        }
    }
    return Translated(batch);
}

}  // namespace

const std::vector<std::string>& BatchTranslation::ParametersOf(size_t statement) const
{
    static const std::vector<std::string> none;
    return statement < parameters.size() ? parameters[statement] : none;
}

std::vector<TranslationCacheUse> TranslationCachesInUse()
{
    return {shapes().Use(), patterns().Use(), texts().Use()};
}

BatchPointer TranslateCached(std::string_view batch)
{
    // A text holding the marker could pass for a shape's key.
    if (batch.find('\x01') != std::string_view::npos)
        return Translated(batch);
    bool remember = batch.size() <= kTextLimit;
    if (!remember)
        return TranslateText(batch, remember);
    const size_t hash = TextHash()(batch);
    std::atomic<size_t>& lately = LatelySlot(hash);
    // The kept texts are searched only for a text that holds its slot: the
    // others, mostly texts with new values, are spared a search through
    // entries that lie far apart in memory. A kept text that lost its slot
    // is translated once more and takes the slot back.
    if (lately.load(std::memory_order_relaxed) == hash) {
        if (BatchPointer found = texts().Get(batch))
            return found;
    }
    BatchPointer translation = TranslateText(batch, remember);
    if (remember && lately.exchange(hash, std::memory_order_relaxed) == hash)
        texts().Put(batch, translation);
    return translation;
}

}  // namespace rowgate

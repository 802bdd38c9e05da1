#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.

#include "platform/rowgate/SqlDialect.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rowgate {

using Translation = std::shared_ptr<const std::vector<SqlStatement>>;

// A batch's statements in the engine's dialect, with the values their
// parameters ?1, ?2, ... take.
struct BatchTranslation {
    Translation statements;
    std::vector<std::vector<std::string>> parameters;  // per statement; empty when no statement has any

    const std::vector<std::string>& ParametersOf(size_t statement) const;
};

// TranslateBatch, remembered by the batch's text and by its shape (see
// StatementShape.h): a text the program runs again is remembered on its
// second run and then costs one lookup, and one with other values in its
// literals costs lifting them out and one more lookup. Shared by every
// connection of the process; the translation is shared too, never copied.
std::shared_ptr<const BatchTranslation> TranslateCached(std::string_view batch);

// TranslateCached keeps three caches (by shape, by the skeleton of a batch's
// literals, by text), each of at most this many entries and bytes: the memory
// its keys, the translations it holds and their values take. A translation
// two caches share counts in both, so together they hold at most three times
// the bytes. A full cache starts again empty; one entry larger than the bound
// is not kept.
inline constexpr size_t kTranslationCacheEntries = 4096;
inline constexpr size_t kTranslationCacheBytes = size_t(8) << 20;

struct TranslationCacheUse {
    size_t entries = 0;
    size_t bytes = 0;
};

// What each cache holds now: by shape, by skeleton, by text.
std::vector<TranslationCacheUse> TranslationCachesInUse();

}  // namespace rowgate

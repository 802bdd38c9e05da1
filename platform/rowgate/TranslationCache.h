#pragma once

#include "platform/rowgate/SqlDialect.h"

#include <memory>
#include <string_view>
#include <vector>

namespace rowgate {

using Translation = std::shared_ptr<const std::vector<SqlStatement>>;

// TranslateBatch, remembered by the batch's text: a statement the program
// runs again costs one lookup. Shared by every connection of the process.
Translation TranslateCached(std::string_view batch);

}  // namespace rowgate

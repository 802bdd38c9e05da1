#pragma once
// Internal to RowGate: for its own sources, its tests and the benchmarks.
// Tables of another database, named as the business dialect reaches them:
//   OPENDATASOURCE('provider', 'Data Source=(local);UID=user').[database].[owner].[table]
// On the embedded server "(local)" the database is the file data/<database>.db,
// which the connection attaches; the statement then names "alias".[table].

#include <functional>
#include <string>
#include <string_view>

namespace rowgate {

// Whether the batch may name a remote table: only such batches are read again.
bool MayNameRemoteTable(std::string_view batch);

// The alias under which the connection has attached the database file.
using AttachDatabase = std::function<std::string(const std::string& file)>;

// The batch with each remote table reference replaced by the attached
// alias and the table. Throws SqlError for a reference that is not whole,
// a server other than the embedded one, or a database that does not exist.
std::string ResolveRemoteTables(std::string_view batch, const AttachDatabase& attach);

}  // namespace rowgate

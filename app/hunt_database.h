#pragma once

// A search's database (SQLite): the search's arguments, the candidates judged so far, and one
// row per rule found.
//
//   PRAGMA application_id = 0x54737632 ("Tsv2"), PRAGMA user_version = 1 (the schema's version)
//   search (name TEXT PRIMARY KEY, value TEXT)  -- what makes the candidates and judges them
//   judged (candidate INTEGER PRIMARY KEY)      -- every candidate index judged
//   rules  (map TEXT PRIMARY KEY, name, fate, fate_kind, period, fate_since, population,
//           score, seed, candidate)             -- each rule once, from its smallest index
//
// Every change is one transaction, in SQLite's rollback journal (journal_mode DELETE) synced
// at each commit (synchronous FULL): a process killed at any moment leaves the database as its
// last commit left it. Not WAL: the shards of a search on a cluster often write to a network
// file system, where WAL's shared memory does not work, and a rollback journal leaves a single
// file once the program is done.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "result.h"

struct sqlite3;

namespace tessivo {

// A rule as the database holds it.
struct HuntRow {
  std::string map;       // MapRuleText
  std::string name;      // RuleName when it is shorter than the MAP string, else empty (NULL)
  std::string fate;      // FateText
  std::string fateKind;  // "extinto", "estável", "periódico" or "sem repetição"
  std::int64_t period = 0;
  std::int64_t since = 0;  // the generation the fate began
  std::int64_t population = 0;
  double score = 0;
  std::uint64_t seed = 0;
  std::uint64_t candidate = 0;  // the smallest index that made the rule

  friend bool operator==(const HuntRow&, const HuntRow&) = default;
};

// The arguments that make a search's candidates and judge them, by name.
using SearchArguments = std::map<std::string, std::string>;

class HuntDatabase {
 public:
  HuntDatabase() = default;
  HuntDatabase(const HuntDatabase&) = delete;
  HuntDatabase& operator=(const HuntDatabase&) = delete;
  ~HuntDatabase();

  // Opens `path` for a search with `arguments`, creating it when it is missing (or holds
  // nothing at all). An existing database must be this program's, of this schema and of the
  // same search; otherwise nothing in it is changed. Failures read
  // "Não foi possível abrir ⟨file⟩: ⟨reason⟩".
  Result<void> OpenForSearch(const std::filesystem::path& path, const SearchArguments& arguments);
  // Opens an existing database of this program's to read it.
  Result<void> OpenForReading(const std::filesystem::path& path);

  Result<SearchArguments> Arguments() const;
  // The candidate indices judged, in increasing order.
  Result<std::vector<std::uint64_t>> JudgedCandidates() const;
  // Stores the judged candidates and their rules in one transaction: a rule already there
  // keeps one row, from the smaller index. Failures read
  // "Não foi possível gravar em ⟨file⟩: ⟨reason⟩" ("disco cheio" when it is).
  Result<void> Store(std::span<const std::uint64_t> candidates, std::span<const HuntRow> rows);
  // The `count` rules of the highest score, ties by index.
  Result<std::vector<HuntRow>> Best(std::int64_t count) const;
  // Every rule, by MAP string.
  Result<std::vector<HuntRow>> AllRules() const;

  const std::filesystem::path& Path() const { return path_; }
  // SQLite's connection, for tests that make it fail.
  sqlite3* Handle() { return db_; }

 private:
  Result<void> Open(const std::filesystem::path& path, bool forSearch,
                    const SearchArguments* arguments);
  void Close();

  sqlite3* db_ = nullptr;
  std::filesystem::path path_;
};

// Merges the databases `inputs` of one search (its shards) into `out`, each rule once: `out`
// itself too when it already is a database of the same search. The new `out` is written beside
// it and renamed over it, so that on any failure (an input unreadable, foreign or of another
// search, a full disk) `out` is left as it was. `stop`, when set (by a signal handler, say),
// ends the merge as such a failure, the temporary file removed.
Result<void> MergeHuntDatabases(const std::filesystem::path& out,
                                std::span<const std::filesystem::path> inputs,
                                const std::atomic<bool>* stop = nullptr);

}  // namespace tessivo

#include "hunt_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <system_error>

#include "file_io.h"
#include "safe_write_steps.h"

namespace tessivo {
namespace {

namespace fs = std::filesystem;

constexpr int kApplicationId = 0x54737632;  // "Tsv2"
constexpr int kSchemaVersion = 1;

constexpr const char* kSchema = R"(
CREATE TABLE search (name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE judged (candidate INTEGER PRIMARY KEY);
CREATE TABLE rules (
  map TEXT PRIMARY KEY,
  name TEXT,
  fate TEXT NOT NULL,
  fate_kind TEXT NOT NULL,
  period INTEGER NOT NULL,
  fate_since INTEGER NOT NULL,
  population INTEGER NOT NULL,
  score REAL NOT NULL,
  seed INTEGER NOT NULL,
  candidate INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX rules_by_score ON rules (score DESC, candidate);
)";

// A rule found again keeps the row of its smallest index, whatever order the rows come in, so
// that shards merged and one whole search agree row for row.
constexpr const char* kInsertRule = R"(
INSERT INTO rules (map, name, fate, fate_kind, period, fate_since, population, score, seed,
                   candidate)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)
ON CONFLICT (map) DO UPDATE SET seed = excluded.seed, candidate = excluded.candidate
WHERE excluded.candidate < rules.candidate
)";

constexpr const char* kRuleColumns =
    "map, name, fate, fate_kind, period, fate_since, population, score, seed, candidate";

std::string Utf8Path(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// SQLite's failure in the program's words.
std::string Reason(sqlite3* db, int code) {
  switch (code & 0xFF) {
    case SQLITE_NOTADB:
      return "não é um banco de dados SQLite";
    case SQLITE_FULL:
      return "disco cheio";
    case SQLITE_CORRUPT:
      return "o banco de dados está danificado";
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return "o arquivo é só para leitura";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "o banco de dados está em uso por outro processo";
    case SQLITE_NOMEM:
      return "memória insuficiente";
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR: {
      const int error = db != nullptr ? sqlite3_system_errno(db) : 0;
      if (error == ENOSPC) return "disco cheio";
      return SystemReason(error, "erro de leitura ou escrita");
    }
    default:
      break;
  }
  return "erro do SQLite " + std::to_string(code) + " (" +
         (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)) + ")";
}

// A prepared statement, finalized when it goes.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    code_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(statement_); }

  bool Ok() const { return code_ == SQLITE_OK || code_ == SQLITE_ROW || code_ == SQLITE_DONE; }
  int Code() const { return code_; }

  void Bind(int index, std::int64_t value) { Keep(sqlite3_bind_int64(statement_, index, value)); }
  void Bind(int index, double value) { Keep(sqlite3_bind_double(statement_, index, value)); }
  void Bind(int index, const std::string& text) {
    Keep(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                           SQLITE_TRANSIENT));
  }
  void BindNull(int index) { Keep(sqlite3_bind_null(statement_, index)); }

  // True with a row to read, false when done or failed (see Ok()).
  bool Step() {
    if (!Ok()) return false;
    code_ = sqlite3_step(statement_);
    return code_ == SQLITE_ROW;
  }
  void Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }

  std::int64_t Integer(int column) const { return sqlite3_column_int64(statement_, column); }
  double Real(int column) const { return sqlite3_column_double(statement_, column); }
  std::string Text(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
  }

 private:
  void Keep(int code) {
    if (Ok() && code != SQLITE_OK) code_ = code;
  }

  sqlite3_stmt* statement_ = nullptr;
  int code_ = SQLITE_OK;
};

int Execute(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

HuntRow ReadRow(const Statement& statement) {
  HuntRow row;
  row.map = statement.Text(0);
  row.name = statement.Text(1);
  row.fate = statement.Text(2);
  row.fateKind = statement.Text(3);
  row.period = statement.Integer(4);
  row.since = statement.Integer(5);
  row.population = statement.Integer(6);
  row.score = statement.Real(7);
  row.seed = static_cast<std::uint64_t>(statement.Integer(8));
  row.candidate = static_cast<std::uint64_t>(statement.Integer(9));
  return row;
}

// Inserts the candidates and rows into `db`, inside a transaction the caller holds.
int InsertAll(sqlite3* db, std::span<const std::uint64_t> candidates,
              std::span<const HuntRow> rows) {
  Statement judged(db, "INSERT OR IGNORE INTO judged (candidate) VALUES (?1)");
  for (const std::uint64_t candidate : candidates) {
    judged.Bind(1, static_cast<std::int64_t>(candidate));
    judged.Step();
    if (!judged.Ok()) return judged.Code();
    judged.Reset();
  }
  Statement rule(db, kInsertRule);
  for (const HuntRow& row : rows) {
    rule.Bind(1, row.map);
    if (row.name.empty()) {
      rule.BindNull(2);
    } else {
      rule.Bind(2, row.name);
    }
    rule.Bind(3, row.fate);
    rule.Bind(4, row.fateKind);
    rule.Bind(5, row.period);
    rule.Bind(6, row.since);
    rule.Bind(7, row.population);
    rule.Bind(8, row.score);
    rule.Bind(9, static_cast<std::int64_t>(row.seed));
    rule.Bind(10, static_cast<std::int64_t>(row.candidate));
    rule.Step();
    if (!rule.Ok()) return rule.Code();
    rule.Reset();
  }
  return SQLITE_OK;
}

// What differs between two searches' arguments, for the message that refuses to mix them.
std::string Difference(const SearchArguments& have, const SearchArguments& want) {
  std::string text;
  const auto add = [&](const std::string& name, const std::string& theirs,
                       const std::string& ours) {
    if (!text.empty()) text += "; ";
    text += name + " " + (theirs.empty() ? "(nenhum)" : theirs) + " em vez de " +
            (ours.empty() ? "(nenhum)" : ours);
  };
  for (const auto& [name, value] : have) {
    const auto other = want.find(name);
    if (other == want.end()) {
      add(name, value, "");
    } else if (other->second != value) {
      add(name, value, other->second);
    }
  }
  for (const auto& [name, value] : want) {
    if (have.count(name) == 0) add(name, "", value);
  }
  return text;
}

}  // namespace

HuntDatabase::~HuntDatabase() {
  Close();
}

void HuntDatabase::Close() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

Result<void> HuntDatabase::OpenForSearch(const fs::path& path, const SearchArguments& arguments) {
  return Open(path, true, &arguments);
}

Result<void> HuntDatabase::OpenForReading(const fs::path& path) {
  return Open(path, false, nullptr);
}

Result<void> HuntDatabase::Open(const fs::path& path, bool forSearch,
                                const SearchArguments* arguments) {
  Close();
  path_ = path;
  const std::string failure = "Não foi possível abrir " + FileNameForMessage(path) + ": ";
  std::error_code error;
  const bool exists = fs::exists(path, error);
  if (!forSearch && !exists) {
    return Result<void>::Failure(failure + SystemReason(ENOENT, "o arquivo não existe"));
  }
  if (exists && !fs::is_regular_file(path, error)) {
    return Result<void>::Failure(failure + "não é um arquivo comum");
  }
  // A database is only read until it is known to be this program's. Reading opens it
  // read-only, unless a process killed in a commit left a journal to roll back first.
  int flags =
      forSearch ? SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE) : SQLITE_OPEN_READONLY;
  int code = sqlite3_open_v2(Utf8Path(path).c_str(), &db_, flags, nullptr);
  const auto fail = [&](int failed) {
    std::string message = failure + Reason(db_, failed);
    Close();
    return Result<void>::Failure(std::move(message));
  };
  if (code != SQLITE_OK) return fail(code);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 60000);

  std::int64_t applicationId = 0, version = 0, objects = 0;
  for (int attempt = 0;; ++attempt) {
    Statement id(db_, "PRAGMA application_id");
    Statement schema(db_, "PRAGMA user_version");
    Statement count(db_, "SELECT count(*) FROM sqlite_schema");
    if (id.Step()) applicationId = id.Integer(0);
    if (schema.Step()) version = schema.Integer(0);
    if (count.Step()) objects = count.Integer(0);
    code = !id.Ok() ? id.Code() : !schema.Ok() ? schema.Code() : count.Code();
    if (code == SQLITE_READONLY_ROLLBACK && attempt == 0) {
      Close();
      if (sqlite3_open_v2(Utf8Path(path).c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) !=
          SQLITE_OK) {
        return fail(SQLITE_CANTOPEN);
      }
      sqlite3_extended_result_codes(db_, 1);
      sqlite3_busy_timeout(db_, 60000);
      continue;
    }
    break;
  }
  if (code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE) return fail(code);

  const bool empty = applicationId == 0 && objects == 0;
  if (!(forSearch && empty)) {
    if (applicationId != kApplicationId) {
      Close();
      return Result<void>::Failure(
          failure +
          (empty ? "o banco de dados está vazio" : "é um banco de dados SQLite de outro programa"));
    }
    if (version != kSchemaVersion) {
      Close();
      return Result<void>::Failure(
          failure + "o banco de dados é da versão " + std::to_string(version) +
          " do esquema, e este programa lê a versão " + std::to_string(kSchemaVersion));
    }
  }
  if (!forSearch) return Result<void>::Success();

  if ((code = Execute(db_, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL")) !=
      SQLITE_OK) {
    return fail(code);
  }
  if (empty) {
    // The schema and the search's arguments in one transaction: a database is ours whole or
    // not at all.
    if ((code = Execute(db_, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(code);
    code = Execute(db_, kSchema);
    if (code == SQLITE_OK) {
      const std::string pragmas = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                                  "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
      code = Execute(db_, pragmas.c_str());
    }
    if (code == SQLITE_OK) {
      Statement insert(db_, "INSERT INTO search (name, value) VALUES (?1, ?2)");
      for (const auto& [name, value] : *arguments) {
        insert.Bind(1, name);
        insert.Bind(2, value);
        insert.Step();
        insert.Reset();
      }
      code = insert.Ok() ? SQLITE_OK : insert.Code();
    }
    if (code == SQLITE_OK) code = Execute(db_, "COMMIT");
    if (code != SQLITE_OK) {
      Execute(db_, "ROLLBACK");
      return fail(code);
    }
    return Result<void>::Success();
  }
  const Result<SearchArguments> stored = Arguments();
  if (!stored) {
    Close();
    return Result<void>::Failure(failure + stored.Error());
  }
  if (stored.Value() != *arguments) {
    Close();
    return Result<void>::Failure(failure + "é de outra busca (" +
                                 Difference(stored.Value(), *arguments) + ")");
  }
  return Result<void>::Success();
}

Result<SearchArguments> HuntDatabase::Arguments() const {
  Statement select(db_, "SELECT name, value FROM search");
  SearchArguments arguments;
  while (select.Step()) arguments[select.Text(0)] = select.Text(1);
  if (!select.Ok()) return Result<SearchArguments>::Failure(Reason(db_, select.Code()));
  return Result<SearchArguments>::Success(std::move(arguments));
}

Result<std::vector<std::uint64_t>> HuntDatabase::JudgedCandidates() const {
  Statement select(db_, "SELECT candidate FROM judged ORDER BY candidate");
  std::vector<std::uint64_t> candidates;
  while (select.Step()) candidates.push_back(static_cast<std::uint64_t>(select.Integer(0)));
  if (!select.Ok()) {
    return Result<std::vector<std::uint64_t>>::Failure(Reason(db_, select.Code()));
  }
  return Result<std::vector<std::uint64_t>>::Success(std::move(candidates));
}

Result<void> HuntDatabase::Store(std::span<const std::uint64_t> candidates,
                                 std::span<const HuntRow> rows) {
  int code = Execute(db_, "BEGIN IMMEDIATE");
  if (code == SQLITE_OK) code = InsertAll(db_, candidates, rows);
  if (code == SQLITE_OK) code = Execute(db_, "COMMIT");
  if (code != SQLITE_OK) {
    std::string message =
        "Não foi possível gravar em " + FileNameForMessage(path_) + ": " + Reason(db_, code);
    if (!sqlite3_get_autocommit(db_)) Execute(db_, "ROLLBACK");
    return Result<void>::Failure(std::move(message));
  }
  return Result<void>::Success();
}

Result<std::vector<HuntRow>> HuntDatabase::Best(std::int64_t count) const {
  const std::string sql =
      std::string("SELECT ") + kRuleColumns + " FROM rules ORDER BY score DESC, candidate LIMIT ?1";
  Statement select(db_, sql.c_str());
  select.Bind(1, count);
  std::vector<HuntRow> rows;
  while (select.Step()) rows.push_back(ReadRow(select));
  if (!select.Ok()) return Result<std::vector<HuntRow>>::Failure(Reason(db_, select.Code()));
  return Result<std::vector<HuntRow>>::Success(std::move(rows));
}

Result<std::vector<HuntRow>> HuntDatabase::AllRules() const {
  const std::string sql = std::string("SELECT ") + kRuleColumns + " FROM rules ORDER BY map";
  Statement select(db_, sql.c_str());
  std::vector<HuntRow> rows;
  while (select.Step()) rows.push_back(ReadRow(select));
  if (!select.Ok()) return Result<std::vector<HuntRow>>::Failure(Reason(db_, select.Code()));
  return Result<std::vector<HuntRow>>::Success(std::move(rows));
}

namespace {

// SQLite's progress handler: a statement under way ends (SQLITE_INTERRUPT) once `stop` is set.
int StopWhenAsked(void* stop) {
  return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

}  // namespace

Result<void> MergeHuntDatabases(const fs::path& out, std::span<const fs::path> inputs,
                                const std::atomic<bool>* stop) {
  const auto stopped = [stop] { return stop != nullptr && stop->load(); };
  const auto stoppedMessage = [&out] {
    return "junção interrompida; " + FileNameForMessage(out) + " ficou como estava";
  };
  // Every input read and checked before anything is written; `out` counts as one when it is
  // there.
  std::vector<fs::path> sources(inputs.begin(), inputs.end());
  std::error_code error;
  if (fs::exists(out, error)) sources.insert(sources.begin(), out);
  std::vector<std::unique_ptr<HuntDatabase>> databases;
  SearchArguments arguments;
  for (const fs::path& source : sources) {
    auto database = std::make_unique<HuntDatabase>();
    if (Result<void> opened = database->OpenForReading(source); !opened) return opened;
    const Result<SearchArguments> theirs = database->Arguments();
    if (!theirs) {
      return Result<void>::Failure("Não foi possível ler " + FileNameForMessage(source) + ": " +
                                   theirs.Error());
    }
    if (databases.empty()) {
      arguments = theirs.Value();
    } else if (theirs.Value() != arguments) {
      return Result<void>::Failure(FileNameForMessage(source) + " é de outra busca que " +
                                   FileNameForMessage(sources.front()) + " (" +
                                   Difference(theirs.Value(), arguments) + ")");
    }
    databases.push_back(std::move(database));
  }

  // The merged database beside `out`, under a name no other process takes.
  fs::path temporary = out;
  temporary += ".merge-" + std::to_string(std::random_device{}()) + ".tmp";
  const auto failed = [&](std::string message) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    fs::path journal = temporary;
    journal += "-journal";
    fs::remove(journal, ignored);
    return Result<void>::Failure(std::move(message));
  };
  {
    HuntDatabase merged;
    if (Result<void> opened = merged.OpenForSearch(temporary, arguments); !opened) {
      return failed("Não foi possível criar " + FileNameForMessage(out) + ": " + opened.Error());
    }
    sqlite3* db = merged.Handle();
    if (stop != nullptr) {
      sqlite3_progress_handler(db, 1000, StopWhenAsked, const_cast<std::atomic<bool>*>(stop));
    }
    // Built in one transaction, synced once below, before the rename makes it `out`.
    int code = Execute(db, "PRAGMA synchronous = OFF; BEGIN IMMEDIATE");
    for (std::size_t i = 0; i < databases.size() && code == SQLITE_OK && !stopped(); ++i) {
      const Result<std::vector<std::uint64_t>> candidates = databases[i]->JudgedCandidates();
      const Result<std::vector<HuntRow>> rows = databases[i]->AllRules();
      if (!candidates || !rows) {
        Execute(db, "ROLLBACK");
        return failed("Não foi possível ler " + FileNameForMessage(sources[i]) + ": " +
                      (!candidates ? candidates.Error() : rows.Error()));
      }
      code = InsertAll(db, candidates.Value(), rows.Value());
    }
    if (code == SQLITE_OK && !stopped()) code = Execute(db, "COMMIT");
    if (stopped()) {
      Execute(db, "ROLLBACK");
      return failed(stoppedMessage());
    }
    if (code != SQLITE_OK) {
      std::string message =
          "Não foi possível gravar " + FileNameForMessage(out) + ": " + Reason(db, code);
      Execute(db, "ROLLBACK");
      return failed(std::move(message));
    }
  }
  SafeWriteSteps steps;
  std::FILE* file = OpenFile(temporary, "rb+");
  if (file == nullptr) {
    return failed("Não foi possível gravar " + FileNameForMessage(out) + ": " +
                  SystemReason(errno, "erro de escrita"));
  }
  Result<void> synced = steps.SyncFile(file);
  std::fclose(file);
  // The last moment a stop leaves `out` as it was.
  if (stopped()) return failed(stoppedMessage());
  if (synced) synced = steps.Rename(temporary, out);
  if (synced) synced = steps.SyncFolder(out.has_parent_path() ? out.parent_path() : ".");
  if (!synced) {
    return failed("Não foi possível gravar " + FileNameForMessage(out) + ": " + synced.Error());
  }
  return Result<void>::Success();
}

}  // namespace tessivo

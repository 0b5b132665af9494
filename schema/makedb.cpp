// makedb: builds the supplied SQLite database from the schema script.
//
//   makedb [--keep] <sqlite.sql> <out.db>
//
// The script runs in one transaction with foreign keys on, into a temporary file beside the
// output; the references are checked, and only a complete database is renamed onto the output,
// so a failed build never leaves a half-made file behind. With --keep an existing output is the
// user's database and is never replaced: the new file is only linked in where none exists.
// No database is made or linked beside a -wal or -shm of the output's name that has no database
// of its own: SQLite would take that log as the new file's and read foreign pages into it.

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The one exception main catches: it prints the message, removes the temporary file and returns 1.
// Helpers report their errors with it, so that this cleanup takes place.
struct Failure {
    std::string message;
};

std::string readFile(const fs::path &path)
{
    // Binary mode keeps the bytes as they are in the file. An empty file yields an empty string,
    // for which runScript runs nothing.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Failure{"cannot read " + path.string()};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw Failure{"cannot read " + path.string()};
    return text.str();
}

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // SQLite may leave error null even on failure, and then the connection's own message is
        // used. The text is copied before sqlite3_free releases it.
        std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw Failure{std::string(sql) + ": " + message};
    }
}

// Lines count from 1, and an offset past the end stops at the last line. For "a;\nb;" offset 3 is
// the b, with one line break before it, so the result is 2.
int lineOf(const std::string &text, std::size_t offset)
{
    int line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n')
            ++line;
    return line;
}

// Where the statement that follows offset begins, after blanks and comments.
std::size_t statementStart(const std::string &text, std::size_t offset)
{
    std::size_t i = offset;
    while (i < text.size()) {
        // The cast is needed because isspace is undefined for negative values, which bytes of
        // non-ASCII text can have as plain char.
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        } else if (text.compare(i, 2, "--") == 0) {
            const std::size_t end = text.find('\n', i);
            // For "-- x\nselect" the line break is at 4 and the scan goes on at 5. A comment that
            // is never closed runs to the end of the text.
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (text.compare(i, 2, "/*") == 0) {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
        } else {
            break;
        }
    }
    return i;
}

// Runs every statement of the script, naming the line of the one that fails.
void runScript(sqlite3 *db, const std::string &script, const fs::path &scriptPath)
{
    const char *begin = script.c_str();
    const char *tail = begin;
    while (*tail) {
        sqlite3_stmt *stmt = nullptr;
        const char *next = nullptr;
        // tail stands right behind the previous semicolon, often still on that statement's line.
        // Skipping blanks and comments makes the message name the line where the failing statement
        // really begins.
        const std::size_t start = statementStart(script, static_cast<std::size_t>(tail - begin));
        // Compiles only the first statement at tail and sets next behind it, which is how the loop
        // advances.
        if (sqlite3_prepare_v2(db, tail, -1, &stmt, &next) != SQLITE_OK)
            throw Failure{scriptPath.string() + ":" + std::to_string(lineOf(script, start)) + ": "
                          + sqlite3_errmsg(db)};
        // stmt is null when only blanks or comments were left, as at the end of a script.
        if (stmt) {
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE) {
                // Copied before the finalize, since later SQLite calls may overwrite the message.
                std::string message = sqlite3_errmsg(db);
                sqlite3_finalize(stmt);
                throw Failure{scriptPath.string() + ":" + std::to_string(lineOf(script, start)) + ": "
                              + message};
            }
            sqlite3_finalize(stmt);
        }
        tail = next;
    }
}

// Runs before COMMIT, so that a broken deferred reference is reported with its table and rowid
// instead of as a bare constraint error. All rows are collected first, and one run therefore names
// every broken reference.
void checkForeignKeys(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA foreign_key_check", -1, &stmt, nullptr) != SQLITE_OK)
        throw Failure{std::string("PRAGMA foreign_key_check: ") + sqlite3_errmsg(db)};
    std::string problems;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto *table = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        const auto *parent = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2));
        problems += std::string("\n  a row of ") + (table ? table : "?") + " (rowid "
                    + std::to_string(sqlite3_column_int64(stmt, 1)) + ") names a missing row of "
                    + (parent ? parent : "?");
    }
    std::string message = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    if (!message.empty())
        throw Failure{"PRAGMA foreign_key_check: " + message};
    if (!problems.empty())
        throw Failure{"broken references:" + problems};
}

// Forces the contents to disk before the rename; otherwise a crash could leave the output name on
// a file whose data never arrived.
void syncFile(const fs::path &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw Failure{"cannot write " + path.string()};
    }
    ::close(fd);
}

// Gives the complete database its name. With `keep`, a hard link: it fails rather than
// replace a file that appeared meanwhile. True when the output is the new file.
bool publish(const fs::path &tempPath, const fs::path &outPath, bool keep)
{
    std::error_code ec;
    if (keep) {
        if (::link(tempPath.c_str(), outPath.c_str()) == 0) {
            fs::remove(tempPath, ec);
            return true;
        }
        if (errno == EEXIST)
            return false;
        // File systems without hard links: a rename, having checked the name is free.
        if (fs::exists(fs::symlink_status(outPath)))
            return false;
    }
    fs::rename(tempPath, outPath, ec);
    if (ec)
        throw Failure{"cannot replace " + outPath.string() + ": " + ec.message()};
    return true;
}

// The write-ahead log and shared memory files that SQLite pairs with `db` by name.
void refuseStrayLogs(const fs::path &db, bool exists)
{
    std::string found;
    for (const char *suffix : {"-wal", "-shm"}) {
        const fs::path side(db.string() + suffix);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(side, ec)))
            found += (found.empty() ? "" : " and ") + side.string();
    }
    if (found.empty())
        return;
    throw Failure{"found " + found + (exists ? " beside " + db.string() + ", which would be replaced: "
                                             : " without " + db.string() + ": ")
                  + "they may hold rows of a database that was moved or deleted, and a new database "
                    "would take them for its own. Put that database back beside them, or move them "
                    "away if it is gone; nothing was changed"};
}

void build(const fs::path &scriptPath, const fs::path &tempPath)
{
    const std::string script = readFile(scriptPath);

    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(tempPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw Failure{"cannot create " + tempPath.string() + ": " + message};
    }
    try {
        exec(db, "PRAGMA foreign_keys = ON");
        exec(db, "BEGIN");
        runScript(db, script, scriptPath);
        checkForeignKeys(db);
        exec(db, "COMMIT");
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    if (sqlite3_close(db) != SQLITE_OK)
        throw Failure{"cannot close " + tempPath.string()};

    syncFile(tempPath);
}

} // namespace

int main(int argc, char **argv)
{
    const bool keep = argc == 4 && std::string(argv[1]) == "--keep";
    if (argc != 3 + (keep ? 1 : 0)) {
        std::cerr << "usage: makedb [--keep] <sqlite.sql> <out.db>\n";
        return 2;
    }
    const fs::path scriptPath = argv[keep ? 2 : 1];
    const fs::path outPath = argv[keep ? 3 : 2];
    fs::path tempPath;
    try {
        std::error_code ec;
        const fs::path dir = outPath.has_parent_path() ? outPath.parent_path() : fs::path(".");
        fs::create_directories(dir, ec);
        if (ec)
            throw Failure{"cannot create " + dir.string() + ": " + ec.message()};
        // The database and its folder are the owner's alone.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (ec)
            throw Failure{"cannot set the mode of " + dir.string() + ": " + ec.message()};

        std::error_code probe;
        const bool exists = fs::exists(fs::symlink_status(outPath, probe));
        if (keep && exists)
            return 0; // the user's database: brought up to date by the program, not by the build
        refuseStrayLogs(outPath, exists);

        // A fresh, unique file in the output's folder, so that the rename is atomic.
        std::string pattern = (dir / (outPath.filename().string() + ".tmp-XXXXXX")).string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0)
            throw Failure{"cannot create a temporary file in " + dir.string()};
        // Readable and writable by its owner only, whatever the umask.
        const bool modeSet = ::fchmod(fd, 0600) == 0;
        ::close(fd);
        tempPath = pattern;
        if (!modeSet)
            throw Failure{"cannot set the mode of " + tempPath.string()};

        build(scriptPath, tempPath);
        if (!publish(tempPath, outPath, keep)) {
            fs::remove(tempPath, ec);
            fs::remove(fs::path(tempPath.string() + "-journal"), ec);
        }
    } catch (const Failure &f) {
        std::cerr << "makedb: " << f.message << "\n";
        if (!tempPath.empty()) {
            std::error_code ignored;
            fs::remove(tempPath, ignored);
            fs::remove(fs::path(tempPath.string() + "-journal"), ignored);
        }
        return 1;
    }
    return 0;
}

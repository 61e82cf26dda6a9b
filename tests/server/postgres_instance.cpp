/*
 * Runs a throwaway PostgreSQL for tests by calling its own programs through the shell. Start finds
 * the programs, prepares the folder, then runs initdb and pg_ctl in that order; a step that fails
 * leaves its reason in whyNot and returns null. Run serves both the start and the destructor's
 * stop, and Empty connects through Conninfo to reset the database between tests.
 */
#include "postgres_instance.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

// Trailing newlines and spaces are cut so that the result can be joined into a path. A command
// that prints nothing gives an empty string.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

} // namespace

std::string PostgresInstance::Run(const std::string& program, const std::string& arguments) const {
    // The redirection belongs to the calling shell, so setup.log is opened with the caller's
    // rights even when the program runs as nobody.
    const std::string as = geteuid() == 0 ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
    const std::string command = as + "'" + bin + "/" + program + "' " + arguments + " >>'" + folder.File("setup.log") + "' 2>&1";
    // An empty string means success; Start relies on this when it assigns and tests whyNot in one
    // step.
    return std::system(command.c_str()) == 0 ? "" : program + " failed (see " + folder.File("setup.log") + ")";
}

std::unique_ptr<PostgresInstance> PostgresInstance::Start(std::string& whyNot) {
    std::unique_ptr<PostgresInstance> pg(new PostgresInstance());
    const char* given = std::getenv("SP_POSTGRES_BIN");
    pg->bin = given ? given : Output("pg_config --bindir 2>/dev/null");
    if (pg->bin.empty() || !std::filesystem::exists(pg->bin + "/initdb") || !std::filesystem::exists(pg->bin + "/pg_ctl")) {
        whyNot = "PostgreSQL's initdb and pg_ctl are not installed (apt-get install postgresql, or set SP_POSTGRES_BIN)";
        return nullptr;
    }
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (!nobody || chown(pg->folder.path.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            whyNot = "cannot give the folder to nobody for initdb";
            return nullptr;
        }
    }
    const std::string dir = pg->folder.path.string();
    if (!(whyNot = pg->Run("initdb", "-D '" + dir + "/data' -A trust -U sp -E UTF8 --locale=C --no-sync")).empty())
        return nullptr;
    // -w waits until the server is up, so Conninfo can be used as soon as Start returns. Without
    // fsync a crash could lose data, which does not matter for a database that is thrown away.
    if (!(whyNot = pg->Run("pg_ctl", "-D '" + dir + "/data' -w -l '" + dir + "/log' -o \"-k '" + dir +
                                         "' -c listen_addresses='' -c fsync=off\" start"))
             .empty())
        return nullptr;
    // Set only after a successful start, so destroying a half-made instance does not try to stop a
    // server.
    pg->started = true;
    return pg;
}

PostgresInstance::~PostgresInstance() {
    // Runs before the folder member is destroyed, and -w waits for the shutdown, so the server no
    // longer uses the files when they go.
    if (started) Run("pg_ctl", "-D '" + folder.path.string() + "/data' -w -m fast stop");
}

std::string PostgresInstance::Conninfo() const { return "host=" + folder.path.string() + " user=sp dbname=postgres"; }

void PostgresInstance::Empty() const {
    PGconn* conn = PQconnectdb(Conninfo().c_str());
    // Dropping with CASCADE sends notices, which libpq would otherwise print to stderr.
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
    // Both statements go in one PQexec and so in one transaction: the schema is replaced entirely
    // or not at all. A failed connection also ends as not ok.
    PGresult* r = PQexec(conn, "DROP SCHEMA public CASCADE; CREATE SCHEMA public");
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    PQfinish(conn);
    if (!ok) throw std::runtime_error("cannot empty the test's PostgreSQL");
}

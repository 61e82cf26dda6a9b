// A PostgreSQL of a test's own: initdb into a fresh folder, served on a Unix socket in that
// folder only (no TCP port to collide on), stopped and removed at the end. initdb refuses to run
// as root, so as root it runs as nobody.
#pragma once
#include <memory>
#include <string>

#include "temp_dir.h"

class PostgresInstance {
public:
    /// Starts one; nullptr with `whyNot` set when PostgreSQL's programs are not installed or fail.
    static std::unique_ptr<PostgresInstance> Start(std::string& whyNot);
    ~PostgresInstance();
    /// libpq's key=value string for the instance's "postgres" database.
    std::string Conninfo() const;
    /// Drops everything the service made, for the next test.
    void Empty() const;

private:
    PostgresInstance() : folder("sp_pg") {}
    std::string Run(const std::string& program, const std::string& arguments) const;

    TempDir folder;
    std::string bin;
    bool started = false;
};

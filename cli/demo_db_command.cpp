/*
 * Runs the demo-db command. It parses the arguments into an Arguments record and refuses an
 * existing non-empty database unless --force is given. It then builds the demo shop in a hidden
 * file beside the target, renames that file over the target, and, when a host directory is set,
 * writes the demo host directory and lists its four files. Parse errors are Usage exceptions,
 * which become exit code 2 with a pointer to the help. Any other std::exception after parsing is
 * reported with exit code 1. When building throws, the side file and its companions are removed,
 * so the target stays as it was.
 */
#include "demo_db_command.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "common/codec.h"
#include "common/interrupt_cleanup.h"
#include "common/paths.h"
#include "db/demo/demo_shop.h"
#include "db/session.h"

namespace vandrel::cli {
namespace {

// Used only when no PATH is given. Only in that case is kDefaultHostDirectory filled in too, and
// only when --host-dir did not already name one.
const char* const kDefaultShop = "demo/shop.db";
const char* const kDefaultHostDirectory = "demo/host";

// Printed to stdout only for --help. A usage error prints just a pointer to this text.
void PrintHelp(std::ostream& out) {
    out << "Usage: vandrel demo-db [PATH] [options]\n"
           "\n"
           "Creates a demo shop database (SQLite) with one year of sales on three tills,\n"
           "and the demo host directory with tembra.ini and the export definitions\n"
           "ARTIKLAR, FORSALJNING and DAGSFORSALJNING.\n"
           "\n"
           "  PATH             the database file (default demo/shop.db; then the host\n"
           "                   directory demo/host is written too)\n"
           "  --receipts N     number of receipts (default 2000)\n"
           "  --seed S         seed; a seed always gives the same shop (default 1)\n"
           "  --host-dir DIR   also write the demo host directory to DIR\n"
           "  --force          replace an existing database file and the files of the\n"
           "                   host directory (without it they are kept)\n"
           "  --help           this help\n";
}

// Thrown only by the parsing helpers below. RunDemoDbCommand maps it to exit code 2, apart from
// every other failure, which gives 1.
struct Usage : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Accepts digits only, and at most 19 of them, so std::stoull cannot overflow: 9999999999999999999
// is below 2^64, which is about 1.8e19. The bound is checked after that. For example, "--receipts
// 20000000" passes the digit test but is refused as above 10000000, while "-5", "1e3" and "" are
// refused at once.
std::uint64_t ParseNumber(const std::string& option, const std::string& text, std::uint64_t max) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 19)
        throw Usage("--" + option + " needs a whole number, not \"" + text + "\"");
    const std::uint64_t v = std::stoull(text);
    if (v > max) throw Usage("--" + option + " is at most " + std::to_string(max));
    return v;
}

// Result of Parse. hostDirectory stays empty unless --host-dir is given or no PATH is given.
struct Arguments {
    std::string path;
    std::optional<std::string> hostDirectory;
    demo::DemoOptions options;
    bool force = false;
    bool help = false;
};

// Walks the arguments once. An option takes its value either after "=" ("--seed=7") or from the
// next argument ("--seed 7"). Any word that does not start with "--" and is not "-h" is the
// database path, and at most one path is allowed.
Arguments Parse(const std::vector<std::string>& args) {
    Arguments a;
    bool pathGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i], value;
        const bool isOption = arg.rfind("--", 0) == 0;
        const auto eq = arg.find('=');
        bool inlineValue = false;
        if (isOption && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        // Consumes the following argument only when there was no inline value, and advances i so
        // the loop skips it. An option at the end with no value left is a Usage error.
        auto next = [&]() -> std::string {
            if (inlineValue) return value;
            if (i + 1 >= args.size()) throw Usage(arg + " needs a value");
            return args[++i];
        };
        // The order of the tests matters. Known words are matched first, "-h" included, although
        // it lacks "--". Any other "--" word is then refused. Only after that is a word taken as
        // the path.
        if (arg == "--help" || arg == "-h") a.help = true;
        else if (arg == "--force") a.force = true;
        else if (arg == "--receipts") a.options.receipts = static_cast<int>(ParseNumber("receipts", next(), 10000000));
        else if (arg == "--seed") a.options.seed = ParseNumber("seed", next(), UINT64_MAX);
        else if (arg == "--host-dir") a.hostDirectory = next();
        else if (isOption) throw Usage("unknown option " + arg);
        else if (pathGiven) throw Usage("more than one database path: \"" + a.path + "\" and \"" + arg + "\"");
        else {
            // A "sqlite:" prefix, as in a session string, is dropped, so "sqlite:x.db" becomes
            // "x.db".
            a.path = arg.rfind("sqlite:", 0) == 0 ? arg.substr(7) : arg;
            pathGiven = true;
        }
    }
    // Only the default database brings the default host directory. An explicit PATH writes a host
    // directory only with --host-dir.
    if (!pathGiven) {
        a.path = kDefaultShop;
        if (!a.hostDirectory) a.hostDirectory = kDefaultHostDirectory;
    }
    // Catches a bare "sqlite:" (which strips to nothing) and an empty argument.
    if (a.path.empty()) throw Usage("the database path is empty");
    return a;
}

}  // namespace

int RunDemoDbCommand(const std::vector<std::string>& args) {
    namespace fs = std::filesystem;
    Arguments a;
    try {
        a = Parse(args);
    } catch (const Usage& e) {
        std::cerr << "vandrel demo-db: " << e.what() << "\n(see vandrel demo-db --help)\n";
        return 2;
    }
    if (a.help) {
        PrintHelp(std::cout);
        return 0;
    }
    try {
        const fs::path path(a.path);
        std::error_code error;
        // A directory or other non-file at the path is refused. Errors go into error instead of
        // throwing, and exists then gives false, so a path that cannot be checked counts as
        // absent.
        if (fs::exists(path, error) && !fs::is_regular_file(path, error)) {
            std::cerr << "vandrel demo-db: \"" << a.path << "\" is not a file\n";
            return 1;
        }
        // An existing empty file counts as absent and is replaced without --force.
        const bool replacing = fs::exists(path, error) && fs::file_size(path, error) > 0;
        if (replacing && !a.force) {
            std::cerr << "vandrel demo-db: \"" << a.path << "\" exists already; give --force to replace it\n";
            return 1;
        }
        // This overload throws std::filesystem::filesystem_error on failure, and the outer catch
        // reports it with exit code 1.
        if (path.has_parent_path()) fs::create_directories(path.parent_path());

        // The library names files in Windows-1252 texts; the command line speaks UTF-8.
        const std::string libraryPath = Utf8ToCp1252(a.path);
        // Round trip: a character that Windows-1252 has no place for does not come back unchanged,
        // so the mismatch shows that the path cannot be named to the library.
        if (Cp1252ToUtf8(libraryPath) != a.path) {
            std::cerr << "vandrel demo-db: \"" << a.path << "\" holds characters outside Windows-1252\n";
            return 1;
        }
        // The shop is built in a file of its own beside the target and renamed over it when
        // complete: an interrupted or failed run leaves the old database (or none) as it was.
        const std::string building = (path.has_parent_path() ? path.parent_path().string() + "/" : std::string()) + "." +
                                     path.filename().string() + ".building";
        // For "demo/shop.db" the side file is "demo/.shop.db.building". For a bare "shop.db" it is
        // ".shop.db.building" in the current directory. The file and its journal are held by
        // RemovedOnInterrupt objects until the function returns.
        const RemovedOnInterrupt removeBuilding(building), removeJournal(building + "-journal");
        auto removeCompanions = [&](const std::string& db) {
            for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(db + suffix, error);
        };
        // Leftovers of an earlier build, with their -journal, -wal and -shm companions, are
        // deleted first, so the session does not open a partial database from before.
        removeCompanions(building);
        const auto start = std::chrono::steady_clock::now();
        try {
            auto session = db::Session::Open("sqlite:" + LibraryPath(building));
            demo::MakeDemoShop(*session, a.options);
        } catch (...) {
            // Any failure removes the partial build and its companions, then passes the exception
            // on to the outer handler.
            removeCompanions(building);
            throw;
        }
        // The old database's journal files would be taken for the new one's.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::remove(a.path + suffix, error);
        // Replaces an existing target. The session object has already gone out of scope at the end
        // of the inner try block when the file is moved.
        fs::rename(building, path);
        // The time covers clearing, building and renaming, not the host directory.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        char took[32];
        std::snprintf(took, sizeof took, "%.1f", seconds);
        std::cout << "Wrote the demo shop " << a.path << ": " << a.options.receipts << " receipts of 2024 on three tills, seed "
                  << a.options.seed << " (" << took << " s)\n";
        if (a.hostDirectory) {
            // The returned names are compared by exact text with the paths built below from dir,
            // so only names in that same form are marked as kept.
            const std::vector<std::string> kept = demo::MakeDemoHostDirectory(*a.hostDirectory, a.force);
            const fs::path dir(*a.hostDirectory);
            std::cout << "Wrote the demo host directory " << *a.hostDirectory << ":\n";
            std::vector<std::string> files = {(dir / "tembra.ini").string()};
            for (const char* name : {"ARTIKLAR", "FORSALJNING", "DAGSFORSALJNING"})
                files.push_back((dir / "EXPORT" / name / "utdata.txt").string());
            for (const std::string& file : files) {
                const bool wasKept = std::find(kept.begin(), kept.end(), file) != kept.end();
                std::cout << "  " << file << (wasKept ? " (kept as it was; --force replaces it)" : "") << "\n";
            }
        }
        return 0;
    } catch (const std::exception& e) {
        // Exception texts are converted from Windows-1252, the library's text form, so that the
        // terminal gets UTF-8.
        std::cerr << "vandrel demo-db: " << Cp1252ToUtf8(e.what()) << "\n";
        return 1;
    }
}

}  // namespace vandrel::cli

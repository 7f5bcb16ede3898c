// Measures both directions of the batch tool on synthetic schools of sizes 1 and 10 beside xmllint only
// parsing the same centre documents, which is the least any run must do: instructions (callgrind, which
// a shared machine does not disturb), wall time (best of several runs, the three programs interleaved)
// and peak memory, with each direction's ratio to xmllint. A measuring program, not a test.
// Usage: benchmark GENERATE_CENTRE GENERATE_SOLUC BATCH [RUNS]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    double seconds;
    long peakKilobytes;
};

// Runs a program with its output thrown away and its diagnostics in `diagnostics`; stops the benchmark
// when it fails.
Outcome run(const std::vector<std::string>& argv, const fs::path& diagnostics = "/dev/null") {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open("/dev/null", O_WRONLY);
        const int err = ::open(diagnostics.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string line;
        for (const std::string& a : argv) line += a + " ";
        std::fprintf(stderr, "benchmark: failed: %s(see %s)\n", line.c_str(), diagnostics.c_str());
        std::exit(1);
    }
    return {seconds, usage.ru_maxrss};
}

// Instructions the program executes, as callgrind counts them.
double instructions(const std::vector<std::string>& argv, const fs::path& log) {
    std::vector<std::string> counted = {"valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"};
    counted.insert(counted.end(), argv.begin(), argv.end());
    run(counted, log);
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        const auto at = line.find("Collected :");
        if (at != std::string::npos) return std::stod(line.substr(at + 11));
    }
    std::fprintf(stderr, "benchmark: callgrind gave no count (see %s)\n", log.c_str());
    std::exit(1);
}

struct Measure {
    double instructions = 0, seconds = 1e30;
    long peakKilobytes = 0;
    void add(const Outcome& o) {
        seconds = std::min(seconds, o.seconds);
        peakKilobytes = std::max(peakKilobytes, o.peakKilobytes);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "uso: benchmark GENERATE_CENTRE GENERATE_SOLUC BATCH [EJECUCIONES]\n");
        return 2;
    }
    const std::string centreGenerator = argv[1], solucGenerator = argv[2], batch = argv[3];
    const int runs = argc > 4 ? std::atoi(argv[4]) : 5;
    const fs::path dir = fs::temp_directory_path() / ("tti-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);

    std::printf("%-4s %6s | %-27s %-12s | %-27s %-12s | %-21s %-12s\n", "", "", "instructions (M)", "ratio",
                "best wall time (ms)", "ratio", "peak memory (MB)", "ratio");
    std::printf("%-4s %6s | %8s %9s %8s %5s %6s | %8s %9s %8s %5s %6s | %6s %7s %6s %5s %6s\n", "size", "MB",
                "xmllint", "exportar", "importar", "exp", "imp", "xmllint", "exportar", "importar", "exp",
                "imp", "xmllint", "export", "import", "exp", "imp");
    for (int size : {1, 10}) {
        const std::string n = std::to_string(size);
        const fs::path doc = dir / ("centro-" + n + ".xml"), solved = dir / ("solved-" + n);
        run({centreGenerator, n, "1", doc.string()});
        // The work folder importar reads: the tables exportar writes, and a SOLUC solved for them.
        fs::create_directories(solved);
        run({batch, "exportar", doc.string(), "--work-dir", solved.string(), "--plantilla", "MATI"});
        run({solucGenerator, solved.string(), "1"});

        const fs::path empty = dir / "work";
        auto parse = [&] { return std::vector<std::string>{"xmllint", "--noout", doc.string()}; };
        auto exportar = [&] {
            fs::remove_all(empty);
            fs::create_directories(empty);
            return std::vector<std::string>{batch,          "exportar",    doc.string(), "--work-dir",
                                            empty.string(), "--plantilla", "MATI"};
        };
        auto importar = [&] {
            return std::vector<std::string>{batch, "importar", doc.string(), "--work-dir", solved.string()};
        };

        Measure xmllint, exported, imported;
        xmllint.instructions = instructions(parse(), dir / "callgrind.log");
        exported.instructions = instructions(exportar(), dir / "callgrind.log");
        imported.instructions = instructions(importar(), dir / "callgrind.log");
        for (int i = 0; i < runs; ++i) {
            xmllint.add(run(parse()));
            exported.add(run(exportar()));
            imported.add(run(importar()));
        }
        std::printf(
            "%-4d %6.1f | %8.0f %9.0f %8.0f %5.2f %6.2f | %8.1f %9.1f %8.1f %5.2f %6.2f | %6.1f %7.1f %6.1f "
            "%5.2f %6.2f\n",
            size, fs::file_size(doc) / 1e6, xmllint.instructions / 1e6, exported.instructions / 1e6,
            imported.instructions / 1e6, exported.instructions / xmllint.instructions,
            imported.instructions / xmllint.instructions, xmllint.seconds * 1e3, exported.seconds * 1e3,
            imported.seconds * 1e3, exported.seconds / xmllint.seconds, imported.seconds / xmllint.seconds,
            xmllint.peakKilobytes / 1024.0, exported.peakKilobytes / 1024.0, imported.peakKilobytes / 1024.0,
            static_cast<double>(exported.peakKilobytes) / xmllint.peakKilobytes,
            static_cast<double>(imported.peakKilobytes) / xmllint.peakKilobytes);
        // The same document gzip-compressed, as schools keep ITACA's downloads: decompression and parse.
        run({"gzip", "-k", "-f", "-9", doc.string()});
        const fs::path packed = doc.string() + ".gz";
        auto exportarPacked = [&] {
            std::vector<std::string> argv = exportar();
            argv[2] = packed.string();
            return argv;
        };
        const double packedInstructions = instructions(exportarPacked(), dir / "callgrind.log");
        std::printf(
            "%-4d %6.1f | exportar on it gzip-compressed: %.0f M instructions, %.2f times on the plain one\n",
            size, fs::file_size(packed) / 1e6, packedInstructions / 1e6,
            packedInstructions / exported.instructions);
        std::fflush(stdout);
    }
    fs::remove_all(dir);
    return 0;
}

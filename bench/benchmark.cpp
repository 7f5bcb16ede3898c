// Measures both directions of the batch tool on synthetic schools of sizes 1 and 10 beside the floor
// (parse_floor: libxml2's SAX2 parse with handlers that do nothing, the least any run that reads the
// document must do) and xmllint parsing the same centre documents, and exportar on the document
// gzip-compressed. importar also reads back the import document it writes: the floor of that document,
// and importar against the sum of both floors, are printed beside it. Each measure in instructions
// (callgrind, which a shared machine does not disturb), wall time (best of several runs, the programs
// interleaved) and peak memory, each with its ratios to the floor and to xmllint. A measuring program,
// not a test.
// Usage: benchmark GENERATE_CENTRE GENERATE_SOLUC BATCH PARSE_FLOOR [RUNS]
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

// One row of the table: a program's measures, and their ratios to the floor and to xmllint.
void printRow(const char* name, const Measure& m, const Measure& floor, const Measure& xmllint) {
    std::printf("  %-30s | %9.0f %6.2f %6.2f | %9.1f %6.2f %6.2f | %7.1f %6.2f %6.2f\n", name,
                m.instructions / 1e6, m.instructions / floor.instructions,
                m.instructions / xmllint.instructions, m.seconds * 1e3, m.seconds / floor.seconds,
                m.seconds / xmllint.seconds, m.peakKilobytes / 1024.0,
                static_cast<double>(m.peakKilobytes) / floor.peakKilobytes,
                static_cast<double>(m.peakKilobytes) / xmllint.peakKilobytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "uso: benchmark GENERATE_CENTRE GENERATE_SOLUC BATCH PARSE_FLOOR [EJECUCIONES]\n");
        return 2;
    }
    const std::string centreGenerator = argv[1], solucGenerator = argv[2], batch = argv[3],
                      floorParser = argv[4];
    const int runs = argc > 5 ? std::atoi(argv[5]) : 5;
    const fs::path dir = fs::temp_directory_path() / ("tti-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);

    std::printf("  %-30s | %-23s | %-23s | %-21s\n", "", "instructions (M)", "best wall time (ms)",
                "peak memory (MB)");
    std::printf("  %-30s | %9s %6s %6s | %9s %6s %6s | %7s %6s %6s\n", "", "", "floor", "xmllint", "",
                "floor", "xmllint", "", "floor", "xmllint");
    for (int size : {1, 10}) {
        const std::string n = std::to_string(size);
        const fs::path doc = dir / ("centro-" + n + ".xml"), solved = dir / ("solved-" + n);
        run({centreGenerator, n, "1", doc.string()});
        // The work folder importar reads: the tables exportar writes, and a SOLUC solved for them.
        fs::create_directories(solved);
        run({batch, "exportar", doc.string(), "--work-dir", solved.string(), "--plantilla", "MATI"});
        run({solucGenerator, solved.string(), "1"});
        // The same document gzip-compressed, as schools keep ITACA's downloads.
        run({"gzip", "-k", "-f", "-9", doc.string()});
        const fs::path packed = doc.string() + ".gz";

        const fs::path empty = dir / "work";
        const fs::path output = solved.parent_path() / ("ResultadoTavelino" + doc.filename().string());
        auto floor = [&] { return std::vector<std::string>{floorParser, doc.string()}; };
        auto parse = [&] { return std::vector<std::string>{"xmllint", "--noout", doc.string()}; };
        auto exportar = [&](const fs::path& document) {
            fs::remove_all(empty);
            fs::create_directories(empty);
            return std::vector<std::string>{
                batch, "exportar", document.string(), "--work-dir", empty.string(), "--plantilla", "MATI"};
        };
        // Each importar writes its document anew, never reading one it would replace.
        auto importar = [&] {
            fs::remove(output);
            return std::vector<std::string>{batch, "importar", doc.string(), "--work-dir", solved.string()};
        };

        // importar reads back the import document it writes: that document's own floor.
        auto importFloor = [&] { return std::vector<std::string>{floorParser, output.string()}; };

        Measure floorParse, xmllint, exported, imported, exportedPacked, importedFloor;
        floorParse.instructions = instructions(floor(), dir / "callgrind.log");
        xmllint.instructions = instructions(parse(), dir / "callgrind.log");
        exported.instructions = instructions(exportar(doc), dir / "callgrind.log");
        imported.instructions = instructions(importar(), dir / "callgrind.log");
        importedFloor.instructions = instructions(importFloor(), dir / "callgrind.log");
        exportedPacked.instructions = instructions(exportar(packed), dir / "callgrind.log");
        for (int i = 0; i < runs; ++i) {
            floorParse.add(run(floor()));
            xmllint.add(run(parse()));
            exported.add(run(exportar(doc)));
            imported.add(run(importar()));
            importedFloor.add(run(importFloor()));
            exportedPacked.add(run(exportar(packed)));
        }
        std::printf("size %d: %.1f MB, %.1f MB gzip-compressed\n", size, fs::file_size(doc) / 1e6,
                    fs::file_size(packed) / 1e6);
        printRow("floor (SAX2, empty handlers)", floorParse, floorParse, xmllint);
        printRow("xmllint --noout", xmllint, floorParse, xmllint);
        printRow("exportar", exported, floorParse, xmllint);
        printRow("importar", imported, floorParse, xmllint);
        printRow("floor of the import document", importedFloor, floorParse, xmllint);
        std::printf("  %-30s | %9s %6.2f\n", "importar / both floors", "",
                    imported.instructions / (floorParse.instructions + importedFloor.instructions));
        printRow("exportar, gzip-compressed", exportedPacked, floorParse, xmllint);
        std::fflush(stdout);
    }
    fs::remove_all(dir);
    return 0;
}

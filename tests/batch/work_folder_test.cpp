// The work folder's edges, as an unlucky or hostile user meets them: links where tables should be, a table
// another program holds, a run that failed before, a path too long. Each run is refused or fails with its
// message, and leaves the work folder as it was.
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <optional>

#include "platform/files.h"
#include "platform/locks.h"
#include "tests/batch/batch_fixture.h"

namespace {

using namespace testing_support;

// A work folder with the sample school's tables and its solution, beside a copy of its centre document:
// what each of the three runs works on.
struct School : BatchFixture {
    fs::path documents = dir / "documentos";
    fs::path centre = documents / "centro.xml";
    fs::path importDocument = documents / "ResultadoTavelinocentro.xml";
    School() {
        fs::create_directory(documents);
        fs::copy_file(sample, centre);
        EXPECT_EQ(run({"exportar", utf8Text(centre)}).exitCode, 0);
        fs::copy_file(std::string(TTI_SAMPLES_DIR) + "/SOLUC.DBF", work / "SOLUC.DBF");
    }
    std::vector<std::string> arguments(const std::string& name) const {
        if (name == "restaurar") return {name};
        return {name, utf8Text(centre)};
    }
};

#ifndef _WIN32
// A link in the work folder is refused, naming it, before anything is written; what it leads to is
// neither read into a backup nor written.
TEST(WorkFolder, NothingIsReadCopiedOrReplacedThroughALink) {
    struct Case {
        const char* run;
        const char* link;  // in the work folder; "" for the import document
        const char* says;
    };
    const Case cases[] = {
        {"exportar", ".transtavelinoitaca.lock", "El archivo de bloqueo"},
        {"exportar", "DIASHORAST.DBF", "es un enlace"},
        {"exportar", "asigt.mdx", "es un enlace"},
        {"importar", "SOLUC.DBF", "es un enlace"},
        {"importar", "DIASHORAST.DBF", "es un enlace"},
        {"importar", "", "es un enlace"},
        {"restaurar", "PROFT.DBF", "es un enlace"},
    };
    for (const Case& c : cases) {
        School s;
        const fs::path victim = s.dir / "ajeno";
        writeBytes(victim, "de otro usuario");
        fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
        const fs::path link = *c.link ? s.work / c.link : s.importDocument;
        fs::remove(link);
        fs::create_symlink(victim, link);
        const auto before = snapshot(s.work);

        const Result r = s.run(s.arguments(c.run));
        SCOPED_TRACE(std::string(c.run) + " with " + utf8Text(link.filename()) + " a link");
        EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(utf8Text(link)), std::string::npos) << r.out;
        EXPECT_EQ(snapshot(s.work), before);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(readBytes(victim), "de otro usuario");
    }
}

// A backup keeps a table no more readable than the table was.
TEST(WorkFolder, ABackupIsNoMoreReadableThanWhatItKeeps) {
    School s;
    const auto ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(s.work / "PROFT.DBF", ownerOnly);
    ASSERT_EQ(s.run(s.arguments("exportar")).exitCode, 0);
    const fs::path kept = s.work / "CopiasTransTavelinoItaca" / backupNames(s).at(0) / "PROFT.DBF";
    EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all, ownerOnly);
}
#endif

// A table that another program holds stops every run that would replace it, with the message a reading
// run gives, and nothing changes.
TEST(WorkFolder, ATableAnotherProgramHoldsStopsTheRunAndNothingChanges) {
    for (const char* run : {"exportar", "importar", "restaurar"}) {
        SCOPED_TRACE(run);
        School s;
        const auto before = snapshot(s.work);
        Result r;
        {
            platform::FileLock held(s.work / "ASIGT.DBF");
            if (std::string(run) == "importar") held = platform::FileLock(s.work / "DIASHORAST.DBF");
            r = s.run(s.arguments(run));
        }
        EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
        EXPECT_NE(r.err.find("está abierta por otro programa"), std::string::npos) << r.err;
        EXPECT_EQ(snapshot(s.work), before);
        EXPECT_FALSE(fs::exists(s.importDocument));
    }
}

#ifdef _WIN32
// On Windows the timetable program takes no lock of ours: a table it holds open without sharing writing
// and deleting is held all the same.
TEST(WorkFolder, ATableOpenedWithoutSharingStopsTheRun) {
    for (const char* run : {"exportar", "restaurar"}) {
        SCOPED_TRACE(run);
        School s;
        const auto before = snapshot(s.work);
        Result r;
        {
            const HANDLE held = ::CreateFileW((s.work / "ASIGT.DBF").c_str(), GENERIC_READ, 0, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
            r = s.run(s.arguments(run));
            ::CloseHandle(held);
        }
        EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
        EXPECT_NE(r.err.find("está abierta por otro programa"), std::string::npos) << r.err;
        EXPECT_EQ(snapshot(s.work), before);
    }
}
#endif

// A work folder whose path leaves no room for the names a run makes in it is refused before anything is
// written: no lock, no staging folder, no backup.
TEST(WorkFolder, APathTooLongForTheRunsNamesIsRefusedBeforeAnythingIsWritten) {
    BatchFixture f;
    fs::path work = f.dir.path();
    // Short of what the system takes, but without room for the run's own names (a backup's temporary
    // folder and a file in it take some 140 characters).
    const std::size_t wanted = platform::longestPath() - 100;
    while (work.native().size() < wanted) {
        const std::size_t room = wanted - work.native().size() - 1;
        work /= std::string(std::min<std::size_t>(room == 0 ? 1 : room, 120), 'c');
    }
    fs::create_directories(work);
    const Result r = batch({"exportar", f.sample, "--work-dir", utf8Text(work)}, f.dir);
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("La ruta de la carpeta de trabajo es demasiado larga"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_empty(work));
}

#ifndef _WIN32
// The run's own files in the work folder: staging folders, lock, replaced files kept aside.
bool anyRunLeftovers(const fs::path& work) {
    for (const auto& entry : fs::directory_iterator(work)) {
        if (utf8Text(entry.path().filename()).find(".transtavelinoitaca") != std::string::npos) return true;
    }
    return false;
}

// A run that fails on a read-only disk never blocks the next: it removes its own staging, and a dead
// run's temporary file there is left with a warning while the run goes on. The documents' folder is made
// read-only by a mount of its own, in a private mount namespace (unshare), as a read-only disk would be.
TEST(WorkFolder, AFailedRunOnAReadOnlyDiskNeverBlocksTheNext) {
    if (runCommand("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "no private mount namespace here";
    School s;
    // What a run killed while writing its import document left: its staging folder, listing the
    // temporary document, and that document.
    const std::string dead = "999999999";
    const fs::path staging = s.work / (".transtavelinoitaca-" + dead);
    const fs::path deadTemp = s.documents / ("ResultadoTavelinocentro.xml.tmp-" + dead);
    fs::create_directory(staging);
    writeBytes(staging / "staged-files", utf8Text(deadTemp) + std::string(1, '\0'));
    writeBytes(deadTemp, "half a document");

    const std::string tool = shellQuoted(std::string(TTI_BATCH_BINARY));
    const std::string docs = shellQuoted(s.documents), workDir = shellQuoted(s.work);
    const std::string script = "mount --bind " + docs + " " + docs + " && mount -o remount,bind,ro " + docs +
                               " && " + tool + " importar " + shellQuoted(s.centre) + " --work-dir " +
                               workDir + " >" + shellQuoted(s.dir / "1.out") + " 2>" +
                               shellQuoted(s.dir / "1.err") + "; echo $? >" + shellQuoted(s.dir / "1.code") +
                               "; " + tool + " exportar " + shellQuoted(s.centre) + " --work-dir " + workDir +
                               " >" + shellQuoted(s.dir / "2.out") + " 2>" + shellQuoted(s.dir / "2.err") +
                               "; echo $? >" + shellQuoted(s.dir / "2.code");
    ASSERT_EQ(runCommand("unshare -m sh -c " + shellQuoted(script)), 0);

    const std::string importErr = printed(s.dir / "1.err");
    EXPECT_EQ(readBytes(s.dir / "1.code"), "3\n") << importErr;
    EXPECT_NE(importErr.find(utf8Text(deadTemp)), std::string::npos) << importErr;  // the warning names it
    EXPECT_NE(importErr.find("el disco es de solo lectura"), std::string::npos) << importErr;
    EXPECT_EQ(readBytes(s.dir / "2.code"), "0\n") << printed(s.dir / "2.err");
    EXPECT_FALSE(anyRunLeftovers(s.work));
    EXPECT_EQ(readBytes(deadTemp), "half a document");  // kept, as the warning said
    EXPECT_FALSE(fs::exists(s.importDocument));
}
#endif

}  // namespace

// The console program against cp and rsync on freshly built trees of several
// shapes: a first sync into an empty destination and a re-sync with nothing to
// do, the three tools interleaved round after round, each timed as a whole
// process (start included) after the disk has been flushed.
//
//   sync_bench [--shape NAME]... [--rounds N] [--dirs D] [--files F] [--size BYTES]
//              [--work DIR] [--program PATH-OF-ANOTHER-twinfold-batch] [--before PATH]
//   sync_bench --memory [--work DIR] [--program PATH]
//
// Shapes (--shape may be repeated; --shape all runs every one):
//   tree  D directories x F files of about BYTES bytes (200 x 100 x 6000), the default
//   flat  50,000 files of about BYTES bytes in one directory
//   deep  a chain of 50 nested directories, each with 200 files of about BYTES bytes
//   big   2 files of 1 GiB in one directory
// They run in the order big, tree, flat, deep.
// Each shape ends with the ratios the goals are stated in. --memory compares
// the peak memory of the console program on 20,000 and on 200,000 files, and
// gives it for 50,000 files in one directory.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    int rounds = 5;
    int dirs = 200;
    int files = 100;
    int size = 6000;
    bool memory = false;
    std::set<std::string> shapes;
    fs::path work = fs::temp_directory_path() / "twinfold-sync-bench";
    // Another build of the console program, to compare two versions.
    std::string program = TWINFOLD_BATCH_EXE;
    // An earlier build timed in the same rounds ("before").
    std::string before;
};

struct Measure {
    double seconds = 0;
    long peakKiB = 0;
};

// Runs `argv` to its end with its output thrown away.
Measure RunProcess(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", args[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    Measure m{std::chrono::duration<double>(Clock::now() - start).count(), usage.ru_maxrss};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s ended with status %d\n", args[0], status);
    }
    return m;
}

void WriteFiles(const fs::path& dir, int files, int size) {
    fs::create_directories(dir);
    const std::string data(static_cast<std::size_t>(size), 'x');
    for (int f = 0; f < files; ++f) {
        // Sizes around `size`, so that not every file is alike.
        const std::size_t length =
            data.size() / 2 + static_cast<std::size_t>(f * 131) % data.size();
        std::ofstream(dir / ("file" + std::to_string(f) + ".dat"), std::ios::binary)
            << data.substr(0, length);
    }
}

void MakeTree(const fs::path& root, int dirs, int files, int size) {
    for (int d = 0; d < dirs; ++d) {
        WriteFiles(root / ("dir" + std::to_string(d / 20)) / ("sub" + std::to_string(d)), files,
                   size);
    }
}

// d1/d2/.../dN, every level with its own files.
void MakeDeep(const fs::path& root, int depth, int files, int size) {
    fs::path dir = root;
    for (int d = 1; d <= depth; ++d) {
        dir /= "d" + std::to_string(d);
        WriteFiles(dir, files, size);
    }
}

// Real data, neither zeros nor holes, and no two 4 KiB pages alike, so that
// neither the file system nor a tool can take a short cut. `bytes` is a
// multiple of 1 MiB.
void MakeBig(const fs::path& root, int files, std::uint64_t bytes) {
    fs::create_directories(root);
    std::vector<std::uint64_t> block((1 << 20) / sizeof(std::uint64_t));
    std::mt19937_64 random(20240601);
    for (auto& word : block) word = random();
    const std::size_t perPage = 4096 / sizeof(std::uint64_t);
    const auto blockBytes = static_cast<std::streamsize>(block.size() * sizeof(std::uint64_t));
    std::uint64_t page = 0;
    for (int f = 0; f < files; ++f) {
        std::ofstream out(root / ("big" + std::to_string(f) + ".dat"), std::ios::binary);
        for (std::uint64_t done = 0; done < bytes; done += static_cast<std::uint64_t>(blockBytes)) {
            for (std::size_t i = 0; i < block.size(); i += perPage) block[i] = ++page;
            out.write(reinterpret_cast<const char*>(block.data()), blockBytes);
        }
    }
}

struct Shape {
    std::string name;
    std::string description;
    std::function<void(const fs::path&)> make;
    // Each destination deleted right after its two runs, to spare the disk.
    // Only for a handful of files: freeing many inodes would slow whichever
    // tool creates files next.
    bool dropCopies = false;
};

// In the order they run: big first, so that its copies are gone before the
// other shapes start to keep all of theirs.
std::vector<Shape> Shapes(const Options& o) {
    const int dirs = o.dirs, files = o.files, size = o.size;
    const std::string about = " files of about " + std::to_string(size) + " bytes";
    return {
        {"big", "2 files of 1 GiB in one directory",
         [](const fs::path& root) { MakeBig(root, 2, std::uint64_t{1} << 30); }, true},
        {"tree", std::to_string(dirs) + " directories x " + std::to_string(files) + about,
         [=](const fs::path& root) { MakeTree(root, dirs, files, size); }},
        {"flat", "50000" + about + " in one directory",
         [=](const fs::path& root) { WriteFiles(root, 50000, size); }},
        {"deep", "50 nested directories x 200" + about,
         [=](const fs::path& root) { MakeDeep(root, 50, 200, size); }},
    };
}

// A batch of one settings file that syncs `source` into `dest` whole.
fs::path WriteBatch(const fs::path& work, const fs::path& source, const fs::path& dest) {
    std::ofstream(work / "tree.ini")
        << "[Settings]\nSourceDir=" << source.string() << "\nDestDir=" << dest.string()
        << "\nSyncAll=1\nSelectAll=0\n[Options]\nFiletype=0\n";
    std::ofstream(work / "tree.tfw") << "[Files]\nFile0=" << (work / "tree.ini").string() << "\n";
    return work / "tree.tfw";
}

// The console program copied into the work directory, so that its settings
// file lands there and not in the build folder.
std::string ConsoleProgram(const fs::path& work, const std::string& program,
                           const std::string& folder = "prog") {
    fs::create_directories(work / folder);
    const fs::path copy = work / folder / "twinfold-batch";
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    return copy.string();
}

void FlushDisk() { std::system("sync"); }

struct Series {
    std::vector<double> seconds;
    double Median() const {
        auto sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    double Min() const { return *std::min_element(seconds.begin(), seconds.end()); }
    double Max() const { return *std::max_element(seconds.begin(), seconds.end()); }
};

void RunShape(const Options& o, const Shape& shape, const std::string& program,
              const std::string& before) {
    const fs::path work = o.work / shape.name;
    const fs::path source = work / "source";
    shape.make(source);
    std::printf("%s: %s, %d rounds\n", shape.name.c_str(), shape.description.c_str(), o.rounds);
    std::fflush(stdout);

    std::vector<std::string> tools = {"twinfold", "cp", "rsync"};
    if (!before.empty()) tools.push_back("before");
    std::map<std::string, Series> first, again;
    for (int round = 0; round < o.rounds; ++round) {
        // A different tool goes first each round, so none always meets a
        // cache the one before it warmed.
        for (std::size_t t = 0; t < tools.size(); ++t) {
            const std::string& tool = tools[(t + static_cast<std::size_t>(round)) % tools.size()];
            // A fresh destination each time, and nothing deleted until the
            // end (but for a few big files): ext4 steps around recently freed
            // inodes, which would slow whichever tool creates files next.
            const fs::path dest = work / ("dest-" + tool + "-" + std::to_string(round));
            fs::create_directories(dest);
            std::vector<std::string> command;
            if (tool == "twinfold" || tool == "before") {
                command = {tool == "before" ? before : program, "--yes",
                           WriteBatch(work, source, dest).string()};
            } else if (tool == "cp") {
                command = {"cp", "-ru", "--preserve=timestamps", source.string() + "/.",
                           dest.string()};
            } else {
                command = {"rsync", "-rt", "--update", source.string() + "/", dest.string() + "/"};
            }
            FlushDisk();
            first[tool].seconds.push_back(RunProcess(command).seconds);
            FlushDisk();
            again[tool].seconds.push_back(RunProcess(command).seconds);
            if (shape.dropCopies) fs::remove_all(dest);
        }
    }
    auto print = [&](const char* phase, std::map<std::string, Series>& series) {
        for (const auto& tool : tools) {
            const Series& s = series[tool];
            std::printf("%-5s %-8s %-9s median %7.3f s   min %7.3f   max %7.3f\n",
                        shape.name.c_str(), phase, tool.c_str(), s.Median(), s.Min(), s.Max());
        }
    };
    print("first", first);
    print("re-sync", again);
    std::printf("%s ratios: first sync / cp = %.2f; re-sync / rsync = %.2f; re-sync / cp = %.2f\n",
                shape.name.c_str(), first["twinfold"].Median() / first["cp"].Median(),
                again["twinfold"].Median() / again["rsync"].Median(),
                again["twinfold"].Median() / again["cp"].Median());
    if (!before.empty()) {
        std::printf("%s against before: first sync %.2f, re-sync %.2f\n", shape.name.c_str(),
                    first["twinfold"].Median() / first["before"].Median(),
                    again["twinfold"].Median() / again["before"].Median());
    }
    std::printf("\n");
    std::fflush(stdout);
    if (shape.dropCopies) fs::remove_all(work);
}

int Benchmark(const Options& o) {
    fs::remove_all(o.work);
    const std::string program = ConsoleProgram(o.work, o.program);
    const std::string before = o.before.empty() ? "" : ConsoleProgram(o.work, o.before, "before");
    for (const Shape& shape : Shapes(o)) {
        if (o.shapes.count("all") || o.shapes.count(shape.name)) {
            RunShape(o, shape, program, before);
        }
    }
    fs::remove_all(o.work);
    return 0;
}

long PeakKiB(const Options& o, const std::string& name,
             const std::function<void(const fs::path&)>& make) {
    const fs::path work = o.work / ("memory-" + name);
    make(work / "source");
    fs::create_directories(work / "dest");
    const std::string program = ConsoleProgram(work, o.program);
    return RunProcess({program, "--yes", WriteBatch(work, work / "source", work / "dest").string()})
        .peakKiB;
}

int Memory(const Options& o) {
    fs::remove_all(o.work);
    // Tiny files: what is measured is the program's bookkeeping per file.
    const long small = PeakKiB(o, "20000", [](const fs::path& p) { MakeTree(p, 200, 100, 16); });
    const long large = PeakKiB(o, "200000", [](const fs::path& p) { MakeTree(p, 2000, 100, 16); });
    const long flat = PeakKiB(o, "flat", [](const fs::path& p) { WriteFiles(p, 50000, 16); });
    std::printf(
        "peak memory: 20,000 files %ld KiB; 200,000 files %ld KiB; difference %.1f MiB "
        "(goal within 20 MiB)\n",
        small, large, (large - small) / 1024.0);
    std::printf(
        "peak memory: 50,000 files in one directory %ld KiB (goal within 15 MB); %.1f MiB more "
        "than 20,000 files in 200 directories\n",
        flat, (flat - small) / 1024.0);
    fs::remove_all(o.work);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string("0"); };
        if (arg == "--memory")
            o.memory = true;
        else if (arg == "--shape")
            o.shapes.insert(next());
        else if (arg == "--rounds")
            o.rounds = std::max(1, std::atoi(next().c_str()));
        else if (arg == "--dirs")
            o.dirs = std::atoi(next().c_str());
        else if (arg == "--files")
            o.files = std::atoi(next().c_str());
        else if (arg == "--size")
            o.size = std::max(2, std::atoi(next().c_str()));
        else if (arg == "--work")
            o.work = next();
        else if (arg == "--program")
            o.program = next();
        else if (arg == "--before")
            o.before = next();
        else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    if (o.shapes.empty()) o.shapes.insert("tree");
    const auto shapes = Shapes(o);
    for (const auto& name : o.shapes) {
        if (name != "all" && std::none_of(shapes.begin(), shapes.end(),
                                          [&](const Shape& s) { return s.name == name; })) {
            std::fprintf(stderr, "unknown shape %s (tree, flat, deep, big or all)\n", name.c_str());
            return 2;
        }
    }
    return o.memory ? Memory(o) : Benchmark(o);
}

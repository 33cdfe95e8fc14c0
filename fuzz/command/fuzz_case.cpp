/*
 * Draws one complete case from a single random generator: a tree of files and links, perhaps an
 * archive, and a command line that refers to both. MakeCase writes the outside file, lets MakeTree
 * fill the drives, lets PlaceArchive put a seed where the line will look for it, and then builds
 * the line token by token. The helpers all advance the same generator, so adding, removing or
 * reordering a draw changes everything drawn after it for a given seed.
 */
#include "fuzz_case.h"

#include <array>

#include "tree_state.h"

namespace command_fuzz {
namespace {

namespace fs = std::filesystem;

// Returns a reference into `choices`, so the array must outlive the use; the tables passed here
// are static. N must not be zero, as it is the divisor.
template <class T, std::size_t N>
const T& Pick(std::mt19937_64& random, const std::array<T, N>& choices) {
    return choices[random() % N];
}

// The remainder lies in 0 to 99, so 0 percent never holds and 100 always does. Each call uses up
// one draw.
bool Chance(std::mt19937_64& random, int percent) { return static_cast<int>(random() % 100) < percent; }

std::string Contents(std::mt19937_64& random) {
    // One in ten is empty outright; of the rest, about one in five may reach 69999 bytes and the
    // others stay below 3000.
    const std::size_t size = Chance(random, 10) ? 0 : random() % (Chance(random, 20) ? 70000 : 3000);
    std::string bytes(size, ' ');
    switch (random() % 3) {
    case 0:
        for (char& c : bytes) c = static_cast<char>(random());
        break;
    case 1:
        // The phrase with its CR LF is 21 characters long, so the index never reaches the
        // literal's closing zero.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = "the quick brown fox\r\n"[i % 21];
        break;
    default:
        // Runs of 97 equal bytes: offsets 0 to 96 hold 0, offset 97 starts the ones, and the value
        // wraps to 0 at offset 24832.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i / 97);
    }
    return bytes;
}

void MakeTree(std::mt19937_64& random, const fs::path& root) {
    static const std::array<const char*, 8> names = {"A.TXT",    "b.txt", "NOTES.DOC", "data.bin",
                                                     "MAKEFILE", "x.lzh", "Mixed.Txt", "z"};
    for (const char* folder : {"c/docs", "c/docs/sub", "d"}) {
        // Zero to four files per folder. A name drawn twice is simply written again, so a folder
        // may hold fewer files than were drawn.
        for (int i = random() % 5; i > 0; --i) WriteWhole(root / folder / Pick(random, names), Contents(random));
    }
    // A folder for which no file was drawn does not exist yet, but the links below and the start
    // directory c/docs need it.
    fs::create_directories(root / "c/docs/sub");
    fs::create_directories(root / "d");
    if (Chance(random, 60)) fs::create_directories(root / "c/arc");
    if (Chance(random, 40)) fs::create_directories(root / "d/out");
    // Links out of the drive, by a relative and an absolute path, and one inside.
    std::error_code ignored;
    // A relative target counts from the link's own folder: two steps up from c/docs is root, and
    // from there outside/secret.txt.
    if (Chance(random, 50)) fs::create_symlink("../../outside/secret.txt", root / "c/docs/rel.txt", ignored);
    if (Chance(random, 30)) fs::create_symlink(root / "outside/secret.txt", root / "c/docs/sub/abs.txt", ignored);
    if (Chance(random, 30)) fs::create_directory_symlink("../../outside", root / "c/docs/away", ignored);
    if (Chance(random, 30)) fs::create_symlink("../docs", root / "c/docs/sub/up", ignored);
    // A.TXT is there only if the loop above drew it, so it is looked for before it is linked to.
    if (Chance(random, 30) && fs::exists(root / "c/docs/A.TXT"))
        fs::create_symlink("A.TXT", root / "c/docs/in.txt", ignored);
}

std::string Damaged(std::mt19937_64& random, std::string bytes) {
    // The cases below take a remainder by the size, which must not be zero.
    if (bytes.empty()) return bytes;
    switch (random() % 4) {
    // The new length is at most one less than the old, so something is always cut off.
    case 0: bytes.resize(random() % bytes.size()); break;
    case 1:
        // One to eight changes; the mask is 1 to 255, never 0, so each one alters its byte, though
        // a second hit on the same byte can undo the first.
        for (int i = 1 + random() % 8; i > 0; --i)
            bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
        break;
    case 2: bytes += std::string(1 + random() % 64, static_cast<char>(random())); break;
    // Both writes may land on the same byte, in which case the zero stays.
    default: bytes[random() % bytes.size()] = static_cast<char>(0xff); bytes[random() % bytes.size()] = 0;
    }
    return bytes;
}

// An archive at the name the command gives, from a seed archive, perhaps damaged.
void PlaceArchive(std::mt19937_64& random, const fs::path& at, const std::vector<fs::path>& seeds) {
    // WriteWhole would create a missing folder, so the folder is checked first; that keeps c/nodir
    // absent and c/arc absent when MakeTree left it out. With no seeds the Chance draw is skipped
    // too, so the same generator state then gives a different line.
    if (seeds.empty() || Chance(random, 25) || !fs::is_directory(at.parent_path())) return;
    std::string bytes = ReadWhole(seeds[random() % seeds.size()]);
    if (Chance(random, 40)) bytes = Damaged(random, bytes);
    WriteWhole(at, bytes);
}

}  // namespace

FuzzCase MakeCase(std::mt19937_64& random, const fs::path& root, const std::vector<fs::path>& seedArchives) {
    FuzzCase fuzzCase;
    fuzzCase.root = root;
    fuzzCase.secret = "OUTSIDE-" + std::to_string(random()) + "-SECRET";
    // The file ends in a newline that `fuzzCase.secret` does not hold.
    WriteWhole(root / "outside/secret.txt", fuzzCase.secret + "\n");
    MakeTree(random, root);
    fuzzCase.startDirectory = Chance(random, 50) ? "c" : "c/docs";

    static const std::array<char, 10> commands = {'a', 'u', 'm', 'f', 'd', 'e', 'x', 't', 'l', 'p'};
    fuzzCase.command = Pick(random, commands);
    // The same place twice: as typed on the command line and as found below root. Change both
    // together.
    struct Place {
        const char* dos;
        const char* host;
    };
    // The second entry is typed without an extension, while its host file is w.lzh.
    static const std::array<Place, 5> archives = {{{"c:\\arc\\W.LZH", "c/arc/W.LZH"},
                                                   {"c:\\arc\\w", "c/arc/w.lzh"},
                                                   {"d:\\D.LZH", "d/D.LZH"},
                                                   {"c:\\nodir\\N.LZH", "c/nodir/N.LZH"},
                                                   {"c:\\docs\\x.lzh", "c/docs/x.lzh"}}};
    const Place& archive = Pick(random, archives);
    fuzzCase.archiveHost = archive.host;
    // Must follow MakeTree: c/docs/x.lzh may also be a drawn file, which the seed then replaces.
    // If no seed is placed, those drawn bytes stay as the archive.
    PlaceArchive(random, root / archive.host, seedArchives);

    static const std::array<const char*, 14> switches = {"/r2", "/x1", "/r2x1", "/m1", "/c",  "/z1", "/o5",
                                                         "/o6", "/o7", "/h0",   "/h2", "/n2", "/q9", "-r1"};
    std::string line(1, fuzzCase.command);
    // Up to two switches, and the same one may come twice.
    for (int i = random() % 3; i > 0; --i) line += std::string(" ") + Pick(random, switches);
    line += std::string(" ") + archive.dos;
    static const std::array<Place, 5> destinations = {{{"d:\\out\\", "d/out"},
                                                       {"c:\\docs\\", "c/docs"},
                                                       {"d:\\", "d"},
                                                       {"c:\\new\\", "c/new"},
                                                       {"d:\\out\\deep\\", "d/out/deep"}}};
    // Letters other than e and x stop at the first test and use no draw for a destination.
    if ((fuzzCase.command == 'e' || fuzzCase.command == 'x') && Chance(random, 70)) {
        const Place& destination = Pick(random, destinations);
        line += std::string(" ") + destination.dos;
        fuzzCase.destination = destination.host;
    } else {
        fuzzCase.destination = fuzzCase.startDirectory;
    }
    // Mixes names that may exist, one that does not, one that climbs out with "..", and two that
    // go through the links rel.txt and away, which only some trees have.
    static const std::array<const char*, 12> names = {"*.*",
                                                      "c:\\docs\\*.txt",
                                                      "docs\\*.*",
                                                      "c:\\docs\\",
                                                      "A.TXT",
                                                      "*.TXT",
                                                      "c:\\docs\\nothere.txt",
                                                      "..\\..\\outside\\secret.txt",
                                                      "c:\\docs\\rel.txt",
                                                      "sub\\*.*",
                                                      "c:\\docs\\away\\*.*",
                                                      "d:\\*.*"};
    // Zero to three names, so the line may end at the archive or the destination, as in "x /c
    // c:\arc\W.LZH d:\out\".
    for (int i = random() % 4; i > 0; --i) line += std::string(" ") + Pick(random, names);
    fuzzCase.line = line;
    return fuzzCase;
}

}  // namespace command_fuzz

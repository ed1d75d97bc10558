// Writes starting inputs the content folder does not hold: `fuzz_seeds DIR` fills
// DIR/wav_fuzz with small sound files of every sample format and DIR/navmesh_fuzz with
// navigation caches of a few built meshes (one tile and several, with and without obstacles).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_file.h"

namespace {

namespace fs = std::filesystem;

void Put(std::vector<unsigned char>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::vector<unsigned char> Wav(std::uint16_t format, std::uint16_t channels, std::uint16_t bits) {
    std::vector<unsigned char> samples;
    for (int i = 0; i < 32 * channels; ++i)
        Put(samples, static_cast<std::uint32_t>(i * 2654435761u), bits / 8);
    std::vector<unsigned char> b;
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    Put(b, static_cast<std::uint32_t>(36 + samples.size()), 4);
    tag("WAVE");
    tag("fmt ");
    Put(b, 16, 4);
    Put(b, format, 2);
    Put(b, channels, 2);
    Put(b, 22050, 4);
    Put(b, 22050u * channels * bits / 8, 4);
    Put(b, static_cast<std::uint32_t>(channels * bits / 8), 2);
    Put(b, bits, 2);
    tag("data");
    Put(b, static_cast<std::uint32_t>(samples.size()), 4);
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

void Write(const fs::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    fs::create_directories(dir / "wav_fuzz");
    struct Format {
        std::uint16_t tag, channels, bits;
    };
    for (const Format f : {Format{1, 1, 8}, Format{1, 2, 16}, Format{1, 1, 24}, Format{3, 2, 32}})
        Write(dir / "wav_fuzz" /
                  ("seed-" + std::to_string(f.tag) + "-" + std::to_string(f.channels) + "-" +
                   std::to_string(f.bits) + ".wav"),
              Wav(f.tag, f.channels, f.bits));

    const fs::path nav = dir / "navmesh_fuzz";
    for (float side : {10.0f, 60.0f}) {
        for (bool obstacle : {false, true}) {
            eng::NavGeometry g;
            g.AddQuad(eng::Vec3(0.0f), eng::Vec2(side));
            if (obstacle) g.AddBox(eng::Vec3(0.0f, 1.0f, 0.0f), eng::Vec3(4.0f, 2.0f, 4.0f));
            if (eng::NavMesh::Build(g, eng::NavSettings{}, nav) == nullptr) return 1;
        }
    }
    return 0;
}

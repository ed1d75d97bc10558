// Every shader as a phone's GLES 3.0 driver reads it: the reference compiler, told nothing but the
// source's own "#version 300 es", accepts it. Desktop drivers forgive what a phone's refuses.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "engine/gfx/shaders.h"
#include "tests/support/temp_dir.h"

namespace {

struct Result {
    int code;
    std::string out;
};

Result Shell(const std::string& command) {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(ShaderLanguage, EveryProgramIsGlslEs300) {
    if (Shell("command -v glslangValidator").code != 0)
        GTEST_SKIP() << "glslangValidator is not installed (Debian's glslang-tools)";
    test::TempDir dir;
    ASSERT_FALSE(eng::shaders::Programs().empty());
    for (const eng::shaders::Program& program : eng::shaders::Programs()) {
        for (const auto& [stage, source] :
             {std::pair{"vert", program.vertex}, std::pair{"frag", program.fragment}}) {
            ASSERT_NE(source, nullptr) << program.name;
            EXPECT_TRUE(std::string_view(source).starts_with("#version 300 es\n"))
                << program.name << " " << stage;
            const auto file = dir.path() / (std::string(program.name) + "." + stage);
            std::ofstream(file) << source;
            const Result r = Shell("glslangValidator '" + file.string() + "'");
            EXPECT_EQ(r.code, 0) << program.name << " " << stage << ":\n" << r.out;
        }
    }
}

}  // namespace

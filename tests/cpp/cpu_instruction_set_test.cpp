/*
 * Tests the choice of vector instruction set. lowered_instruction_set combines the processor's set
 * with a requested name and returns the lower of the two, or nullopt for a name it does not know.
 * Names match only exactly in lower case, with no trimming. The second test checks that the
 * running process's instruction_set follows the RUVOK_ISA environment variable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/cpu/instruction_set.h"

namespace ruvok {
namespace {

constexpr InstructionSet PORTABLE = InstructionSet::Portable;
constexpr InstructionSet AVX2 = InstructionSet::Avx2;
constexpr InstructionSet AVX512 = InstructionSet::Avx512;

struct LoweringCase {
    InstructionSet processor;
    const char* requested;
    std::optional<InstructionSet> expected;
};

TEST(InstructionSet, TheEnvironmentLowersButNeverRaises) {
    const LoweringCase cases[] = {
        {AVX512, "portable", PORTABLE}, {AVX512, "avx2", AVX2},         {AVX512, "avx512", AVX512},
        {AVX2, "portable", PORTABLE},   {AVX2, "avx2", AVX2},           {AVX2, "avx512", AVX2},
        {PORTABLE, "avx2", PORTABLE},   {PORTABLE, "avx512", PORTABLE}, {AVX512, "AVX2", std::nullopt},
        {AVX2, "sse4", std::nullopt},   {AVX2, "avx2 ", std::nullopt},
    };
    for (const LoweringCase& c : cases) {
        EXPECT_EQ(lowered_instruction_set(c.processor, c.requested), c.expected)
            << instruction_set_name(c.processor) << " asked for '" << c.requested << "'";
    }
}

// The test command runs the vector suites again with RUVOK_ISA set; this
// shows that such a run really used the set it asked for.
TEST(InstructionSet, TheSetInUseFollowsRuvokIsa) {
    const char* requested = std::getenv("RUVOK_ISA");
    const InstructionSet processor = processor_instruction_set();
    // An unknown name in RUVOK_ISA leaves the processor's own set in use, like an unset variable.
    const InstructionSet expected =
        requested == nullptr ? processor : lowered_instruction_set(processor, requested).value_or(processor);
    EXPECT_EQ(instruction_set(), expected) << "processor " << instruction_set_name(processor);
    // The vector popcount path is expected only when AVX-512 is the set in use.
    if (vector_popcount()) {
        EXPECT_EQ(instruction_set(), AVX512);
    }
}

}  // namespace
}  // namespace ruvok

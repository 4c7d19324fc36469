/*
 * Picks, once per process, the instruction set that the kernels run with. On GCC-compatible x86-64
 * builds, read_features queries cpuid and xgetbv a single time and caches the result in a
 * function-local static. processor_instruction_set maps that result to the highest supported
 * level. instruction_set lowers this level by RUVOK_ISA on its first call and keeps the choice.
 * vector_popcount combines the chosen set with the cached popcount bit; without wide forms,
 * processor_instruction_set, and so instruction_set, reports Portable and vector_popcount reports
 * false.
 */
#include "engine/cpu/instruction_set.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#ifdef RUVOK_HAS_WIDE_FORMS
#include <cpuid.h>
#endif

namespace ruvok {

#ifdef RUVOK_HAS_WIDE_FORMS
namespace {

// The feature bits the processor reports, read once with cpuid and xgetbv
// (the compilers' own feature tests differ in which names they know).
struct ProcessorFeatures {
    bool avx2 = false;
    bool avx512 = false;
    bool vector_popcount = false;
};

bool bit(unsigned value, int index) noexcept { return ((value >> index) & 1U) != 0; }

ProcessorFeatures read_features() noexcept {
    ProcessorFeatures features;
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Leaf 7 is queried further down, so its absence, or a failed leaf 1 query, leaves every
    // feature false.
    if (__get_cpuid_max(0, nullptr) < 7 || !__get_cpuid(1, &a, &b, &c, &d)) return features;
    const unsigned leaf1_c = c;
    // The operating system must save the registers: AVX state (bits 1-2)
    // and the AVX-512 state (bits 5-7) in XCR0.
    if (!bit(leaf1_c, 27)) return features;
    unsigned xcr0 = 0, xcr0_high = 0;
    // Executing xgetbv without OS XSAVE support (leaf 1 bit 27, checked above) raises an
    // invalid-opcode fault, so this must stay after that check.
    __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0_high) : "c"(0));
    const bool avx_state = (xcr0 & 0x6U) == 0x6U;
    const bool avx512_state = avx_state && (xcr0 & 0xE0U) == 0xE0U;
    __get_cpuid_count(7, 0, &a, &b, &c, &d);
    const unsigned leaf7_b = b;
    const unsigned leaf7_c = c;
    // __get_cpuid returns false when the extended leaf is missing, which leaves lzcnt false.
    const bool lzcnt = __get_cpuid(0x80000001U, &a, &b, &c, &d) && bit(c, 5);
    // x86-64-v3: AVX, AVX2, FMA, F16C, MOVBE, BMI1, BMI2, LZCNT.
    features.avx2 = avx_state && bit(leaf1_c, 28) && bit(leaf1_c, 12) && bit(leaf1_c, 29) && bit(leaf1_c, 22) &&
                    bit(leaf7_b, 5) && bit(leaf7_b, 3) && bit(leaf7_b, 8) && lzcnt;
    // x86-64-v4: AVX-512 F, DQ, CD, BW, VL.
    features.avx512 = features.avx2 && avx512_state && bit(leaf7_b, 16) && bit(leaf7_b, 17) && bit(leaf7_b, 28) &&
                      bit(leaf7_b, 30) && bit(leaf7_b, 31);
    // The popcount extension counts only on top of the full AVX-512 level, never alone.
    features.vector_popcount = features.avx512 && bit(leaf7_c, 14);
    return features;
}

const ProcessorFeatures& processor_features() noexcept {
    // The static is initialised once, thread-safely, so the cpuid queries run only at the first
    // call.
    static const ProcessorFeatures features = read_features();
    return features;
}

}  // namespace
#endif

InstructionSet processor_instruction_set() noexcept {
#ifdef RUVOK_HAS_WIDE_FORMS
    const ProcessorFeatures& features = processor_features();
    // Tested from the highest level down, so the best supported level wins.
    if (features.avx512) return InstructionSet::Avx512;
    if (features.avx2) return InstructionSet::Avx2;
#endif
    return InstructionSet::Portable;
}

std::optional<InstructionSet> lowered_instruction_set(InstructionSet processor, std::string_view requested) noexcept {
    for (const InstructionSet set : {InstructionSet::Portable, InstructionSet::Avx2, InstructionSet::Avx512}) {
        // Only the exact lowercase names match. std::min relies on the enum order Portable < Avx2
        // < Avx512: on an Avx2 processor "avx512" yields Avx2, so a request never raises the
        // level.
        if (requested == instruction_set_name(set)) return std::min(set, processor);
    }
    return std::nullopt;
}

InstructionSet instruction_set() noexcept {
    // The lambda runs once; RUVOK_ISA changes after the first call have no effect.
    static const InstructionSet chosen = [] {
        const InstructionSet processor = processor_instruction_set();
        const char* requested = std::getenv("RUVOK_ISA");
        // An empty value counts as unset.
        if (requested == nullptr || *requested == '\0') return processor;
        if (const auto lowered = lowered_instruction_set(processor, requested)) return *lowered;
        std::fprintf(stderr, "ruvok: RUVOK_ISA=%s is not one of portable, avx2, avx512; using %s\n", requested,
                     instruction_set_name(processor).data());
        return processor;
    }();
    return chosen;
}

bool vector_popcount() noexcept {
#ifdef RUVOK_HAS_WIDE_FORMS
    // Tests the chosen set, not the processor's, so RUVOK_ISA=avx2 also turns vector popcount off.
    return instruction_set() == InstructionSet::Avx512 && processor_features().vector_popcount;
#else
    return false;
#endif
}

std::string_view instruction_set_name(InstructionSet set) noexcept {
    switch (set) {
        case InstructionSet::Avx2: return "avx2";
        case InstructionSet::Avx512: return "avx512";
        case InstructionSet::Portable: break;
    }
    // Any value outside the three enumerators falls through to "portable".
    return "portable";
}

}  // namespace ruvok

#pragma once

// The one place that decides which vector instruction sets the engine's
// kernels may use. Every kernel with a wider form asks here and calls that
// form itself: compiler-generated resolvers (target_clones) are not used,
// because clang 14 compiled such a function as a single body for its widest
// clone and ran it on processors without that set.

#include <cstdint>
#include <optional>
#include <string_view>

namespace ruvok {

// The levels the kernels are built for, lowest first: the build's baseline
// (x86-64-v2), x86-64-v3 (AVX2, FMA, BMI) and x86-64-v4 (AVX-512 F, BW, CD,
// DQ, VL). Each form of a kernel gives the same results.
enum class InstructionSet : std::uint8_t { Portable = 0, Avx2 = 1, Avx512 = 2 };

// What the processor and the operating system (which must save the wide
// registers) support.
InstructionSet processor_instruction_set() noexcept;

// The set the kernels use: the processor's, lowered by the environment
// variable RUVOK_ISA (portable, avx2 or avx512) when it is set, never raised
// above the processor's. Read once, at the first call; an unknown name is
// reported once on stderr and leaves the processor's set.
InstructionSet instruction_set() noexcept;

// Whether the kernels may count bits in 512-bit vectors (AVX512-VPOPCNTDQ):
// the AVX-512 set is in use and the processor has that extension too.
bool vector_popcount() noexcept;

// The set that RUVOK_ISA=requested leaves on a processor supporting
// `processor`: the lower of the two; nullopt when requested names no set.
std::optional<InstructionSet> lowered_instruction_set(InstructionSet processor, std::string_view requested) noexcept;

// "portable", "avx2" or "avx512".
std::string_view instruction_set_name(InstructionSet set) noexcept;

}  // namespace ruvok

// Function attributes for the wider forms of a kernel, which is written
// once as a type with an always-inline static run(); each form is a function
// with one of these attributes that calls it, so that the body is compiled
// for that set. Feature lists rather than "arch=", so that GCC inlines a body
// built for the baseline into them.
#if defined(__x86_64__) && defined(__GNUC__)
#define RUVOK_HAS_WIDE_FORMS 1
#define RUVOK_AVX2_FORM __attribute__((target("avx2,fma,bmi,bmi2,lzcnt,movbe,f16c")))
#define RUVOK_AVX512_FORM \
    __attribute__((target("avx512f,avx512bw,avx512cd,avx512dq,avx512vl,avx2,fma,bmi,bmi2,lzcnt,movbe,f16c")))
#endif

namespace ruvok {

#ifdef RUVOK_HAS_WIDE_FORMS
template <class Kernel, class... Args>
RUVOK_AVX512_FORM void run_avx512_form(Args&&... args) noexcept {
    Kernel::run(static_cast<Args&&>(args)...);
}

template <class Kernel, class... Args>
RUVOK_AVX2_FORM void run_avx2_form(Args&&... args) noexcept {
    Kernel::run(static_cast<Args&&>(args)...);
}
#endif

// Runs Kernel::run(args...) compiled for the set in use.
template <class Kernel, class... Args>
void run_kernel(Args&&... args) noexcept {
#ifdef RUVOK_HAS_WIDE_FORMS
    switch (instruction_set()) {
        case InstructionSet::Avx512: return run_avx512_form<Kernel>(static_cast<Args&&>(args)...);
        case InstructionSet::Avx2: return run_avx2_form<Kernel>(static_cast<Args&&>(args)...);
        case InstructionSet::Portable: break;
    }
#endif
    Kernel::run(static_cast<Args&&>(args)...);
}

}  // namespace ruvok

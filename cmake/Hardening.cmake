# The protections a distribution builds its packages with, for every target this
# project defines (the program, its libraries, tools, tests and benchmarks), in
# the optimised configurations that get shipped. Each flag is tried on this
# compiler and linker first and left out where it is not understood, so Clang,
# Apple's toolchain and MSVC take what they support and skip the rest.
#
# A sanitizer build (-fsanitize in CMAKE_CXX_FLAGS, as scripts/stress.sh makes)
# keeps everything but _FORTIFY_SOURCE: the fortified __*_chk calls bypass the
# sanitizer's own checks of the same functions.
#
# ZORVEL_HARDENING=OFF leaves all of it out.

include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

option(ZORVEL_HARDENING "Build with stack protection, fortified libc calls and full RELRO" ON)

# Only where the optimiser runs: _FORTIFY_SOURCE does nothing (and glibc warns)
# without it, and a Debug build is for stepping through, not for shipping.
set(zorvel_hardened_configs "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")

# Adds each flag the C++ compiler accepts, to compiling in hardened configs.
function(zorvel_add_hardening_compile_flags)
    foreach(flag IN LISTS ARGN)
        string(MAKE_C_IDENTIFIER "ZORVEL_CXX_HAS${flag}" result)
        check_cxx_compiler_flag(${flag} ${result})
        if(${result})
            add_compile_options("$<${zorvel_hardened_configs}:${flag}>")
        endif()
    endforeach()
endfunction()

# Adds each flag the linker accepts (LINKER: form), to linking in hardened configs.
function(zorvel_add_hardening_link_flags)
    foreach(flag IN LISTS ARGN)
        string(MAKE_C_IDENTIFIER "ZORVEL_LD_HAS${flag}" result)
        check_linker_flag(CXX ${flag} ${result})
        if(${result})
            add_link_options("$<${zorvel_hardened_configs}:${flag}>")
        endif()
    endforeach()
endfunction()

if(ZORVEL_HARDENING AND MSVC)
    # /GS (stack cookies) and /DYNAMICBASE are on by default; control-flow
    # guard is not.
    zorvel_add_hardening_compile_flags(/guard:cf)
    zorvel_add_hardening_link_flags(LINKER:/guard:cf LINKER:/CETCOMPAT)
elseif(ZORVEL_HARDENING)
    zorvel_add_hardening_compile_flags(
        -fstack-protector-strong
        -fstack-clash-protection
        -Wformat)
    # Only meaningful (and only accepted without a warning) after -Wformat.
    if(ZORVEL_CXX_HAS_Wformat)
        set(CMAKE_REQUIRED_FLAGS -Wformat)
        zorvel_add_hardening_compile_flags(-Werror=format-security)
        unset(CMAKE_REQUIRED_FLAGS)
    endif()

    string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" zorvel_cpu)
    if(zorvel_cpu MATCHES "^(x86_64|amd64|i[3-6]86|x86)$")
        # Indirect-branch tracking and shadow-stack markings; the loader only
        # enables them when every object in the program carries them, the C
        # library's start-up files included (Debian 12's do not).
        zorvel_add_hardening_compile_flags(-fcf-protection)
    elseif(zorvel_cpu MATCHES "^(aarch64|arm64)$")
        zorvel_add_hardening_compile_flags(-mbranch-protection=standard)
    endif()

    # Fortified libc calls: level 3 where the C library has it (it also checks
    # sizes known only at run time), else 2. Undefined first: some compilers
    # predefine a level, and redefining it would warn in every file.
    if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
        set(CMAKE_REQUIRED_FLAGS "-O2 -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3")
        check_cxx_source_compiles([[
            #include <cstring>
            #if !defined(__USE_FORTIFY_LEVEL) || __USE_FORTIFY_LEVEL < 3
            #error no fortify level 3
            #endif
            int main() { return 0; }]] ZORVEL_HAS_FORTIFY_SOURCE_3)
        unset(CMAKE_REQUIRED_FLAGS)
        if(ZORVEL_HAS_FORTIFY_SOURCE_3)
            set(zorvel_fortify_level 3)
        else()
            set(zorvel_fortify_level 2)
        endif()
        zorvel_add_hardening_compile_flags(-U_FORTIFY_SOURCE)
        if(ZORVEL_CXX_HAS_U_FORTIFY_SOURCE)
            add_compile_options("$<${zorvel_hardened_configs}:-D_FORTIFY_SOURCE=${zorvel_fortify_level}>")
        endif()
    endif()

    # Position-independent executables, so the program loads at a random
    # address, also where the compiler does not make them by default.
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)

    # Relocations read-only after start-up, with every symbol bound at load
    # time so the GOT can be read-only too.
    zorvel_add_hardening_link_flags(LINKER:-z,relro LINKER:-z,now)
endif()

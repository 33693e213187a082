# Every target of ours calls vantrel_target_defaults(); third-party code is left alone.
function(vantrel_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion)
  # g++ 12 at -O2 reports impossible overlaps in std::string's inlined
  # _M_replace (GCC bug 105329): a false -Wrestrict on plain assignments.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(VANTREL_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(VANTREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The environment of every test process that runs Qt, and of the program the
# tests start: Qt's own leaks are named in one list, which LeakSanitizer can
# only match on the full stacks Qt's code (built without frame pointers)
# gives when they are walked the slow way. A list, for set_tests_properties;
# gtest_discover_tests' PROPERTIES cannot take one.
set(VANTREL_QT_TEST_ENV
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/ui/tests/lsan.supp:print_suppressions=0"
    "ASAN_OPTIONS=fast_unwind_on_malloc=0")

if(VANTREL_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# Optimised Linux builds get the hardening Debian gives its own packages:
# checked string and memory functions, and a stack protector.
if(NOT WIN32 AND NOT VANTREL_SANITIZE AND NOT VANTREL_SANITIZE_THREAD AND NOT VANTREL_FUZZ)
  add_compile_options("$<$<CONFIG:Release>:-D_FORTIFY_SOURCE=2;-fstack-protector-strong>")
endif()
